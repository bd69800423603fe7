// The main window: the intro, the main menu and the table area, the main timer, start-up and
// shutdown, and the one session that runs. What the menu's buttons, side icons, pop-up menus and
// the options dialog do lives in small classes of its own (menu_actions.h, side_icons.h,
// popup_menus.h, options_effects.h); the sessions of every kind are made by the session starter of
// the attached game table (game_table.h).
#pragma once

#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/account_sessions.h"
#include "app/menu_extras.h"
#include "app/session.h"
#include "app/session_services.h"
#include "app/shared_table.h"
#include "app/web_services.h"
#include "app/window_host.h"
#include "app/world_windows.h"
#include "records/clock.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/layout/window_layout.h"
#include "ui/render/animated_cursors.h"
#include "ui/render/intro_view.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/account_data.h"
#include "ui/windows/message_boxes.h"
#include "words/words.h"

class QDialog;

namespace kavra {

class AccountWindows;
class MenuActions;
class OptionsEffects;
class PopupMenus;
class SessionStarter;
class SideIcons;

// Start-up constants of the main window.
inline constexpr const char* kApplicationTitle = "Kavra";
inline constexpr int kMenuTimerInterval = 20;
inline constexpr QRgb kMainWindowColour = 0xC0C0C0;

class MainWindow : public QWidget, public SessionOwner, public WindowHost, private RecordsUi {
    Q_OBJECT

public:
    // `appFolder` is the folder of the executable (the settings and club files live there).
    // `messages` answers the message boxes; null means real modal boxes.
    explicit MainWindow(const QString& appFolder, MessageBoxes* messages = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Run-time flags.
    bool SplashShown() const { return splashShown_; }
    bool MenuMode() const { return menuMode_; }
    bool FirstPaintPending() const { return firstPaintPending_; }
    bool SessionRunning() const override { return !splashShown_ && !menuMode_; }
    bool StartUpFailed() const { return startUpFailed_; }

    RecordsContext& Records() override { return *records_; }
    const Words& WordTable() const override { return words_; }
    Words& WordTable() { return words_; }
    FileSystem& Files() { return files_; }
    WebServices& Web() { return *web_; }
    AccountData& Account() { return account_; }
    WorldWindows& World() { return *world_; }
    AccountSessions& AccountGames() { return *accountSessions_; }
    AccountWindows& AccountWindowsOf() { return *accountWindows_; }
    OwnCursors& Cursors() { return cursors_; }
    MainMenuView* Menu() const { return menu_; }
    const LayoutValues& Layout() const { return layout_; }
    // The picture behind the menu and the table; null when the window colour shows.
    const QImage& Background() const { return background_; }
    // The element the card table draws on; shown during a session.
    QWidget* TableArea() const { return tableArea_; }
    // The holiday cards, the mp3 player, the radio and the news and chat notices of the menu.
    MenuExtras& Extras() { return *extras_; }
    MenuActions& Actions() { return *actions_; }
    SideIcons& Icons() { return *icons_; }
    PopupMenus& Popups() { return *popups_; }
    OptionsEffects& Options() { return *options_; }

    // The table the sessions play on, with the sounds and the song the window borrows; without one
    // the empty table shows. A game table attaches itself with the starter that makes its sessions;
    // tests may attach a stand-in table alone. Both must outlive their attachment.
    void Attach(SharedTable* table, SessionStarter* starter = nullptr);
    // The table goes: the sessions on it go first.
    void Detach(SharedTable* table);
    SharedTable* Table() const { return table_; }
    SessionStarter* Starter() const { return starter_; }
    // The session that runs, or was the last to run; null before the first.
    GameSession* Session() const { return session_.get(); }
    // What the sessions use around their table.
    SessionServices Services();

    // SessionOwner.
    void Hold(std::unique_ptr<GameSession> session) override;
    // The menu goes and the held session's table opens; without one, the empty table shows.
    void StartSession() override;
    // A session has ended normally and its records are written: the main menu returns.
    void SessionFinished() override;
    void Drop(GameSession& session) override;
    bool MenuShown() const override { return menuMode_; }
    // The notice window ("Attention"); it returns at once. A second line of the text is the
    // window's second line.
    void Notice(const QString& text) override;

    // A word in the current language.
    QString WordText(std::string_view key) const;
    void PlayEffect(const char* name) override;
    // A message box of the main window; it returns at once and `answered` runs when it is closed.
    void Message(MessageKind kind, const QString& text, MessageAnswered answered = {}) override;
    // Opens a secondary window without a nested event loop; it deletes itself when closed.
    void OpenDialog(QDialog* dialog) override;
    QWidget* DialogParent() override { return this; }
    // Opens an address in the person's browser; tests replace it so that no browser ever starts.
    using BrowserHook = std::function<bool(const QUrl&)>;
    void SetBrowser(BrowserHook browser) { browser_ = std::move(browser); }
    bool OpenInBrowser(const QUrl& url) override;
    // Opens a window of the pop-up menu ("Speed", "About", ...) that the table provides.
    void OpenOtherWindow(const QString& which);
    // Our web site: the folder of its address-echo page, where the libraries, the radio list and the
    // music live. Empty when the address has no folder.
    std::string SiteUrl() const;

    void DismissSplash();
    void ExitToMenu();
    // What the player loses by leaving the running session, for the question that asks.
    QString LeaveLosses() const;
    // 0 builds the menu anew (size, pictures, texts); 1 refreshes its clock and animations.
    void RefreshMenu(int mode);
    void ApplyWindowSize();
    void ApplyLanguage();
    void ApplyCursors();
    // The account lamp of the menu shows the account's state.
    void ShowAccountState();
    // RadioInit with the list source of the settings; `then` once the radio knows its list.
    void LoadRadio(std::function<void()> then = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // RecordsUi
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void DeleteTemporaryMusicFile() override;

    // Creation: the services, then the intro, the menu and its shelf, the table area and the
    // classes that give the menu and the pop-up menus their work.
    void CreateServices();
    void CreateViews();
    // Start-up after the first paint, in its order (start_up.cpp).
    void QueueFirstPaint();
    void OnFirstPaint();
    bool CheckInstallation();
    void ApplySettings();
    void ReportLaunch(std::function<void()> then);
    void LogInAccount(std::function<void()> then);
    // The mp3 player's playlist from our web site, in the background.
    void LoadPlaylist();
    void FinishStartUp();
    void MenuTick();
    void OnCloseRequest(QCloseEvent* event);
    // "Exit to menu" answered Yes, or a session ended: the table goes and the menu returns.
    void LeaveSessionForMenu();
    void ReturnToMenu();

    QString appFolder_;
    LocalFileSystem files_;
    SystemClock clock_;
    Words words_;
    std::unique_ptr<RecordsContext> records_;
    std::unique_ptr<WebServices> web_;
    std::unique_ptr<WorldWindows> world_;
    std::unique_ptr<AccountSessions> accountSessions_;
    std::unique_ptr<AccountWindows> accountWindows_;
    AccountData account_;
    std::unique_ptr<QtMessageBoxes> ownMessages_;
    MessageBoxes* messages_ = nullptr;
    BrowserHook browser_;
    OwnCursors cursors_;

    SharedTable* table_ = nullptr;
    SessionStarter* starter_ = nullptr;
    std::unique_ptr<GameSession> session_;
    // Sessions dropped while they ran a signal of their own; they go at the next turn of the loop.
    std::vector<std::unique_ptr<GameSession>> dropped_;

    int openBoxes_ = 0;
    // The close question: answered while it was being asked (by a test's boxes), or later.
    bool askingToClose_ = false;
    std::optional<MessageAnswer> closeAnswerNow_;
    bool closeConfirmed_ = false;

    bool splashShown_ = true;
    bool menuMode_ = false;
    bool firstPaintPending_ = true;
    bool startUpFailed_ = false;
    bool firstPaintQueued_ = false;
    bool dismissWhenStarted_ = false;
    int introTick_ = 0;

    LayoutValues layout_;
    // The window size last placed on the screen: the window is centred only when it changes, so a
    // window the player moved stays where he put it.
    std::optional<int> placedSize_;
    QImage background_;
    QTimer* menuTimer_ = nullptr;
    IntroView* intro_ = nullptr;
    MainMenuView* menu_ = nullptr;
    QWidget* tableArea_ = nullptr;
    std::unique_ptr<MenuExtras> extras_;

    std::unique_ptr<MenuActions> actions_;
    std::unique_ptr<SideIcons> icons_;
    std::unique_ptr<PopupMenus> popups_;
    std::unique_ptr<OptionsEffects> options_;
};

}  // namespace kavra
