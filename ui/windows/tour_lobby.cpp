/*
 * Shows the online tournament lobby: a grid of tables, five to a row, each with seat buttons, a
 * panel of the player's own results, and Refresh, Top 10 and Close buttons. ReadLobby bundles the
 * owner's table, welcome and, optionally, panel jobs into one Reading run in reading_. ShowPanel
 * and ShowTables draw the result, and LayOutSeats decides each seat button's label and whether it
 * can be pressed. Seat presses run in seating_, the connection watch's clearing runs in leaving_,
 * and ending jobs run unattended. myTable_ and mySeat_ hold the player's seat, 0 when there is
 * none; while seated the window refuses to close. Two timers refresh the tables and watch the
 * connection.
 */
#include "ui/windows/tour_lobby.h"

#include <QCloseEvent>

#include "ui/jobs/background_job.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 780;
constexpr int kPanelHeight = 520;
constexpr int kTableWidth = 150;
constexpr int kTableHeight = 120;
constexpr int kSeatHeight = 24;
constexpr int kSeatFont = 22;
// The rounded ends of a seat button and a little air inside them hold no caption.
constexpr int kSeatCaptionMargin = 18;
// When the lobby's server address equals this, taking a seat skips the address check against
// earlier seats.
constexpr const char* kLocalAddress = "127.0.0.1";
constexpr std::array<const char*, TourLobbyWindow::kPanelRows> kPanelKeys{"Nick",   "Your score", "Your place",
                                                                          "Rating", "Game",       "City"};

// The outcome of a take: taken with the secret the service gave, refused, or stopped because an
// earlier seat of that table has the player's own address.
struct TakeAnswer {
    enum class Kind { kTaken, kRefused, kSameAddress };
    Kind kind = Kind::kRefused;
    std::string secret;
};

}  // namespace

// One lobby read. An empty optional means that read failed; panel tells whether figures and place
// were asked for at all.
struct TourLobbyWindow::Reading {
    std::optional<std::vector<TourTable>> tables;
    std::optional<TourWelcome> welcome;
    bool panel = false;
    std::optional<TourFigures> figures;
    std::optional<int> place;
};

// With readable tables and the server on, a table that is not played shows "Server Off". The
// player's own seat among the first three shows "Log off" and is enabled. An occupied seat shows
// "nick : score" and is disabled. A free seat 1 offers "Take". A later free seat offers "Take"
// only when the seat before it is taken, else it reads "Free". No "Take" is enabled for a seated
// player. Example: seats 1 and 2 taken gives seat 3 "Take" and seat 4 "Free".
SeatLayout LayOutSeats(const std::optional<std::vector<TourTable>>& tables, bool serverOn, int myTable, int mySeat) {
    SeatLayout layout;
    if (!tables || !serverOn || tables->size() < static_cast<std::size_t>(kTourTables)) {
        layout.unseat = myTable != 0;
        return layout;  // every seat "Server Off", disabled
    }
    bool seated = myTable != 0;
    // myTable is 1-based, hence the index myTable - 1.
    if (seated && (*tables)[static_cast<std::size_t>(myTable - 1)].seats[0].IsFree()) {
        // Seats fill in order: with seat 1 free the player's own seat is gone as well.
        layout.unseat = true;
        seated = false;
    }
    for (int t = 1; t <= kTourTables; ++t) {
        const TourTable& table = (*tables)[static_cast<std::size_t>(t - 1)];
        for (int k = 1; k <= kTourSeats; ++k) {
            const TourSeat& seat = table.seats[static_cast<std::size_t>(k - 1)];
            SeatButtonState& b = layout.seats[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)];
            const bool own = seated && t == myTable && k == mySeat;
            if (!table.Played()) {
                // Nobody could play a seat taken here: the tables of this server are the others.
                b = {SeatButtonState::Label::kServerOff, {}, false};
            } else if (own && k <= 3) {
                b = {SeatButtonState::Label::kLogOff, {}, true};
            } else if (!seat.IsFree()) {
                b = {SeatButtonState::Label::kOccupied, seat.nick + " : " + std::to_string(seat.score), false};
            } else if (k == 1) {
                b = {SeatButtonState::Label::kTake, {}, !seated};
            } else {
                const bool before = !table.seats[static_cast<std::size_t>(k - 2)].IsFree();
                b = {before ? SeatButtonState::Label::kTake : SeatButtonState::Label::kFree, {}, before && !seated};
            }
        }
    }
    return layout;
}

// Underscores become spaces first, so a greeting sent as "Hello_all" is looked up as "Hello all".
QString ShownWelcome(const Words& words, const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The service greets in English; a greeting the words table knows reads in the player's language.
    const std::string key = shown.toStdString();
    return Words::HasWord(key) ? WordText(words, key) : shown;
}

QString TableCaptionText(const Words& words, int table, bool classic) {
    // Table 3 reads "Table № 3", and a classic table adds " · classic deal".
    QString caption = WordText(words, "Table") + QStringLiteral(" № %1").arg(table);
    if (classic) caption += QStringLiteral(" · ") + WordText(words, "classic deal");
    return caption;
}

// Longer greetings get smaller type: up to 39 characters 28, 40 to 54 characters 24, 55 or more
// 20.
int WelcomeFontHeight(std::size_t length) {
    if (length > 54) return 20;
    if (length > 39) return 24;
    return 28;
}

TourLobbyWindow::TourLobbyWindow(const Words& words, TourPlayer player, TourLobbyOwner& owner, const AuxLook& look,
                                 QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Tour"), WordText(words, "WORLD ONLINE TOURNAMENT")}, kClientWidth, kPanelHeight,
                parent),
      words_(words),
      player_(std::move(player)),
      owner_(owner) {
    setWindowTitle(WordText(words, "WORLD ONLINE TOURNAMENT"));
    welcome_ = MakeLabel(QString(), QRect(10, 4, kClientWidth - 80, 36), QColor(0, 0, 160), 28, true);
    welcome_->setAlignment(Qt::AlignCenter);
    serverPicture_ = MakeLabel(QString(), QRect(kClientWidth - 66, 4, 56, 36), QColor(0, 0, 0), 12);
    // Table t sits at x = 10 + ((t-1) % 5) * 154, y = 44 + ((t-1) / 5) * 126; table 7 is at (164,
    // 170). Its seats stack 24 apart under the 20-high caption.
    for (int t = 1; t <= kTourTables; ++t) {
        const int x = 10 + ((t - 1) % 5) * (kTableWidth + 4);
        const int y = 44 + ((t - 1) / 5) * (kTableHeight + 6);
        tableCaptions_[static_cast<std::size_t>(t - 1)] =
            MakeLabel(TableCaptionText(words, t, false), QRect(x, y, kTableWidth, 20), QColor(128, 0, 0), 13, true);
        for (int k = 1; k <= kTourSeats; ++k) {
            auto* b = MakeButton(QString(), QRect(x, y + 20 + (k - 1) * kSeatHeight, kTableWidth, kSeatHeight - 2));
            b->setToolTip(WordText(words, "Rules") + QStringLiteral(": ") + WordText(words, "No Options"));
            // t and k are captured by value and stay 1-based, as TakeOrLeaveSeat expects.
            connect(b, &QPushButton::clicked, this, [this, t, k] { TakeOrLeaveSeat(t, k); });
            seatButtons_[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)] = b;
        }
    }
    MakeLabel(WordText(words, "My results"), QRect(10, 310, 300, 22), QColor(128, 0, 0), 15, true);
    // The six rows follow kPanelKeys, in the same order as the indexes ShowPanel writes.
    for (int row = 0; row < kPanelRows; ++row) {
        const int y = 334 + row * 22;
        QLabel* label = MakeLabel(WordText(words, kPanelKeys[static_cast<std::size_t>(row)]) + ":",
                                  QRect(10, y, 140, 22), QColor(128, 0, 0), 13, true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panelValues_[static_cast<std::size_t>(row)] =
            MakeLabel(QString(), QRect(156, y, 200, 22), QColor(0, 0, 128), 13, true);
    }
    refresh_ = MakeButton(WordText(words, "Refresh"), QRect(kClientWidth - 420, kPanelHeight - 44, 120, 32));
    topTen_ = MakeButton(WordText(words, "Top 10"), QRect(kClientWidth - 280, kPanelHeight - 44, 120, 32));
    close_ = MakeButton(WordText(words, "Close"), QRect(kClientWidth - 140, kPanelHeight - 44, 120, 32));
    connect(refresh_, &QPushButton::clicked, this, &TourLobbyWindow::RefreshAll);
    connect(topTen_, &QPushButton::clicked, this, &TourLobbyWindow::TopTenWanted);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    refreshTimer_.setInterval(kTourRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &TourLobbyWindow::RefreshTables);
    refreshTimer_.start();
    watchTimer_.setInterval(kTourWatchMs);
    connect(&watchTimer_, &QTimer::timeout, this, &TourLobbyWindow::WatchConnection);
    watchTimer_.start();
    // The same call WatchConnection makes on each tick; here its answer is not used.
    owner_.TakeNoGame();
    ReadLobby(Parts::kTablesThenPanel, Waiting::Player);
}

void TourLobbyWindow::PlaySound(const char* name) {
    emit SoundWanted(QString::fromLatin1(name));
}

void TourLobbyWindow::RefreshTables() { ReadLobby(Parts::kTables, Waiting::Background); }

void TourLobbyWindow::RefreshAll() {
    // A second press while the lobby is being read starts nothing.
    if (reading_.Busy()) return;
    // A press reads the panel before the tables, while the opening read does the reverse.
    ReadLobby(Parts::kPanelThenTables, Waiting::Player);
}

void TourLobbyWindow::ReadLobby(Parts parts, Waiting waiting) {
    // A read asked for while one runs is not dropped: readAgain_ makes the finishing read start
    // one more table read, however many were asked for.
    if (reading_.Busy()) {
        readAgain_ = true;
        return;
    }
    const bool panelFirst = parts == Parts::kPanelThenTables;
    const bool panelLast = parts == Parts::kTablesThenPanel;
    // The four jobs are taken from the owner now, on the window's thread, and captured by value
    // into the job that runs off it; each of them gets the stop token.
    Job<Reading> job = [tables = owner_.ReadTablesJob(), welcome = owner_.ReadWelcomeJob(),
                        figures = owner_.ReadFiguresJob(), place = owner_.ReadPlaceJob(), panelFirst,
                        panelLast](std::stop_token stop) {
        Reading reading;
        // panel is set even when both reads fail, so the panel then shows "No Connect".
        const auto readPanel = [&] {
            reading.panel = true;
            reading.figures = figures(stop);
            reading.place = place(stop);
        };
        if (panelFirst) readPanel();
        reading.tables = tables(stop);
        reading.welcome = welcome(stop);
        if (panelLast) readPanel();
        return reading;
    };
    reading_.Run<Reading>(
        this, std::move(job),
        [this](Reading reading) {
            if (reading.panel) ShowPanel(reading.figures, reading.place);
            ShowTables(reading.tables, reading.welcome);
            emit Read();
            // The follow-up read covers the tables only, and the player does not wait for it.
            if (readAgain_) {
                readAgain_ = false;
                RefreshTables();
            }
        },
        waiting);
}

void TourLobbyWindow::ShowPanel(const std::optional<TourFigures>& figures, const std::optional<int>& place) {
    const QString noConnect = WordText(words_, "No Connect");
    panelValues_[0]->setText(QString::fromStdString(player_.nick));
    // Missing figures blank score, rating and deals with "No Connect"; the nick and city come from
    // player_ and always show.
    panelValues_[1]->setText(figures ? QString::number(figures->score) : noConnect);
    panelValues_[2]->setText(place ? QString::number(*place) : noConnect);
    panelValues_[3]->setText(figures ? QString::number(figures->rating) : noConnect);
    panelValues_[4]->setText(figures ? QString::number(figures->deals) : noConnect);
    panelValues_[5]->setText(QString::fromStdString(player_.city));
}

void TourLobbyWindow::ShowTables(const std::optional<std::vector<TourTable>>& tables,
                                 const std::optional<TourWelcome>& welcome) {
    const QString text = welcome ? ShownWelcome(words_, welcome->text) : WordText(words_, "No Connect");
    welcome_->setText(text);
    welcome_->setFont(LargeFont(WelcomeFontHeight(static_cast<std::size_t>(text.size())), true));
    // A failed or empty read keeps the last list and address. basePort_ is the first table's port
    // minus 1, so a first port of 7001 gives table 3 the port 7003.
    if (tables && !tables->empty()) {
        serverAddress_ = tables->front().ip;
        basePort_ = tables->front().port - 1;
        tables_ = *tables;
    }
    // The server counts as on only when the welcome was read and says so.
    serverOn_ = welcome && welcome->serverOn;
    serverPicture_->setPixmap(
        QPixmap::fromImage(Picture(serverOn_ ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff"))));
    serverPicture_->setObjectName(serverOn_ ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff"));
    serverPicture_->setToolTip(WordText(words_, serverOn_ ? "Server On" : "Server Off"));

    // Without a welcome the layout gets no tables, so every seat reads "Server Off".
    const SeatLayout layout = LayOutSeats(welcome ? tables : std::nullopt, serverOn_, myTable_, mySeat_);
    if (layout.unseat) {
        // The server lost the seat (or is off): the service forgets it and so does the player. The
        // leave goes out whether the lobby stays open or not.
        if (myTable_ != 0 && !serverOn_) {
            RunUnattended([leave = owner_.WriteSeatJob(myTable_, mySeat_, SeatWrite::kLeave)] { leave({}); });
        }
        Unseat();
    }
    for (int t = 1; t <= kTourTables; ++t) {
        // A classic table deals every copy the whole deck, for older copies: the caption says so.
        const bool classic = tables && t <= static_cast<int>(tables->size()) &&
                             (*tables)[static_cast<std::size_t>(t - 1)].Played() &&
                             (*tables)[static_cast<std::size_t>(t - 1)].classic;
        QLabel* caption = TableCaption(t);
        caption->setText(TableCaptionText(words_, t, classic));
        caption->setFont(LargeFont(classic ? 10 : 13, true));
        caption->setToolTip(classic ? WordText(words_, "At this table every copy gets the whole deck.") : QString());
        for (int k = 1; k <= kTourSeats; ++k) {
            const SeatButtonState& s = layout.seats[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)];
            QString seatText;
            switch (s.label) {
                case SeatButtonState::Label::kLogOff:
                    seatText = WordText(words_, "Log off");
                    break;
                case SeatButtonState::Label::kOccupied:
                    seatText = QString::fromStdString(s.occupant);
                    break;
                case SeatButtonState::Label::kTake:
                    seatText = WordText(words_, "Take the place of");
                    break;
                case SeatButtonState::Label::kFree:
                    seatText = WordText(words_, "Free");
                    break;
                case SeatButtonState::Label::kServerOff:
                    seatText = WordText(words_, "Server Off");
                    break;
            }
            CardsButton* button = SeatButton(t, k);
            button->setText(seatText);
            // "Take the place of" and a long nick with its score are shrunk to the button, not cut.
            button->setFont(FontFittingWidth(LargeFont(kSeatFont, true), seatText,
                                             button->width() - kSeatCaptionMargin, kSmallestFittedText));
            button->setEnabled(s.enabled);
        }
    }
    // While seated on a live server, Refresh, Close and Top 10 are disabled.
    const bool locked = myTable_ != 0 && serverOn_;
    refresh_->setEnabled(!locked);
    close_->setEnabled(!locked);
    topTen_->setEnabled(!locked);
}

void TourLobbyWindow::Unseat() {
    // TableLeft is emitted only when a seat was actually held.
    if (myTable_ != 0) emit TableLeft();
    myTable_ = 0;
    mySeat_ = 0;
}

// Leaves the seat, then clears each later seat up to lastSeat: seat 2 with lastSeat 3 leaves 2 and
// clears 3. The clears run only when the leave worked or clearAnyway is set, and the job answers
// with the leave's result.
Job<bool> TourLobbyWindow::LeaveJob(int table, int seat, int lastSeat, bool clearAnyway) const {
    std::vector<Job<bool>> clears;
    for (int later = seat + 1; later <= lastSeat; ++later)
        clears.push_back(owner_.WriteSeatJob(table, later, SeatWrite::kClear));
    return [leave = owner_.WriteSeatJob(table, seat, SeatWrite::kLeave), clears, clearAnyway](std::stop_token stop) {
        const bool left = leave(stop);
        if (left || clearAnyway) {
            for (const Job<bool>& clear : clears) clear(stop);
        }
        return left;
    };
}

void TourLobbyWindow::TakeOrLeaveSeat(int table, int seat) {
    if (table < 1 || table > kTourTables || seat < 1 || seat > kTourSeats) return;
    if (seating_.Busy()) return;
    if (table == myTable_ && seat == mySeat_) {
        // Only the first three seats can be left from here, as only they show "Log off".
        if (seat > 3) return;
        // Seats fill in order: the seats after a left one cannot stay taken.
        seating_.Run<bool>(this, LeaveJob(table, seat, 3, false), [this](bool left) {
            if (!left) {
                PlaySound("WWrongs");
            } else {
                Unseat();
                // After a leave the tables are read again, with the player waiting.
                ReadLobby(Parts::kTables, Waiting::Player);
            }
            emit Seated();
        });
        return;
    }
    // A seated player cannot take a second seat.
    if (myTable_ != 0) return;
    std::vector<Job<std::optional<TourSeat>>> before;
    // Taking seat 3 reads seats 1 and 2 first, to compare their addresses with the player's.
    if (serverAddress_ != kLocalAddress) {
        for (int earlier = 1; earlier < seat; ++earlier) before.push_back(owner_.ReadSeatJob(table, earlier));
    }
    Job<TakeAnswer> job = [before, take = owner_.TakeSeatJob(table, seat), ip = player_.ip](std::stop_token stop) {
        for (const auto& read : before) {
            const std::optional<TourSeat> other = read(stop);
            // The first earlier seat with the player's address stops the job; the take is never
            // sent.
            if (other && other->ip == ip) return TakeAnswer{TakeAnswer::Kind::kSameAddress, {}};
        }
        std::optional<std::string> secret = take(stop);
        if (!secret) return TakeAnswer{TakeAnswer::Kind::kRefused, {}};
        return TakeAnswer{TakeAnswer::Kind::kTaken, std::move(*secret)};
    };
    seating_.Run<TakeAnswer>(this, std::move(job), [this, table, seat](TakeAnswer answer) {
        if (answer.kind == TakeAnswer::Kind::kSameAddress) {
            emit MessageWanted(WordText(words_, "This table is already occupied by a player with your IP!"));
            emit Seated();
            return;
        }
        if (answer.kind == TakeAnswer::Kind::kRefused) {
            PlaySound("WWrongs");
        } else {
            myTable_ = table;
            mySeat_ = seat;
            // Each table names the server that plays it; servers sharing the tournament may be several.
            std::string address = serverAddress_;
            // The fallback port is basePort_ + table; the table's own address and port win when
            // the last list holds that table with a positive port.
            int port = basePort_ + table;
            if (table <= static_cast<int>(tables_.size())) {
                const TourTable& own = tables_[static_cast<std::size_t>(table - 1)];
                if (own.port > 0) address = own.ip, port = own.port;
            }
            emit TableChosen(address, port, table, seat, answer.secret);
        }
        // Every answer except the same-address one rereads the tables, and each answer ends with
        // Seated.
        ReadLobby(Parts::kTables, Waiting::Player);
        emit Seated();
    });
}

// Without a seat, then runs at once. Otherwise it leaves and clears every later seat up to
// kTourSeats, clearing even when the leave fails, and calls then whatever the answer.
void TourLobbyWindow::ClearFromOwnSeat(std::function<void()> then) {
    if (myTable_ == 0) {
        then();
        return;
    }
    leaving_.Run<bool>(
        this, LeaveJob(myTable_, mySeat_, kTourSeats, true), [then](bool) { then(); }, Waiting::Background);
}

void TourLobbyWindow::WatchConnection() {
    // Only a true answer goes on; the clear's job already holds the table and seat, so Unseat can
    // forget them right after, before the job ends.
    if (!owner_.TakeNoGame()) return;
    emit MessageWanted(WordText(words_, "Server connection error!"));
    ClearFromOwnSeat([this] { RefreshTables(); });
    Unseat();
}

void TourLobbyWindow::LeaveSeatForGood() {
    // The timers stop first, so no refresh or watch starts once the lobby is ending.
    refreshTimer_.stop();
    watchTimer_.stop();
    // The program is ending and the lobby with it: the service still hears of the freed seats.
    if (myTable_ != 0) {
        // The job carries its own table and seat and clears the later seats even if the leave
        // fails; nothing waits for it.
        RunUnattended([leave = LeaveJob(myTable_, mySeat_, kTourSeats, true)] { leave({}); });
    }
    Unseat();
}

void TourLobbyWindow::GameStarted() {
    refreshTimer_.stop();
    watchTimer_.stop();
    // The seat is forgotten without TableLeft or any leave job, so closeEvent's guard lets this
    // close through.
    myTable_ = 0;
    mySeat_ = 0;
    close();
}

void TourLobbyWindow::closeEvent(QCloseEvent* event) {
    // closeEvent and reject both refuse while seated; reject covers the dialog's own rejection
    // paths such as Escape.
    if (myTable_ != 0) {
        event->ignore();  // a seated player leaves his seat first
        return;
    }
    // The timers stop only when the close actually goes through.
    refreshTimer_.stop();
    watchTimer_.stop();
    AuxWindow::closeEvent(event);
}

void TourLobbyWindow::reject() {
    if (myTable_ != 0) return;
    AuxWindow::reject();
}

}  // namespace kavra
