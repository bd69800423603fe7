// A tour of every window a player can reach: the real main window with the card table on a
// temporary application folder (offline services, answered message boxes), opened the way a player
// opens each window where the route needs nothing from outside, and made directly where it needs a
// game, an account or a service; each window, and each page of a window with pages, is handed to a
// visitor while it is on screen, then closed.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "app/about.h"
#include "app/account_windows.h"
#include "app/game_table.h"
#include "app/guest_book.h"
#include "app/main_window.h"
#include "app/menu_extras.h"
#include "app/options_effects.h"
#include "app/popup_menus.h"
#include "app/side_icons.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "records/history.h"
#include "records/settings.h"
#include "shown_lobby.h"
#include "tests/windows/recorded_account_owner.h"
#include "text_fit.h"
#include "ui/media/sound_effects.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_session.h"
#include "ui/table/table_view.h"
#include "ui/windows/account_window.h"
#include "ui/windows/chat_window.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/connection_wait_window.h"
#include "ui/windows/link_window.h"
#include "ui/windows/message_boxes.h"
#include "ui/windows/options_window.h"
#include "ui/windows/player_name_window.h"
#include "ui/windows/profile_window.h"
#include "ui/windows/radio_stations_window.h"
#include "ui/windows/statistics_window.h"
#include "ui/windows/tour_lobby.h"
#include "ui/windows/tour_top_ten_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra::testing {

// Names for language numbers 0 to 9, the numbers SetLanguage and OptionsDialog take; the array is
// sized by kLanguageCount, so more than ten names would not compile, and a larger count would
// leave the extra entries null.
inline constexpr const char* kLanguageNames[kLanguageCount] = {"English", "Russian", "German", "French",   "Spanish",
                                                               "Chinese", "Italian", "Czech",  "Japanese", "Korean"};
inline constexpr int kLargeWindowSize = 5;

// A chat board of one line, as the services would answer it.
class OneLineBoard : public ChatWindowOwner {
public:
    // Answering turns the lambda into the board's read job; the one line it returns is what
    // SecondaryWindows waits for before it visits the chat window.
    Job<std::optional<ChatLines>> ReadJob() override {
        return Answering([]() -> std::optional<ChatLines> {
            ChatMessage m;
            m.number = 12;
            m.nick = QStringLiteral("Vera");
            m.city = QStringLiteral("Omsk");
            m.country = QStringLiteral("1-001");
            m.date = QStringLiteral("20.15_13.12.2026_Kavra");
            m.text = QStringLiteral("Who_plays_tonight?");
            return ChatLines{m};
        });
    }
    // Reports every post as sent at once, without sending anything and without looking at the stop
    // token.
    Job<bool> PostJob(const QString&) override {
        return [](std::stop_token) { return true; };
    }
    // The passport always counts as valid, and opening it gives no dialog, so the chat window is
    // visited without a passport window on screen.
    bool PassportValid() const override { return true; }
    QDialog* OpenPassport(QWidget*) override { return nullptr; }
};

// Each visiting call leaves only the main window open, because every route closes what it opened.
// That lets MainMenu, CardTable, OptionsDialog and SecondaryWindows run in any order and be
// repeated after each SetLanguage or SetSize; Missed gathers the routes that showed nothing.
class WindowTour {
public:
    // The window, and the pictures on it that the game paints texts on over time.
    using Visit = std::function<void(QWidget* shown, const QString& name, const std::vector<ShownPicture>& pictures)>;

    // The installation is written with one club member before MainWindow reads the folder. The
    // effects are silenced and pacing is turned off before the first show, and the visits start
    // only after the first paint.
    WindowTour() {
        UseOfflineServices();
        // value() throws if the member line cannot be built, so the tour never starts on an
        // installation without its member.
        const std::string member = BuildMemberLine("Anna", 1.5, 100, 20, EncodePassword("abc  ")).value();
        folder_.WriteGoodInstallation({member});
        window_ = std::make_unique<MainWindow>(folder_.Path(), &messages_);
        table_ = AttachCardTable(*window_);
        table_->Effects().SetQuiet(true);
        table_->Session().view().SetPacing(false);
        window_->show();
        // No limit is passed, and the result is not looked at; the steps below assume the first
        // paint has happened.
        WaitUntil([&] { return !window_->FirstPaintPending(); });
        window_->Records().settings.MusicOn = false;
        QTest::keyRelease(window_.get(), Qt::Key_Space);
    }
    // Runs before the members are destroyed, so windows a route left open go before the main
    // window that owns the records they use.
    ~WindowTour() { CloseOthers(); }

    MainWindow& Window() { return *window_; }
    GameTable& Table() { return *table_; }
    Settings& Options() { return window_->Records().settings; }
    int Language() const { return language_; }
    int Size() const { return size_; }

    // The word table is switched before ApplyLanguage, so the relabelled texts come from the new
    // language; the number is also kept in the saved settings and in the tour.
    void SetLanguage(int language) {
        language_ = language;
        Options().Language = language;
        window_->WordTable().SetLanguage(language);
        window_->ApplyLanguage();
    }
    // In menu mode, redrawing the menu is enough. At the table, the main window is resized first,
    // because the table takes its new layout from the main window.
    void SetSize(int size) {
        size_ = size;
        Options().WindowSize = size;
        if (window_->MenuMode()) {
            window_->RefreshMenu(0);
        } else {
            window_->ApplyWindowSize();
            table_->ApplyWindowSize(window_->Layout());
        }
    }

    // The main menu with the local club, then with the network club.
    void MainMenu(const Visit& visit) {
        // Both club kinds are visited, then the setting goes back to the local club, so later
        // routes start from the local menu.
        for (const bool network : {false, true}) {
            Options().NetworkGame = network;
            window_->RefreshMenu(0);
            visit(window_.get(), network ? QStringLiteral("main menu, network") : QStringLiteral("main menu"), {});
        }
        Options().NetworkGame = false;
        window_->RefreshMenu(0);
    }

    // A new player takes the table (once), then each call plays one hand in the language and size
    // now set: before it, at the own turn, after it, with the notices over the table and the windows
    // of the table's pop-up menu.
    bool CardTable(const Visit& visit) {
        // Only the first call finds the menu: a new player is entered with a password typed twice.
        // Later calls find the session running and go straight to the next hand.
        if (window_->MenuMode()) {
            window_->Menu()->Button(MenuButton::NewPlayer)->click();
            auto* form = qobject_cast<PlayerNameWindow*>(QApplication::activeModalWidget());
            if (!form) return false;
            form->NameEdit()->setText(QStringLiteral("Маргарита"));
            form->PasswordEdit()->setText(QStringLiteral("12345"));
            form->PasswordAgainEdit()->setText(QStringLiteral("12345"));
            form->OkClicked();
            if (!window_->SessionRunning()) return false;
        }
        TableView& view = table_->Session().view();
        const Game& game = table_->Session().game();
        // After a finished hand, the start button is pressed once to go on. If it is not enabled
        // afterwards, the call gives up and returns false.
        if (game.table.Turn == kTurnHandOver) QTest::mouseClick(view.StartFoldButton(), Qt::LeftButton);
        if (!view.StartFoldButton()->isEnabled()) return false;
        // The whole table canvas, placed at the view's corner, is the one picture the game paints
        // on during a hand.
        const std::vector<ShownPicture> canvas = {{&view.Canvas(), &view, QPoint(0, 0)}};
        visit(window_.get(), QStringLiteral("card table before the hand"), canvas);
        QTest::mouseClick(view.StartFoldButton(), Qt::LeftButton);
        bool ownTurnSeen = false;
        // The guard bounds the hand at 300 steps. Each step is either one own action or one tick
        // of the driver loop, so a hand that does not end by then makes the call return false. The
        // own turn is visited only the first time it comes.
        for (int guard = 0; guard < 300 && game.table.Turn != kTurnHandOver; ++guard) {
            if (game.table.Turn == kOwnSeat) {
                if (!ownTurnSeen) visit(window_.get(), QStringLiteral("card table at the own turn"), canvas);
                ownTurnSeen = true;
                // Raises only when the street is 2 and the raise button is enabled; every other
                // own turn is a call.
                const bool raising = game.table.Street == 2 && view.RaiseButton()->isEnabled();
                QTest::mouseClick(raising ? view.RaiseButton() : view.CallButton(), Qt::LeftButton);
            } else {
                table_->Session().loop().Tick();
            }
        }
        if (game.table.Turn != kTurnHandOver) return false;
        visit(window_.get(), QStringLiteral("card table after the hand"), canvas);
        // Each notice is switched off right after its visit, so the next picture shows the plain
        // table again.
        view.ShowWaitNotice(true);
        visit(window_.get(), QStringLiteral("card table, waiting"), canvas);
        view.ShowWaitNotice(false);
        view.ShowGifNotice(true);
        visit(window_.get(), QStringLiteral("card table, writing a GIF"), canvas);
        view.ShowGifNotice(false);
        // Windows from the table's pop-up menu; VisitOthers closes each one before the next is
        // opened.
        window_->Popups().ShowGeneralScore();
        VisitOthers(visit, QStringLiteral("general score"));
        window_->Popups().ChangeName();
        VisitOthers(visit, QStringLiteral("to change a name"));
        window_->OpenOtherWindow(QStringLiteral("Speed"));
        VisitOthers(visit, QStringLiteral("speed"));
        return true;
    }

    // The options dialog on every tab, its language chosen in its own list as a player does.
    void OptionsDialog(const Visit& visit, int language) {
        // The language is chosen in the dialog's own list, and the tour only notes the number.
        // Because VisitPages is used rather than VisitOthers, a dialog that did not open is not
        // recorded in Missed.
        OptionsWindow* options = window_->Options().Open();
        options->LanguageList()->setCurrentIndex(language);
        language_ = language;
        VisitPages(visit, options, QStringLiteral("options"));
        CloseOthers();
    }

    // Every other window, in the language now set.
    void SecondaryWindows(const Visit& visit) {
        // History rows are appended only on the first call, so repeating the tour in each language
        // does not pile up duplicates.
        if (!historyWritten_) {
            AppendHistory(window_->Records(), {{"Anna", 12, 35, 1.25, GameKind::Computer},
                                               {"Bob", 50, -135, -2.5, GameKind::Network},
                                               {"Oleg", 50, -92, -2.75, GameKind::RatedAccount}});
            historyWritten_ = true;
        }
        MainWindow& window = *window_;
        const AuxLook look = AuxLookFor(window.Records());
        const Words& words = window.WordTable();

        // From the main menu.
        window.Menu()->Button(MenuButton::TopTen)->click();
        VisitOthers(visit, QStringLiteral("top ten"));
        window.Menu()->Button(MenuButton::History)->click();
        VisitOthers(visit, QStringLiteral("history"));
        window.Menu()->Row(1)->click();
        VisitOthers(visit, QStringLiteral("a member"));
        // With the network club set, New Player is pressed twice: the first form is visited as it
        // opens, and the second is switched to the client choice before its visit.
        window.Menu()->Button(MenuButton::NewPlayer)->click();
        VisitOthers(visit, QStringLiteral("new player"));
        Options().NetworkGame = true;
        window.RefreshMenu(0);
        window.Menu()->Button(MenuButton::NewPlayer)->click();
        VisitOthers(visit, QStringLiteral("LAN player, host"));
        window.Menu()->Button(MenuButton::NewPlayer)->click();
        if (auto* name = qobject_cast<PlayerNameWindow*>(QApplication::activeModalWidget())) {
            name->ClientChoice()->click();
        }
        VisitOthers(visit, QStringLiteral("LAN player, client"));
        Options().NetworkGame = false;
        window.RefreshMenu(0);

        // The icons beside the menu and the second pop-up menu.
        window.Icons().ShowHelp();
        VisitOthers(visit, QStringLiteral("help"));
        window.Icons().ShowStatistics();
        // Waits up to five seconds for the offline services to answer, so the visit shows the
        // finished window rather than its reading state; when no statistics window is found, there
        // is no wait.
        if (auto* stat = window.findChild<StatisticsWindow*>()) WaitUntil([&] { return !stat->Reading(); }, 5000);
        VisitOthers(visit, QStringLiteral("statistics"));
        window.AccountWindowsOf().Open(false);
        VisitOthers(visit, QStringLiteral("account"));
        // OpenFromMenu can give no window; the wait happens only when it does, and VisitOthers
        // then records the route as missed.
        if (WorldTopTenWindow* world = window.World().OpenFromMenu(&window)) {
            WaitUntil([&] { return !world->Loading(); }, 5000);
        }
        VisitOthers(visit, QStringLiteral("world top ten"));
        window.World().OpenWorldResult(&window, 120, QStringLiteral("Anna"));
        VisitOthers(visit, QStringLiteral("world result"));
        window.World().OpenPassport(&window);
        VisitOthers(visit, QStringLiteral("passport"));
        OpenAboutWindow(window, window.Web());
        VisitOthers(visit, QStringLiteral("about"));
        window.Popups().Guests().Open();
        VisitOthers(visit, QStringLiteral("guest book"));
        // Only when the extras have an internet radio. The stations window is made on the stack,
        // so VisitOwn shows and hides it and its scope destroys it.
        if (Radio* radio = window.Extras().InternetRadio()) {
            RadioStationsWindow stations(words, *radio, look, &window);
            VisitOwn(visit, stations, QStringLiteral("radio stations"));
        }

        // Windows that need a game, an account or a service the tour stands in for.
        AccountData account;
        // Stands in for the account service, so the profile is built without any request reaching
        // a server.
        const FailingAccountRequests noService;
        ProfileWindow profile(words, account, noService, look, &window);
        VisitOwn(visit, profile, QStringLiteral("profile"));
        OneLineBoard board;
        ChatWindow chat(words, board, {}, look, &window);
        WaitUntil([&] { return !chat.Lines().empty(); }, 5000);
        VisitOwn(visit, chat, QStringLiteral("chat"));
        // Seven texts handed over as shown, including decimals written with a comma.
        const TCount count{QStringLiteral("1250"), QStringLiteral("37"),   QStringLiteral("120"), QStringLiteral("164"),
                           QStringLiteral("2210"), QStringLiteral("1,25"), QStringLiteral("1,50")};
        CountWindow general(words, QStringLiteral("Маргарита"), count, look, &window);
        VisitOwn(visit, general, QStringLiteral("general score"));
        const struct {
            GameKind kind;
            const char* name;
        } kinds[] = {{GameKind::Computer, "against the computer"},
                     {GameKind::Network, "network"},
                     {GameKind::RatedAccount, "account game"}};
        // Three game kinds times places 0 and 2 gives six end-of-game windows. Each one is built
        // and destroyed within its own iteration.
        for (const auto& k : kinds) {
            for (const int place : {0, 2}) {
                EndGameWindow end(words, place, 180, k.kind, false, look, {}, &window);
                VisitOwn(visit, end, QStringLiteral("end of game, %1, place %2").arg(QLatin1String(k.name)).arg(place));
            }
        }
        testing::ShownLobby shown;
        TourLobbyWindow lobby(words, {"Vera", "Oslo", "10.0.0.9"}, shown, look, &window);
        // The lobby is shown before the wait, so its Busy state can end; VisitOwn showing it again
        // does no harm.
        lobby.show();
        WaitUntil([&] { return !lobby.Busy(); }, 5000);
        VisitOwn(visit, lobby, QStringLiteral("tournament lobby"));
        int criterion = 0;
        TourTopTenWindow tourTop(words, criterion, TourTopTen(), look, &window);
        WaitUntil([&] { return !tourTop.Reading(); }, 5000);
        VisitOwn(visit, tourTop, QStringLiteral("tournament top ten"));
        ConnectionWaitWindow wait(words, look, &window);
        wait.SetFirstLine(WordText(words, "Expectation of connection of other players..."));
        for (int player = 2; player <= 4; ++player) wait.ShowPlayerLine(player, true);
        VisitOwn(visit, wait, QStringLiteral("connection wait"));
        LinkWindow link(NoticeStyleOf(words, look), WordText(words, "Chat is temporarily unavailable!"),
                        WordText(words, "Log in to your account!"), QStringLiteral("https://kavra.example/points"),
                        &window);
        VisitOwn(visit, link, QStringLiteral("link"));

        // The notices of the icons and the menu, in message boxes.
        messages_.shown.clear();
        for (const SideIcon icon : {SideIcon::MoreGames, SideIcon::Support, SideIcon::Download, SideIcon::Tournament})
            window.Icons().Clicked(icon);
        for (QAction* item : window.Popups().Second()->actions()) {
            // The entry is matched by its translated text, so it is found in whichever language is
            // set.
            if (item->text() == window.WordText("Convention")) item->trigger();
        }
        QtMessageBoxes boxes;
        for (const auto& message : messages_.shown) {
            // Each recorded notice is shown again in a real message box and visited as whatever
            // top-level window that leaves on screen.
            boxes.Show(&window, message.kind, QString(), message.text, {});
            VisitOthers(visit, QStringLiteral("message box"));
        }
    }

    // Every window other than the main one now on screen.
    std::vector<QWidget*> Others() const {
        // Leaves out the main window, hidden windows, pop-up menus and tooltip labels, which are
        // top-level widgets but not windows of the game.
        std::vector<QWidget*> others;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == window_.get() || !top->isVisible() || top->inherits("QMenu") || top->inherits("QTipLabel"))
                continue;
            others.push_back(top);
        }
        return others;
    }
    // The routes that opened no window.
    const QStringList& Missed() const { return missed_; }

private:
    static QString ClassName(const QWidget* widget) {
        // Drops the namespace from the class name, so kavra::ChatWindow reads as ChatWindow in the
        // route names.
        return QString::fromLatin1(widget->metaObject()->className()).remove(QStringLiteral("kavra::"));
    }
    // A window with pages is visited on every page.
    static void VisitPages(const Visit& visit, QWidget* shown, const QString& name) {
        // findChild also finds tab widgets inside child windows; only a tab widget whose own
        // window is the shown one gives it pages. Pages are numbered from 1, as in "options, page
        // 1".
        QTabWidget* tabs = shown->findChild<QTabWidget*>();
        if (!tabs || tabs->window() != shown) {
            visit(shown, name, {});
            return;
        }
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            visit(shown, name + QStringLiteral(", page ") + QString::number(page + 1), {});
        }
    }
    // A route that leaves no window is added to missed_. Each window found is named after its
    // class with the route in brackets, then everything is closed.
    void VisitOthers(const Visit& visit, const QString& route) {
        const auto others = Others();
        if (others.empty()) missed_ << route;
        for (QWidget* other : others) VisitPages(visit, other, ClassName(other) + QStringLiteral(" (") + route + ")");
        CloseOthers();
    }
    // For windows the tour owns on the stack: shown, visited and hidden, but never deleted here.
    void VisitOwn(const Visit& visit, QWidget& own, const QString& route) {
        own.show();
        VisitPages(visit, &own, ClassName(&own) + QStringLiteral(" (") + route + ")");
        own.hide();
    }
    // Deferred deletes are flushed at once, so the closed windows are gone before the next route's
    // Others looks for windows.
    void CloseOthers() {
        for (QWidget* other : Others()) {
            other->close();
            other->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only the first two of kTourTopRows rows are filled, and the rest stay default. Both jobs
    // ignore the table letter and the stop token, and the place is always 37.
    static TourTopTenService TourTopTen() {
        TourTopTenService service;
        service.readTop = [](char) {
            return Job<std::optional<std::vector<TourTopRow>>>(
                [](std::stop_token) -> std::optional<std::vector<TourTopRow>> {
                    std::vector<TourTopRow> rows(kTourTopRows);
                    rows[0] = {1, "Olga", "Czech_Republic", "Praha", "W", 940};
                    rows[1] = {2, "Kenji", "Japan", "Sapporo", "M", 300};
                    return rows;
                });
        };
        service.readPlace = [](char, int) {
            return Job<std::optional<int>>([](std::stop_token) -> std::optional<int> { return 37; });
        };
        return service;
    }

    // Members are destroyed in reverse order: table_ before window_, and the folder last, after
    // the main window that reads it.
    AppFolder folder_;
    RecordingMessages messages_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<GameTable> table_;
    QStringList missed_;
    bool historyWritten_ = false;
    int language_ = 0;
    int size_ = 0;
};

}  // namespace kavra::testing
