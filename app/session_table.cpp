/*
 * Ties one card table to the main window: it builds the table, LAN play and online play with hooks
 * back into the window, starts the table in the mode that fits, and serves as the game's records
 * sink. At a session's end RecordSessionEnd fills the records input by game kind (LAN, online,
 * rated account or local) and, possibly after an asynchronous answer, hands it to
 * FinishSessionEnd. That step writes the records, posts statistics, plays the sound, and then
 * reopens the online lobby, shows the end-of-game window, or closes the table.
 */
#include "app/session_table.h"

#include "app/main_window.h"

#include <QTimer>
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/statistics.h"
#include "ui/media/sound_effects.h"
#include "ui/table/form_speed.h"
#include "ui/table/table_session.h"
#include "ui/windows/club_windows.h"

namespace kavra {

namespace {

// Each hook captures the window or the session by reference, so both must outlive the online
// session that calls them.
OnlineSession::Hooks OnlineHooks(MainWindow& window, TableGameSession& session) {
    OnlineSession::Hooks hooks;
    hooks.setup = [&window] {
        OnlinePlay::Setup setup;
        // A function rather than a value, so each call reads the setting as it is then.
        setup.url = [&window] { return window.Records().settings.OnlineTournamentUrl; };
        // The account's user is read when setup runs, so it follows the login of that moment.
        const web::TZuZUser& user = window.Account().user;
        setup.nick = user.Nick;
        setup.country = user.Country1;
        setup.city = user.City;
        setup.sex = user.Sex;
        setup.password = user.Pw;
        return setup;
    };
    hooks.publicAddress = [&window] { return window.Web().PublicAddressJob(); };
    hooks.lobbyParent = [&window] { return static_cast<QWidget*>(&window); };
    hooks.playEffect = [&session](const QString& name) { session.PlayEffect(name); };
    hooks.showNotice = [&window](const QString& text) { window.Notice(text); };
    hooks.openTable = [&window] {
        // The table opens only from the menu; in any other mode the call does nothing.
        if (window.MenuMode()) window.StartSession();
    };
    return hooks;
}

}  // namespace

TableGameSession::TableGameSession(MainWindow& window) : window_(window), table_(window.Records(), window.TableArea()) {
    RecordsContext* records = &window.Records();
    table_.songFileError = [records] { records->ui.ShowError(records->words.Word("Can`t create music file!")); };
    table_.backToMenu = [&window] { window.SessionFinished(); };
    // Makes this object the engine game's records sink, so a session's end reaches
    // RecordSessionEnd; the destructor clears it.
    table_.Session().game().records = this;
    LanPlay::Hooks lanHooks;
    lanHooks.playEffect = [this](const QString& name) { PlayEffect(name); };
    lanHooks.showError = [records](const QString& text) { records->ui.ShowError(text.toStdString()); };
    // A LAN ending abandons the table and all network play before the menu returns.
    lanHooks.backToMenu = [this, &window] {
        Abandon();
        window.SessionFinished();
    };
    lan_ = std::make_unique<LanPlay>(window.Records(), table_.Session(), std::move(lanHooks));
    online_ = std::make_unique<OnlineSession>(window.Records(), table_.Session(), OnlineHooks(window, *this));
    window.SetSession(this);
}

TableGameSession::~TableGameSession() {
    // Another session may have taken the window's place since; the pointer is cleared only while
    // it is still this one.
    if (window_.Session() == this) window_.SetSession(nullptr);
    table_.Session().game().records = nullptr;
}

void TableGameSession::Start(const LayoutValues& layout) {
    // An online game already dealt comes before LAN and local starts.
    if (online_->Playing()) {
        table_.StartSession(layout, TableStart::kOnlineDealt);
        return;
    }
    const bool lanTable = lan_->Active();
    table_.StartSession(layout, lanTable ? TableStart::kLan : TableStart::kLocal);
    // The LAN is told only once the table has started.
    if (lanTable) lan_->TableOpened();
}

void TableGameSession::Abandon() {
    table_.AbandonSession();
    lan_->Leave();
    online_->Leave();
}
TablePictures* TableGameSession::Pictures() { return &table_.Session().pictures(); }
void TableGameSession::ApplyWindowSize(const LayoutValues& layout) { table_.Session().ApplyWindowSize(layout); }

bool TableGameSession::OpenLobby() { return online_->OpenLobby(); }
void TableGameSession::PlayerRenamed() { table_.PlayerRenamed(); }
std::pair<long long, long long> TableGameSession::Progress() const { return table_.SessionProgress(); }
void TableGameSession::PlayEffect(const QString& name) { table_.PlayEffect(name); }
void TableGameSession::SetMusicPlaying(bool on) { table_.SetMusicPlaying(on); }
void TableGameSession::HoldMusic(bool held) { table_.HoldMusic(held); }
void TableGameSession::DeleteMusicFile() { table_.DeleteMusicFile(); }

bool TableGameSession::OpenWindow(const QString& which) {
    // Only the speed window is known here; any other name returns false for the caller to handle.
    if (which != QLatin1String("Speed")) return false;
    table_.OpenSpeedWindow();
    return true;
}

void TableGameSession::RecordSessionEnd(const SessionResult& result) {
    TableSession& session = table_.Session();
    RecordsContext& records = window_.Records();
    session.ShowSessionEnding();

    SessionEndInput input;
    input.Chips = result.chips;
    input.HandsInSession = result.handsInSession;
    input.HandNo = result.handNo;
    input.Score = result.score;
    input.ScoreAtHandEnd = result.scoreAtHandEnd;
    input.PlayerName = result.playerName;
    input.PlayerSlot = records.club.player.Slot;
    // Starts as a local game against the computer; the branches below change Ac for the other
    // kinds.
    input.Ac = kGameAgainstComputer;
    const Game& game = session.game();
    if (game.kind() == GameKind::kLan) {
        // The history names everyone at the table; the others learn of the end when the sockets close.
        input.Ac = kGameNetwork;
        // Seats are read from SeatName[1] to SeatName[4], the four seats at the table.
        const std::string names[kSeats] = {game.table.SeatName[1], game.table.SeatName[2], game.table.SeatName[3],
                                           game.table.SeatName[4]};
        input.PlayerName = JoinSeatNames(names, kSeats);
        // Taken before leaving the LAN and kept for FinishSessionEnd's statistics.
        networkHost_ = lan_->IsHost();
        lan_->Leave();
        FinishSessionEnd(input);
        return;
    }
    if (online_->Playing()) {
        // The online session completes the input, possibly later, and calls back with it.
        online_->FillSessionEnd(input, [this](const SessionEndInput& filled) { FinishSessionEnd(filled); });
        return;
    }
    // Any slot but the account's is a local game and finishes now.
    if (input.PlayerSlot != kAccountGameSlot) {
        FinishSessionEnd(input);
        return;
    }
    // A rated account game settles with the account service first; its answer gives the rating.
    input.Ac = kGameRatedAccount;
    // input is copied into the callback and made mutable so the rating can be added when the
    // service answers; the end waits until then.
    window_.AccountGames().End(result.chips, result.scoreAtHandEnd, [this, input](double rating) mutable {
        input.AccountRating = rating;
        FinishSessionEnd(input);
    });
}

void TableGameSession::FinishSessionEnd(const SessionEndInput& input) {
    TableSession& session = table_.Session();
    RecordsContext& records = window_.Records();
    lastOutcome_ = kavra::RecordSessionEnd(records, input);
    session.view().ShowWaitNotice(false);
    if (!lastOutcome_.damagedHistoryKeptAs.empty()) {
        records.ui.ShowWarning(records.words.Word(kDamagedHistoryKeptWord) + " \"" + lastOutcome_.damagedHistoryKeptAs +
                               "\"");
    }
    SessionStatisticsInput statistics;
    statistics.Ac = input.Ac;
    statistics.networkHost = input.Ac == kGameNetwork && networkHost_;
    statistics.handsInSession = input.HandsInSession;
    statistics.careerDeals = input.HandNo;
    statistics.chips = input.Chips;
    window_.Web().PostSessionStatistics(SessionStatisticsCounters(statistics));
    if (lastOutcome_.sound == SessionSound::Good) PlayEffect(QStringLiteral("WKoGood"));
    if (lastOutcome_.sound == SessionSound::Bad) PlayEffect(QStringLiteral("WKoBads"));

    const bool accountGame = input.Ac == kGameRatedAccount;
    // By default the club top ten's place and points are shown.
    int place = lastOutcome_.TopTenPlace;
    int points = lastOutcome_.TopTenPoints;
    if (accountGame) {
        // The cycle's place in the account table, and its final score.
        place = window_.AccountGames().LastCyclePlace();
        points = input.ScoreAtHandEnd;
    }
    // An online game shows no end-of-game window; its table closes here.
    if (input.Ac == kGameOnlineServer) {
        // After an online game the lobby opens again, over the menu.
        session.CloseSession();
        // A zero-delay timer opens the lobby after the current event, once the table has closed;
        // tied to online_, it is dropped if that object goes first. The guard rechecks menu mode
        // and login, since both may have changed meanwhile.
        QTimer::singleShot(0, online_.get(), [this] {
            if (!window_.MenuMode() || window_.Account().AccountState < kLoggedIn) return;
            PlayEffect(QStringLiteral("WOpenFo"));
            online_->OpenLobby();
        });
        return;
    }
    // With no replacement set, a completed game opens the club's window and the table closes only
    // when it finishes.
    if (lastOutcome_.gameCompleted && !showEndOfGame) {
        // The window opens without a nested event loop: this runs inside the driver's step.
        const EndGameKind kind = accountGame                ? EndGameKind::AccountGame
                                 : input.Ac == kGameNetwork ? EndGameKind::Network
                                                            : EndGameKind::Computer;
        auto* end = new TFormEndGame(
            records.words, place, points, kind, window_.Account().AccountState != kNotLoggedIn,
            AuxLookOf(records.settings, QString::fromStdString(records.AppFolder()),
                      [&records](const QString& file) {
                          records.ui.ShowError(records.words.Word("Can`t find the file") + " " + file.toStdString());
                      }),
            [this](const QString& name) { PlayEffect(name); }, &window_);
        end->setAttribute(Qt::WA_DeleteOnClose);
        const int score = input.ScoreAtHandEnd;
        // Account and network games are never offered to the world top ten.
        const bool offerWorldResult = !accountGame && !records.settings.NetworkGame;
        // The table session is the context object, so the connection goes with it.
        QObject::connect(end, &QDialog::finished, &session, [this, &session, score, offerWorldResult] {
            session.CloseSession();
            // A finished local game may go to the world top ten.
            if (offerWorldResult) window_.World().OpenWorldResult(&window_, score);
        });
        end->open();
        return;
    }
    // With a replacement set, it is called and the table closes right after, with no window.
    if (lastOutcome_.gameCompleted) showEndOfGame(lastOutcome_);
    session.CloseSession();
}

std::unique_ptr<TableGameSession> AttachCardTable(MainWindow& window) {
    return std::make_unique<TableGameSession>(window);
}

}  // namespace kavra
