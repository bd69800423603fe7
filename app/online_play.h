// The online tournament in the game window: the lobby's and the top ten's service calls over the
// tournament service (as jobs, off the UI thread), and the table connection the lobby opens once
// the player sits down. The window's one game is the game at the table; received steps wait behind
// the table's frames, as on a LAN table.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/online/online_table.h"
#include "net/web/records.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/tour_lobby.h"
#include "ui/windows/tour_top_ten_window.h"

namespace kavra {

// The seat records of one table row of the service as the lobby shows them.
TourTable TourTableOf(const web::TZuZTable_4& row);

class OnlinePlay : public QObject, public TourLobbyOwner {
    Q_OBJECT

public:
    struct Setup {
        std::function<std::string()> url;  // the tournament service
        // The logged-in account: nick, country, city, sex; the own address as the service sees it.
        std::string nick, country, city, ip;
        char sex = 'M';
        // The account's password: only the account itself takes or leaves its seat.
        std::string password;
    };
    OnlinePlay(Game& game, Setup setup, QObject* parent = nullptr);
    ~OnlinePlay() override;

    online::OnlineTable& Table() { return *table_; }
    // The lobby's questions; the table connection's failures raise the no-game flag it watches.
    Job<std::optional<std::vector<TourTable>>> ReadTablesJob() override;
    Job<std::optional<TourWelcome>> ReadWelcomeJob() override;
    Job<std::optional<TourSeat>> ReadSeatJob(int table, int seat) override;
    Job<std::optional<std::string>> TakeSeatJob(int table, int seat) override;
    Job<bool> WriteSeatJob(int table, int seat, SeatWrite write) override;
    Job<std::optional<TourFigures>> ReadFiguresJob() override;
    Job<std::optional<int>> ReadPlaceJob() override;
    bool TakeNoGame() override;
    // Connects the table connection to the seat the lobby took; a bad address raises the no-game
    // flag.
    void ConnectTable(const std::string& address, int port, int table, int seat, const std::string& secret);
    // The top ten's calls, with the player's own figures read before.
    TourTopTenService TopTenService(const TourFigures& own);
    TourPlayer Player() const { return {setup_.nick, setup_.city, setup_.ip}; }
    const Setup& Account() const { return setup_; }
    // The account's online score, deals and rating, or nothing when the service cannot be reached.
    Job<std::optional<web::OnlineRating>> OwnRatingJob() const;
    // The figures once the service has recorded the game that began at `dealsBefore` deals: the
    // table server writes the result as seat 1's result frame arrives, which may be after a first
    // read. Reads again for a few seconds at most; then the last figures read, or nothing.
    Job<std::optional<web::OnlineRating>> RecordedRatingJob(int dealsBefore) const;
    // The nicks at `table` by online seat, as the service lists them (empty when unreadable).
    Job<std::array<std::string, 4>> TableNicksJob(int table) const;

    // Opens the lobby over `parent` (deleted on close); it closes itself when the first deal arrives.
    // Its seat goes to the table connection; "Top 10" opens the top ten with `criterion`, kept by
    // the caller for the run. Its messages and sounds are the caller's to connect.
    TourLobbyWindow* OpenLobby(const Words& words, const AuxLook& look, QWidget* parent, int& criterion);
    // Reads the own figures and then opens the top ten over `parent`; a second call while they are
    // being read does nothing.
    void OpenTopTen(const Words& words, const AuxLook& look, QWidget* parent, int& criterion);

signals:
    void TopTenOpened(TourTopTenWindow* window);

private:
    std::string Url() const { return setup_.url ? setup_.url() : std::string(); }

    Setup setup_;
    std::unique_ptr<online::OnlineTable> table_;
    bool noGame_ = false;
    QPointer<TourLobbyWindow> lobby_;
    JobSlot topTen_;
};

}  // namespace kavra
