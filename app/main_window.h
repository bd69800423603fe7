// The main window: owns the timers and the one game context, runs start-up and shutdown, and wires
// the intro, the main menu and the club windows together.
#pragma once

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/account_sessions.h"
#include "app/session.h"
#include "app/web_services.h"
#include "app/world_windows.h"
#include "records/clock.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/layout/window_layout.h"
#include "ui/render/animated_cursors.h"
#include "ui/render/intro_view.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/form_options.h"
#include "ui/windows/form_password.h"
#include "ui/windows/message_boxes.h"
#include "words/words.h"

class QDialog;

namespace kavra {

class CalendarPanel;
class Mp3Player;
class QtAudioStreams;
class Radio;
class RadioIcon;
class NewsChat;

// Start-up constants of the main window.
inline constexpr const char* kApplicationTitle = "Kavra";
inline constexpr const char* kHelpFileName = "Kavra.chm";
inline constexpr int kMenuTimerInterval = 20;
inline constexpr QRgb kMainWindowColour = 0xC0C0C0;
// Pixel size of the fixed-pitch substitute that matches the 8 x 15 cell of Fixedsys.
inline constexpr int kFixedsysCellPixels = 13;

class MainWindow : public QWidget, private RecordsUi {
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
    OwnCursors& Cursors() { return cursors_; }
    bool SessionRunning() const { return !splashShown_ && !menuMode_; }
    bool StartUpFailed() const { return startUpFailed_; }

    RecordsContext& Records() { return *records_; }
    const Words& WordTable() const { return words_; }
    MainMenuView* Menu() const { return menu_; }
    const LayoutValues& Layout() const { return layout_; }
    QMenu* PopupMenu() const { return popup_; }
    // The second pop-up menu ("Convention", "Comment"), offered over the caption picture of the menu
    // and over the game information panel of the table.
    QMenu* SecondPopupMenu() const { return popup2_; }
    // Opens an address in the person's browser; tests replace it so that no browser ever starts.
    using BrowserHook = std::function<bool(const QUrl&)>;
    void SetBrowser(BrowserHook browser) { browser_ = std::move(browser); }
    // The element the card table draws on; shown during a session.
    QWidget* TableArea() const { return table_; }
    // The menu's mp3 player; its buttons show only on the menu of a large enough window.
    Mp3Player* MusicPlayer() const { return mp3_; }

    // The session that plays on the table; null shows the empty table, and "Exit to menu" returns to
    // the menu. The session stays owned by its maker and must outlive its attachment.
    void SetSession(GameSession* session) { session_ = session; }
    GameSession* Session() const { return session_; }
    // Opens a window of the pop-up menu or a side icon ("Speed", "Options", ...) that the session
    // provides; the others come with their own layers.
    void OpenOtherWindow(const QString& which);

    // A word in the current language.
    QString WordText(std::string_view key) const { return Text(key); }

    void DismissSplash();
    void ExitToMenu();
    // A session has ended normally and its records are written: the main menu returns.
    void SessionFinished();
    void RefreshMenu(int mode);
    void ApplyWindowSize();
    void ApplyLanguage();
    void HelpClicked();
    // The options dialog (menu button "Options"), its effects wired to the window and the table.
    void ShowOptions();
    // The statistics window (side icon "Stats").
    void ShowStatistics();
    // The account window, from the account icon or from the start of a game; `closed` runs when it
    // has closed.
    void ShowAccount(bool fromGameStart, std::function<void()> closed = {});
    WebServices& Web() { return *web_; }
    AccountData& Account() { return account_; }
    WorldWindows& World() { return *world_; }
    AccountSessions& AccountGames() { return *accountSessions_; }
    // Books a rated account session and opens the table when the service took it.
    void StartAccountSession();
    // Identifies a player (club member 1..5 or new player 6) and starts the session on OK.
    void ChoosePlayer(int slot);
    void StartSession();
    void ShowGeneralScore();
    void ChangeName();
    // The menu's tournament picture: the lobby of the online tournament, for a logged-in account.
    void OpenTournament();
    // An information box that returns at once.
    void Notice(const QString& text);
    // The radio window (menu radio picture, pop-up item "Radio").
    void ShowRadio();
    Radio* InternetRadio() const { return radio_.get(); }
    RadioIcon* RadioPicture() const { return radioIcon_; }
    // The news and chat notices of the menu.
    NewsChat& Notices() { return *newsChat_; }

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

    void OnMainWindowCreate();
    void OnFirstPaint();
    void StartUpWithSettings();
    void StartUpRequests();
    void QueueFirstPaint();
    void OnCloseRequest(QCloseEvent* event);
    void OnMainWindowDestroy();
    // RadioInit with the list source of the settings; `then` once the radio knows its list.
    void LoadRadio(std::function<void()> then = {});
    void RadioUnavailable();
    void Timer1Timer();
    void CreatePopupMenu();
    void CreateSecondPopupMenu();
    void ApplySecondPopupTexts();
    // Whether a right click at `point` (window coordinates) asks for the second pop-up menu.
    bool SecondPopupAt(const QPoint& point) const;
    void ShowConvention();
    void ShowComment();
    // The side icons whose pages would lie on a web site we do not have: a notice in the player's
    // language says so instead.
    void SideIconNotice(SideIcon which);
    bool OpenInBrowser(const QUrl& url);
    // Our web site: the folder of its address-echo page, where the libraries, the radio list and the
    // music live. Empty when the address has no folder.
    std::string SiteUrl() const;
    void LoadCursors();
    void ApplyCursors();
    void LoadBackground();
    QColor WindowColour() const;
    AuxLook AuxWindowLook();
    MenuTexts BuildMenuTexts();
    QFont ClubFont(const ClubFontChoice& choice) const;
    void MenuButtonClicked(MenuButton which);
    void SideIconClicked(SideIcon which);
    void Effect(const char* name);
    // A message box of the main window; it returns at once and `answered` runs when it is closed.
    void Message(MessageKind kind, const QString& text, MessageAnswered answered = {});
    // Opens a secondary window without a nested event loop; it deletes itself when closed.
    void OpenDialog(QDialog* dialog);
    void OpenHelpFile();
    void LeaveSessionForMenu();
    // LAN play: what the name window needs to host or join a table in a network game.
    NameWindowNetwork LanNameWindowHooks();
    OptionsHooks OptionsWindowHooks();
    // After a change of pictures, fonts or designs: the menu or the running table is drawn again.
    void RedrawAfterOptions();
    void ReloadCardPictures();
    void NameChanged(const std::string& dealsAtStart, int slot);
    QString Text(std::string_view key) const;

    QString appFolder_;
    LocalFileSystem files_;
    SystemClock clock_;
    Words words_;
    std::unique_ptr<RecordsContext> records_;
    std::unique_ptr<WebServices> web_;
    std::unique_ptr<WorldWindows> world_;
    std::unique_ptr<AccountSessions> accountSessions_;
    AccountData account_;
    std::unique_ptr<QtMessageBoxes> ownMessages_;
    MessageBoxes* messages_ = nullptr;
    GameSession* session_ = nullptr;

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
    bool musicWasOn_ = true;
    int introTick_ = 0;
    int historySelection_ = 0;
    int optionsTab_ = 0;
    QString tempFolder_;

    LayoutValues layout_;
    QImage background_;
    QTimer* Timer1 = nullptr;
    IntroView* Image1 = nullptr;
    MainMenuView* menu_ = nullptr;
    // The holiday cards beside the menu (shown only when the calendar library is present).
    std::unique_ptr<CalendarPanel> calendar_;
    // Streams by web address for the mp3 player and the radio; created after the menu so that it
    // outlives both.
    QtAudioStreams* streams_ = nullptr;
    Mp3Player* mp3_ = nullptr;
    // The radio set on the menu shelf.
    std::unique_ptr<Radio> radio_;
    RadioIcon* radioIcon_ = nullptr;
    std::unique_ptr<NewsChat> newsChat_;
    void CreateNewsChat();
    QWidget* table_ = nullptr;

    QMenu* popup_ = nullptr;
    QAction* GenCount = nullptr;
    QAction* Quit = nullptr;
    QAction* ChangeNameItem = nullptr;
    QAction* MSpeed = nullptr;
    QAction* Help = nullptr;
    QAction* About = nullptr;
    QAction* MRadio = nullptr;
    QAction* MChat = nullptr;
    QMenu* popup2_ = nullptr;
    QAction* MConv = nullptr;
    QAction* Book = nullptr;
    BrowserHook browser_;

    OwnCursors cursors_;
};

}  // namespace kavra
