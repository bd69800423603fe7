// The online tournament lobby: ten tables of four seats, taking and leaving a seat, the player's
// figures, and the connection to the table once seated.
#pragma once

#include <QLabel>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

namespace kavra {

inline constexpr int kTourTables = 10;
inline constexpr int kTourSeats = 4;
inline constexpr int kTourRefreshMs = 10000;
inline constexpr int kTourWatchMs = 1000;

struct TourSeat {
    std::string nick = "X";
    int score = 0;
    std::string ip = "X";
    // The service marks a free seat with "X" (older records with "#").
    bool IsFree() const { return nick.empty() || nick == "X" || nick == "#"; }
};

struct TourTable {
    std::string ip;
    int port = 0;
    std::array<TourSeat, kTourSeats> seats;
    // The table deals the classic way: every copy gets the whole deck (older copies need it).
    bool classic = false;
    // A table server plays the table: the list names its address and port ("X" and 0 otherwise).
    bool Played() const { return port > 0 && !ip.empty() && ip != "X" && ip != "#"; }
};

struct TourWelcome {
    bool serverOn = false;
    std::string text;
};

struct TourFigures {
    int score = 0, rating = 0, deals = 0;
};

// The player as the lobby shows and seats him.
struct TourPlayer {
    std::string nick, city, ip;
};

// A seat given up, by its "can" value: the own seat left, or a seat after it cleared.
enum class SeatWrite : int { kClear = 0, kLeave = 2 };

// One seat button: its words key or the occupant's "nick : score", and whether it may be pressed.
struct SeatButtonState {
    enum class Label : std::uint8_t { kLogOff, kOccupied, kTake, kFree, kServerOff };
    Label label = Label::kServerOff;
    std::string occupant;
    bool enabled = false;
};

struct SeatLayout {
    std::array<std::array<SeatButtonState, kTourSeats>, kTourTables> seats;
    bool unseat = false;  // the player's seat is gone
};

// The seat-filling rules: seats fill in order, the player's own seats 1..3 read "Log off", seat 4
// is never left from the lobby (the game starts with it), and a table whose seat 1 is free has
// nobody seated. No tables or the server off: every seat "Server Off"; so too every seat of a table
// that no table server plays.
SeatLayout LayOutSeats(const std::optional<std::vector<TourTable>>& tables, bool serverOn, int myTable, int mySeat);

// The welcome text as the label shows it: underscores read as spaces, and a greeting the words
// table holds in the player's language.
QString ShownWelcome(const Words& words, const std::string& text);
// "Table № 3", and for a table that deals the classic way "Table № 3 · classic deal".
QString TableCaptionText(const Words& words, int table, bool classic);
// The welcome label's font height for a text of `length` characters.
int WelcomeFontHeight(std::size_t length);

// What the lobby asks of the tournament service and the table connection. The jobs are made on the
// UI thread; the lobby strings them together into one job per flow (reading the lobby, taking a
// seat, leaving it) and runs that off the UI thread. What the lobby tells goes out by its signals.
class TourLobbyOwner {
public:
    virtual ~TourLobbyOwner() = default;

    virtual Job<std::optional<std::vector<TourTable>>> ReadTablesJob() = 0;
    virtual Job<std::optional<TourWelcome>> ReadWelcomeJob() = 0;
    virtual Job<std::optional<TourSeat>> ReadSeatJob(int table, int seat) = 0;
    // Takes the seat for the player: its secret (empty from a service that gives none), or nothing
    // when the seat could not be had.
    virtual Job<std::optional<std::string>> TakeSeatJob(int table, int seat) = 0;
    // Leaves the own seat or clears one after it.
    virtual Job<bool> WriteSeatJob(int table, int seat, SeatWrite write) = 0;
    virtual Job<std::optional<TourFigures>> ReadFiguresJob() = 0;
    virtual Job<std::optional<int>> ReadPlaceJob() = 0;
    // Reads and clears the no-game flag the table connection sets when its socket fails.
    virtual bool TakeNoGame() = 0;
};

class TourLobbyWindow : public AuxWindow {
    Q_OBJECT

public:
    // Starts reading the tables and the figures and starts the refresh timer and the connection watch.
    // The owner outlives the window.
    TourLobbyWindow(const Words& words, TourPlayer player, TourLobbyOwner& owner, const AuxLook& look,
                    QWidget* parent = nullptr);

    // The refresh timer's work: the tables again, in the background.
    void RefreshTables();
    // The refresh button's work: the figures, then the tables.
    void RefreshAll();
    // A seat button: leaves the own seat or takes this one. A press while a seat is being taken or
    // left does nothing.
    void TakeOrLeaveSeat(int table, int seat);
    // The connection watch's one-second step.
    void WatchConnection();
    // The game has started at the player's table: he no longer sits in the lobby.
    void GameStarted();
    // The program ends while the player waits at a table: his seat and the later ones are freed on
    // the service and the table connection is left, as "Log off" would.
    void LeaveSeatForGood();

    int myTable() const { return myTable_; }
    int mySeat() const { return mySeat_; }
    const std::string& serverAddress() const { return serverAddress_; }
    int basePort() const { return basePort_; }
    CardsButton* SeatButton(int table, int seat) const {
        return seatButtons_[static_cast<std::size_t>(table - 1)][static_cast<std::size_t>(seat - 1)];
    }
    QLabel* Welcome() const { return welcome_; }
    QLabel* PanelValue(int row) const { return panelValues_[static_cast<std::size_t>(row)]; }
    CardsButton* RefreshButton() const { return refresh_; }
    CardsButton* CloseButton() const { return close_; }
    CardsButton* TopTenButton() const { return topTen_; }
    QLabel* ServerPicture() const { return serverPicture_; }
    QLabel* TableCaption(int table) const { return tableCaptions_[static_cast<std::size_t>(table - 1)]; }

    static constexpr int kPanelRows = 6;
    // A read or a seat change is under way.
    bool Busy() const { return reading_.Busy() || seating_.Busy() || leaving_.Busy(); }

signals:
    // The answers of a read are shown.
    void Read();
    // A seat change has been answered.
    void Seated();
    // The player has a seat: connect to the table at address and port for it, presenting its secret.
    void TableChosen(const std::string& address, int port, int table, int seat, const std::string& secret);
    // The player no longer sits at the table chosen: leave it (the leave frame goes out).
    void TableLeft();
    void TopTenWanted();
    void MessageWanted(const QString& text);
    void SoundWanted(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct Reading;
    enum class Parts { kTables, kTablesThenPanel, kPanelThenTables };
    void ReadLobby(Parts parts, Waiting waiting);
    void ShowTables(const std::optional<std::vector<TourTable>>& tables, const std::optional<TourWelcome>& welcome);
    void ShowPanel(const std::optional<TourFigures>& figures, const std::optional<int>& place);
    void Unseat();
    // The job that leaves `seat` and then frees the seats after it up to `lastSeat` (seats fill in
    // order), after a refused leave too when `clearAnyway`; true when the leave itself was taken.
    Job<bool> LeaveJob(int table, int seat, int lastSeat, bool clearAnyway) const;
    void ClearFromOwnSeat(std::function<void()> then);
    void PlaySound(const char* name);

    const Words& words_;
    TourPlayer player_;
    TourLobbyOwner& owner_;
    std::array<std::array<CardsButton*, kTourSeats>, kTourTables> seatButtons_{};
    std::array<QLabel*, kTourTables> tableCaptions_{};
    std::array<QLabel*, kPanelRows> panelValues_{};
    QLabel* welcome_ = nullptr;
    QLabel* serverPicture_ = nullptr;
    CardsButton* refresh_ = nullptr;
    CardsButton* close_ = nullptr;
    CardsButton* topTen_ = nullptr;
    QTimer refreshTimer_;
    QTimer watchTimer_;
    int myTable_ = 0;
    int mySeat_ = 0;
    bool serverOn_ = false;
    std::string serverAddress_;
    int basePort_ = 0;
    // The tables as last read: each names the address and port of the server that plays it.
    std::vector<TourTable> tables_;
    JobSlot reading_;
    JobSlot seating_;
    JobSlot leaving_;
    // The tables were asked for again while a read was under way.
    bool readAgain_ = false;
};

}  // namespace kavra
