/*
 * Plays a table that an online tournament server runs. The lobby opens once the public address has
 * been fetched; the first time, an OnlinePlay is created from the account's details, and the
 * table's signals then drive the view, the notices and the end buttons. From CreatePlay until
 * DropPlay the session is the game's runner, and before the first deal Run holds steps until the
 * player's rating and the table's nicks have been read in the background. FirstDeal uses those
 * reads to set the online player's starting figures and the seat names. At the end, FillSessionEnd
 * sends the result, leaves the table and waits for the service's recorded figures before the
 * history row is written and the lobby reopens over the menu.
 */
#include "app/sessions/online_table_session.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTimer>

#include "app/game_table.h"
#include "app/sessions/lan_session.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "net/web/requests.h"
#include "records/club.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/session_end.h"
#include "records/text_lines.h"
#include "ui/jobs/background_job.h"
#include "ui/table/table_session.h"
#include "ui/windows/account_data.h"
#include "ui/windows/aux_window.h"

namespace kavra {

namespace {

// The history keeps at most this many characters of the joined online seat names.
constexpr int kOnlineHistoryNameLength = 51;

// Turns the start figures that FirstDeal stored as text back into numbers; the value starts at 0
// and ParseDecimal's outcome is not checked.
long long NumberOf(const std::string& text) {
    long long value = 0;
    ParseDecimal(text, value, true);
    return value;
}

}  // namespace

OnlineTableSession::OnlineTableSession(SessionServices& services, GameTable& table, int& topCriterion)
    : GameSession(GameKind::OnlineServer), services_(services), table_(table), topCriterion_(topCriterion) {
    TableSession& session = table_.Session();
    MeasureStripOn(strip_, session.view());
    connect(&session.view(), &TableView::ChatLineEntered, this, [this](const QString& text) {
        // Chat goes out only while a game is on.
        if (Playing()) play_->Table().SendChat(text.toStdString());
    });
    connect(&session.loop(), &DriverLoop::NextHandRequested, this, [this] {
        if (!Playing()) return;
        play_->Table().RequestNextHand();
        // One request per hand: the button waits for the next deal.
        Driver& driver = table_.Session().driver();
        // Only the next-hand button is switched off; the call button keeps whatever enabled state
        // it had.
        driver.ShowEndOfHandButtons(false, driver.buttons.call.enabled);
    });
}

OnlineTableSession::~OnlineTableSession() {
    // Closing the program while seated must not leave a seat held that nobody will play.
    if (lobby_) lobby_->LeaveSeatForGood();
    Game& game = table_.Session().game();
    // Runner and records are handed back only if they still point here, so a newer owner keeps
    // them.
    if (game.runner == this) game.runner = &table_.Session().loop();
    if (game.records == this) game.records = nullptr;
}

QString OnlineTableSession::Word(const char* english) const { return WordText(services_.records.words, english); }

// No table connection counts as not playing, just as a connection without a game does.
bool OnlineTableSession::Playing() const { return play_ && play_->Table().gameOn(); }

void OnlineTableSession::Run(std::function<void()> step) {
    DriverLoop& loop = table_.Session().loop();
    // While the start read runs, every further step queues behind it in arrival order.
    if (startReading_) {
        held_.push_back(std::move(step));
        return;
    }
    // With no connection, or once the first deal has been handled, steps go straight to the loop.
    if (!play_ || dealt_) {
        loop.Post(std::move(step));
        return;
    }
    // The first deal may be among these steps: it shows the figures and names read now.
    startReading_ = true;
    held_.push_back(std::move(step));
    // Both jobs are made here, the nicks job from the table as it stands now; only their running
    // happens in the background.
    Job<GameStart> read = [rating = play_->OwnRatingJob(),
                           nicks = play_->TableNicksJob(play_->Table().table())](std::stop_token stop) {
        return GameStart{rating(stop), nicks(stop)};
    };
    // If none of the held steps was the first deal, dealt_ is still false, so the next step starts
    // another read.
    RunInBackground<GameStart>(this, std::move(read), [this](GameStart start) {
        start_ = std::move(start);
        startReading_ = false;
        DriverLoop& driver = table_.Session().loop();
        for (auto& held : held_) driver.Post(std::move(held));
        held_.clear();
    });
}

void OnlineTableSession::OpenLobby() {
    // There is never a second lobby, and none opens during a game.
    if (lobby_ || Playing()) return;
    if (play_) {
        ShowLobby();
        return;
    }
    // Only one address lookup runs at a time; a request while one runs is ignored.
    if (address_.Busy()) return;
    address_.Run<std::string>(this, services_.web.PublicAddressJob(), [this](std::string ip) {
        // Checked again because a lobby may have opened, or a game started, while the address was
        // being fetched.
        if (lobby_ || Playing()) return;
        // The play is created only on the first opening; later openings reuse it, and the address
        // fetched then goes unused.
        if (!play_) CreatePlay(ip);
        ShowLobby();
    });
}

void OnlineTableSession::ShowLobby() {
    lobby_ = play_->OpenLobby(services_.records.words, AuxLookFor(services_.records), &services_.window,
                              topCriterion_);
    GameTable* table = &table_;
    SessionOwner* owner = &services_.owner;
    connect(lobby_, &TourLobbyWindow::SoundWanted, this, [table](const QString& name) { table->PlayEffect(name); });
    connect(lobby_, &TourLobbyWindow::MessageWanted, this, [owner](const QString& text) { owner->Notice(text); });
    // The dark design shows the tournament's top ten among the world tables.
    if (services_.records.settings.AuxWindowsDesign4) {
        // The play's own top-ten handler is cut first, so only the world top ten opens.
        disconnect(lobby_, &TourLobbyWindow::TopTenWanted, play_.get(), nullptr);
        connect(lobby_, &TourLobbyWindow::TopTenWanted, this, [this] {
            if (lobby_) services_.world.OpenWorldTopTen(lobby_, kTournamentWorldTable);
        });
    }
    // Closed without a game: the table connection goes with it, and so does the session.
    connect(lobby_, &QObject::destroyed, this, [this] {
        // The session goes only when no game runs and the connection holds no table; otherwise the
        // lobby's closing leaves everything as it is.
        if (play_ && !play_->Table().gameOn() && play_->Table().state() == online::ConnectionState::kNoTable) {
            DropPlay();
            dropped_ = true;
            services_.owner.Drop(*this);
        }
    });
}

void OnlineTableSession::CreatePlay(const std::string& ip) {
    OnlinePlay::Setup setup;
    RecordsContext* records = &services_.records;
    // The address is read from the settings each time it is asked for, so the current setting
    // counts.
    setup.url = [records] { return records->settings.OnlineTournamentUrl; };
    const protocol::web::TZuZUser& user = services_.account.user;
    setup.nick = user.Nick;
    setup.country = user.Country1;
    setup.city = user.City;
    setup.sex = user.Sex;
    setup.password = user.Pw;
    setup.ip = ip;
    TableSession& session = table_.Session();
    play_ = std::make_unique<OnlinePlay>(session.game(), std::move(setup));
    // A fresh play has not dealt, so Run will hold the first steps for the start read.
    dealt_ = false;
    online::OnlineTable& t = play_->Table();
    // From here until DropPlay, the game's steps go through Run.
    session.game().runner = this;
    TableView& view = session.view();
    connect(&t, &online::OnlineTable::firstDeal, this, &OnlineTableSession::FirstDeal);
    connect(&t, &online::OnlineTable::dealApplied, this, [&view] {
        // The previous hand's chat stays; only a new game clears the board (FirstDeal).
        view.SetChatEnabled(true);
    });
    connect(&t, &online::OnlineTable::clockChanged, this,
            [&view](int seat, int value) { view.DrawTurnTimer(seat, value); });
    connect(&t, &online::OnlineTable::clockCleared, this, [&view] {
        // The same -1 for every seat that Leave draws.
        for (int seat = 1; seat <= kSeats; ++seat) view.DrawTurnTimer(seat, -1);
    });
    connect(&t, &online::OnlineTable::sound, this, [this](const QString& name) { table_.PlayEffect(name); });
    connect(&t, &online::OnlineTable::stripLine, this, &OnlineTableSession::ShowStripLine);
    // A finished game and a left table both end at the end button.
    connect(&t, &online::OnlineTable::gameEnded, this, &OnlineTableSession::ShowEndButton);
    connect(&t, &online::OnlineTable::tableLeft, this, &OnlineTableSession::ShowEndButton);
    connect(&t, &online::OnlineTable::playerLeft, this, [this](int, const QString& name) {
        Notice(Word("Player") + " " + name + " " + Word("interrupted the game!"), Word("You won!"));
    });
    connect(&t, &online::OnlineTable::playerTimedOut, this, [this](int, const QString& name) {
        Notice(Word("Player") + " " + name + " " + Word("time is up!"), Word("You won!"));
    });
    connect(&t, &online::OnlineTable::ownTimeOut, this,
            [this] { Notice(Word("You lose!"), Word("Your time is up!")); });
    connect(&t, &online::OnlineTable::connectionLost, this,
            [this] { Notice(Word("Lost connection with the server!"), QString()); });
    // The server judges a fair table's hands; a copy that counted otherwise now shows its count.
    connect(&t, &online::OnlineTable::resultDiffers, this, [this] {
        Notice(Word("The server counted this hand differently!"), Word("The chips now show its count."));
    });
}

void OnlineTableSession::DropPlay() {
    if (!play_) return;
    // This may run inside a signal of the table connection: it goes once that has returned.
    Game& game = table_.Session().game();
    // The runner goes back to the table's loop before the connection is released, so later steps
    // stop coming through Run.
    if (game.runner == this) game.runner = &table_.Session().loop();
    play_->Table().disconnect(this);
    play_.release()->deleteLater();
}

void OnlineTableSession::FirstDeal() {
    // Set first, so any step posted from here on goes straight to the loop.
    dealt_ = true;
    online::OnlineTable& t = play_->Table();
    const OnlinePlay::Setup& account = play_->Account();
    // The player's slot becomes the online one, carrying the online deals, score and rating.
    CurrentPlayer player;
    player.Name = account.nick;
    player.Slot = kOnlineServerSlot;
    // Without the service's figures the game starts from none.
    const web::OnlineRating rating = start_.rating.value_or(web::OnlineRating{});
    // Stored as text; FillSessionEnd reads these back through NumberOf when it works out the
    // change.
    player.DealsAtStart = std::to_string(rating.Kon);
    player.PointsAtStart = std::to_string(rating.Score);
    player.RatingAtStart = rating.Rating;
    services_.records.club.player = player;
    // The seats carry the nicks the service lists for the table; the own seat its own nick.
    nicks_ = start_.nicks;
    // Seats are numbered 1..kSeats by the server and stored at index seat − 1.
    nicks_[static_cast<std::size_t>(t.onlineSeat() - 1)] = account.nick;
    TableSession& session = table_.Session();
    for (int seat = 1; seat <= kSeats; ++seat) {
        std::string& nick = nicks_[static_cast<std::size_t>(seat - 1)];
        // An empty nick gets a numbered name; for example, seat 3 becomes "Player 3" in the
        // current language.
        if (nick.empty()) nick = (Word("Player") + QStringLiteral(" %1").arg(seat)).toStdString();
        // LocalSeat maps the server's seat to this table's seat, so each name lands where the view
        // draws that player.
        session.game().table.SeatName[t.LocalSeat(seat)] = nick;
    }
    FetchOpponentPictures();
    strip_.Clear();
    session.view().SetMemoLines({});
    // The table session is started here only when the menu is showing.
    if (services_.owner.MenuShown()) services_.owner.StartSession();
    session.view().SetChatEnabled(true);
}

namespace {

// A nick as a file name of the history folder, or empty when it could name another place.
QString PictureFileName(const std::string& nick) {
    const QString name = QString::fromStdString(nick);
    // For example, a name starting with a dot, a name longer than 64 characters, or one containing
    // a slash, a backslash or a control character gives no file; an ordinary nick gives nick.bmp.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.size() > 64) return {};
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) return {};
    return name + QStringLiteral(".bmp");
}

}  // namespace

void OnlineTableSession::FetchOpponentPictures() {
    const online::OnlineTable& t = play_->Table();
    struct Opponent {
        int localSeat;
        std::string nick;
        QString file;
    };
    std::vector<Opponent> opponents;
    const QString folder = QString::fromStdString(services_.records.HistoryFolder());
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::string& nick = start_.nicks[static_cast<std::size_t>(seat - 1)];
        const QString name = PictureFileName(nick);
        // start_.nicks is read, not nicks_, so the numbered names and the own nick play no part;
        // the own seat is skipped.
        if (seat == t.onlineSeat() || name.isEmpty()) continue;
        opponents.push_back({t.LocalSeat(seat), nick, folder + name});
    }
    const std::string store = services_.records.settings.PictureStoreUrl;
    // Nothing is fetched when there is no opponent with a usable name or no picture store is set.
    if (opponents.empty() || store.empty()) return;
    // The job works on its own copies of the list, the store address and the folder, and touches
    // no member of the session.
    Job<std::vector<Opponent>> read = [opponents, store, folder](std::stop_token stop) {
        std::vector<Opponent> saved;
        const auto net = WebServices::MakeTransport(stop);
        QDir().mkpath(folder);
        for (const Opponent& o : opponents) {
            std::string jpeg;
            QImage picture;
            // A stop, a failed download or data that does not load as a JPEG skips that opponent;
            // the rest are still tried.
            if (stop.stop_requested() || !web::ReadAccountPicture(*net, store, o.nick, jpeg) ||
                !picture.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()),
                                      "JPEG"))
                continue;
            QSaveFile file(o.file);
            // QSaveFile replaces the target only on commit, so a failed write leaves any earlier
            // picture in place.
            if (file.open(QIODevice::WriteOnly) && picture.save(&file, "BMP") && file.commit()) saved.push_back(o);
        }
        return saved;
    };
    RunInBackground<std::vector<Opponent>>(this, std::move(read), [this](std::vector<Opponent> saved) {
        // The pictures are put on the seats back on the session's side, and only those actually
        // saved.
        for (const Opponent& o : saved)
            table_.Session().view().SetSeatPicture(o.localSeat, QString::fromStdString(o.nick), o.file);
    });
}

void OnlineTableSession::Start(const LayoutValues& layout) {
    table_.Session().game().records = this;
    // The table starts with the first deal already applied, since FirstDeal came from the server
    // before this.
    table_.Table().StartSession(layout, TableStart::kFirstDealApplied);
}

void OnlineTableSession::Abandon() {
    table_.Table().AbandonSession();
    Leave();
}

void OnlineTableSession::PlayerRenamed() { table_.Table().PlayerRenamed(); }

std::pair<long long, long long> OnlineTableSession::Progress() const { return table_.Table().SessionProgress(); }

void OnlineTableSession::ShowStripLine(int sender, const QString& text) {
    strip_.Add(sender, text.toStdString());
    ShowMessageStrip(table_.Session().view(), strip_);
}

void OnlineTableSession::ShowEndButton() {
    table_.Session().view().SetChatEnabled(false);
    // Only the end button is enabled, so the player leaves the table rather than asking for
    // another hand.
    table_.Session().driver().ShowEndOfHandButtons(false, true);
}

void OnlineTableSession::Notice(const QString& first, const QString& second) {
    // The second line is added below the first only when it has text.
    services_.owner.Notice(second.isEmpty() ? first : first + "\n" + second);
}

void OnlineTableSession::RecordSessionEnd(const SessionResult& result) {
    // Writing waits for FillSessionEnd's callback, which can come later, after the background
    // read.
    FillSessionEnd(table_.Ending().Begin(result, Kind()), [this](const SessionEndInput& filled) {
        table_.Ending().Write(filled);
        // The session closes before the lobby reopens; the zero timer defers ReopenLobby until
        // this callback has returned.
        table_.Session().CloseSession();
        // After an online game the lobby opens again, over the menu.
        QTimer::singleShot(0, this, &OnlineTableSession::ReopenLobby);
    });
}

void OnlineTableSession::ReopenLobby() {
    // The lobby reopens only over the menu and with a logged-in account.
    if (!services_.owner.MenuShown() || services_.account.AccountState < kLoggedIn) return;
    table_.PlayEffect(QStringLiteral("WOpenFo"));
    OpenLobby();
}

void OnlineTableSession::FillSessionEnd(SessionEndInput input, std::function<void(const SessionEndInput&)> filled) {
    // Without a connection there is no result to send or rating to wait for, so the row is written
    // with the input as given.
    if (!play_) {
        Leave();
        filled(input);
        return;
    }
    online::OnlineTable& t = play_->Table();
    // The result goes to the server before the table is left.
    t.SendResult();
    // The history names the online seats, from the highest down to seat 1.
    std::string names[kSeats];
    for (int seat = 1; seat <= kSeats; ++seat)
        names[seat - 1] = table_.Session().game().table.SeatName[t.LocalSeat(seat)];
    input.PlayerName =
        QString::fromStdString(JoinSeatNames(names, kSeats)).left(kOnlineHistoryNameLength).toStdString();
    const CurrentPlayer& player = services_.records.club.player;
    input.OnlineRating = player.RatingAtStart;
    // Until the service reports otherwise, the change is the table's chips.
    input.OnlineScoreChange = input.Chips;
    const int onlineSeat = t.onlineSeat();
    const long long dealsBefore = NumberOf(player.DealsAtStart);
    const long long pointsBefore = NumberOf(player.PointsAtStart);
    // The row carries the figures after the game, so the read waits until the service has them.
    Job<std::optional<web::OnlineRating>> read = play_->RecordedRatingJob(static_cast<int>(dealsBefore));
    // Leave drops play_, so it comes only after the job is made; the job and the copied figures
    // carry everything the callback needs.
    Leave();
    RunInBackground<std::optional<web::OnlineRating>>(
        this, std::move(read),
        [input, filled, onlineSeat, dealsBefore, pointsBefore](std::optional<web::OnlineRating> rating) mutable {
            input.OnlineSeat = onlineSeat;
            // Until the server has recorded the game (its deals count then), the table's chips are
            // the change and the rating is the one the game began with.
            if (rating && rating->Kon > dealsBefore) {
                input.OnlineRating = rating->Rating;
                input.OnlineScoreChange = static_cast<int>(rating->Score - pointsBefore);
            }
            filled(input);
        },
        Waiting::Player);
}

void OnlineTableSession::Leave() {
    // The lobby is detached and deleted later, the same pattern used for the connection, so Leave
    // can run inside one of its signals.
    if (lobby_) {
        TourLobbyWindow* lobby = lobby_;
        lobby_ = nullptr;
        lobby->disconnect(this);
        lobby->deleteLater();
    }
    // The table is left while the connection still exists; DropPlay then releases it.
    if (play_) play_->Table().Leave();
    TableView& view = table_.Session().view();
    // Every seat's turn timer is cleared, since no clock signals arrive once the connection is
    // dropped.
    for (int seat = 1; seat <= kSeats; ++seat) view.DrawTurnTimer(seat, -1);
    view.SetChatEnabled(false);
    DropPlay();
}

}  // namespace kavra
