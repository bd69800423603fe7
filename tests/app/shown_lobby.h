#pragma once
// A lobby to look at: its first table has two players seated, so its third seat offers "Take the
// place of"; with `secondTable` a third player waits at table 2. Nothing else is answered.
#include <optional>
#include <string>
#include <vector>

#include "ui/windows/tour_lobby.h"

namespace kavra::testing {

class ShownLobby : public TourLobbyOwner {
public:
    explicit ShownLobby(bool secondTable = false) : secondTable_(secondTable) {}

    Job<std::optional<std::vector<TourTable>>> ReadTablesJob() override {
        return [secondTable = secondTable_](std::stop_token) -> std::optional<std::vector<TourTable>> {
            std::vector<TourTable> tables(kTourTables);
            tables[0].seats[0] = {"Olga", 940, "10.0.0.2"};
            tables[0].seats[1] = {"Marek", 610, "10.0.0.3"};
            if (secondTable) tables[1].seats[0] = {"Kenji", 300, "10.0.0.4"};
            return tables;
        };
    }
    Job<std::optional<TourWelcome>> ReadWelcomeJob() override {
        return [](std::stop_token) -> std::optional<TourWelcome> { return TourWelcome{true, "Welcome!"}; };
    }
    Job<std::optional<TourSeat>> ReadSeatJob(int, int) override { return Nothing<TourSeat>(); }
    Job<std::optional<std::string>> TakeSeatJob(int, int) override { return Nothing<std::string>(); }
    Job<bool> WriteSeatJob(int, int, SeatWrite) override {
        return [](std::stop_token) { return false; };
    }
    Job<std::optional<TourFigures>> ReadFiguresJob() override { return Nothing<TourFigures>(); }
    Job<std::optional<int>> ReadPlaceJob() override { return Nothing<int>(); }
    bool TakeNoGame() override { return false; }

private:
    template <typename Result>
    static Job<std::optional<Result>> Nothing() {
        return [](std::stop_token) { return std::optional<Result>(); };
    }
    bool secondTable_;
};

}  // namespace kavra::testing
