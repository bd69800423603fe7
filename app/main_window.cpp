/*
 * Runs the game window through its stages: a fixed-size intro animated by the menu timer, then the
 * menu, then the table area while a session plays, and back. The constructor builds the records
 * context, web services and account helpers before the views that take them. The held session sits
 * in session_; when dropped, it waits in dropped_ until the event loop turns. The attached
 * SharedTable supplies sounds, music and extra windows, and each use of it here checks that one is
 * attached. Closing during a session asks first, then saves the records.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "app/account_sessions.h"
#include "app/account_windows.h"
#include "app/menu_actions.h"
#include "app/menu_board.h"
#include "app/menu_extras.h"
#include "app/menu_texts.h"
#include "app/options_effects.h"
#include "app/popup_menus.h"
#include "app/session_starter.h"
#include "app/side_icons.h"
#include "app/texts.h"
#include "app/web_services.h"
#include "app/window_background.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/club.h"
#include "records/stale_temporary_files.h"
#include "ui/extras/radio.h"
#include "ui/graphics/cards_button.h"
#include "ui/jobs/wait_pointer.h"
#include "ui/render/fonts.h"
#include "ui/render/intro_view.h"
#include "ui/render/main_menu_view.h"
#include "ui/render/pictures.h"

namespace kavra {

MainWindow::MainWindow(const QString& appFolder, MessageBoxes* messages, QWidget* parent)
    : QWidget(parent), appFolder_(appFolder), messages_(messages) {
    // With no boxes from the caller, the window makes its own Qt boxes and owns them in
    // ownMessages_. The notice style is computed each time it is asked for, so it follows language
    // and look changes.
    if (!messages_) {
        ownMessages_ = std::make_unique<QtMessageBoxes>();
        ownMessages_->SetNoticeStyle([this] { return NoticeStyleOf(words_, AuxLookFor(*records_)); });
        messages_ = ownMessages_.get();
    }
    // Services come first because CreateViews passes web_, world_, accountWindows_ and the records
    // to the menu board, extras, actions and icons.
    CreateServices();
    // Caption in the current language; position, size and run-time flags; the table stays hidden.
    setWindowTitle(ProductNameText(words_));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    move(0, 0);
    setFixedSize(kDesignWidth, kDesignHeight);
    // Until the intro is dismissed, the layout is the small size's, computed with a zero work
    // area. ApplyWindowSize later replaces it from the screen.
    layout_ = LayoutForWindowSize(kSmallWindowSize, 0, 0);
    CreateViews();
    cursors_.Load();
    setFocusPolicy(Qt::StrongFocus);
    // One timer both animates the intro and refreshes the menu's clock; it runs from construction
    // onward.
    menuTimer_ = new QTimer(this);
    menuTimer_->setInterval(kMenuTimerInterval);
    connect(menuTimer_, &QTimer::timeout, this, &MainWindow::MenuTick);
    menuTimer_->start();
}

MainWindow::~MainWindow() {
    // The timer stops first, so no tick reaches a window that is being torn down.
    if (menuTimer_) menuTimer_->stop();
    // The sessions may hold windows and sockets of their own: they go while the window still stands.
    session_.reset();
    dropped_.clear();
}

void MainWindow::CreateServices() {
    // Files and constants: everything lives in the folder of the executable.
    records_ = std::make_unique<RecordsContext>(QDir(appFolder_).absolutePath().toStdString(), files_,
                                                static_cast<RecordsUi&>(*this), words_, clock_);
    web_ = std::make_unique<WebServices>(*records_);
    world_ = std::make_unique<WorldWindows>(
        *records_, *messages_, [this] { return AuxLookFor(*records_); },
        [this](const QString& name) { PlayEffect(name.toLatin1().constData()); });
    AccountSessions::Hooks accountHooks;
    accountHooks.accountUrl = [this] { return web_->AccountUrl(); };
    accountHooks.worldUrl = [this] { return records_->settings.WorldTopTenUrl; };
    accountHooks.playEffect = [this](const QString& name) { PlayEffect(name.toLatin1().constData()); };
    accountHooks.message = [this](MessageKind kind, const QString& text, MessageAnswered answered) {
        Message(kind, text, std::move(answered));
    };
    accountHooks.word = [this](const char* key) { return WordText(key); };
    accountSessions_ = std::make_unique<AccountSessions>(account_, std::move(accountHooks), this);
    accountWindows_ = std::make_unique<AccountWindows>(*this, account_);
    connect(accountWindows_.get(), &AccountWindows::AccountWindowClosed, this, [this] {
        // The lamp follows the state the window left, and member button 5 the account logged in or out.
        ShowAccountState();
        // Texts are reapplied only in menu mode; during a session the next menu build picks them
        // up.
        if (menuMode_) menu_->ApplyTexts(BuildMenuTexts(*records_, account_));
    });
    world_->SetAccountIdentity([this] {
        // When not logged in, the world windows get an empty nick but still the account's city.
        return WorldWindows::AccountIdentity{account_.AccountState != kNotLoggedIn ? account_.user.Nick : std::string(),
                                             account_.user.City};
    });
    // Leftovers of rewrites cut short by a kill or a crash.
    RemoveStaleTemporaryFiles(*records_, QDateTime::currentSecsSinceEpoch());
}

void MainWindow::CreateViews() {
    intro_ = new IntroView(this);
    intro_->move(0, 0);
    intro_->installEventFilter(this);
    connect(intro_, &IntroView::Clicked, this, [this] {
        if (splashShown_) DismissSplash();
    });
    menu_ = new MainMenuView(this);
    menu_->hide();
    // The board's values come from the services in the background; a failure shows "NO CONNECT".
    new MenuBoard(*menu_, *web_, [this] { return AccountLogin{account_.user.Nick, account_.user.Pw}; });
    extras_ = std::make_unique<MenuExtras>(*this, menu_, *web_, *world_);
    connect(extras_.get(), &MenuExtras::MusicPlayingChanged, this, [this](bool playing) {
        // While the extras play music, the table's menu song is held.
        if (table_) table_->HoldMusic(playing);
    });
    tableArea_ = new QWidget(this);
    tableArea_->hide();
    tableArea_->setAutoFillBackground(true);
    actions_ = std::make_unique<MenuActions>(*this, *menu_, account_, *world_, *extras_->InternetRadio());
    connect(actions_.get(), &MenuActions::PlayerChosen, this, [this](int slot) {
        if (starter_) starter_->ChoosePlayer(slot);
    });
    connect(actions_.get(), &MenuActions::MenuRebuildWanted, this, [this] { RefreshMenu(0); });
    connect(actions_.get(), &MenuActions::ExitWanted, this, &QWidget::close);
    icons_ = std::make_unique<SideIcons>(*this, account_, *accountWindows_, *web_, *world_);
    connect(icons_.get(), &SideIcons::TournamentWanted, this, [this] {
        if (starter_) starter_->OpenTournament();
    });
    // Items that need a session or the dismissed intro start disabled.
    popups_ = std::make_unique<PopupMenus>(*this);
    options_ = std::make_unique<OptionsEffects>(*this);
    connect(actions_.get(), &MenuActions::OptionsWanted, options_.get(), [this] { options_->Open(); });
    connect(menu_, &MainMenuView::MemberClicked, actions_.get(), &MenuActions::ChoosePlayer);
    connect(menu_, &MainMenuView::MenuButtonClicked, actions_.get(), &MenuActions::ButtonClicked);
    connect(menu_, &MainMenuView::CaptionClicked, actions_.get(), &MenuActions::CaptionClicked);
    connect(menu_, &MainMenuView::SideIconClicked, icons_.get(), &SideIcons::Clicked);
    connect(extras_->RadioPicture(), &RadioIcon::Unavailable, actions_.get(), &MenuActions::RadioUnavailable);
    connect(extras_->RadioPicture(), &RadioIcon::WindowWanted, actions_.get(), &MenuActions::ShowRadio);
}

QString MainWindow::WordText(std::string_view key) const { return kavra::WordText(words_, key); }

void MainWindow::PlayEffect(const char* name) {
    if (table_) table_->PlayEffect(QString::fromLatin1(name));
}

void MainWindow::Message(MessageKind kind, const QString& text, MessageAnswered answered) {
    // Counted before Show, because a box may be answered at once and run the callback, which
    // decrements the count, inside Show.
    ++openBoxes_;
    messages_->SetAnswerTexts(WordText("Yes"), WordText("No#button"));
    // A notice stands over the secondary window that gives it (the account window, the lobby).
    QWidget* over = this;
    // Only a notice moves over a modal window, and only one whose chain of parents reaches this
    // window. Errors, warnings and questions stay over the main window. For example, a notice
    // given while a modal account window is open stands over that window.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && kind == MessageKind::Notice) {
        for (const QWidget* w = modal; w; w = w->parentWidget()) {
            if (w == this) over = modal;
        }
    }
    messages_->Show(over, kind, windowTitle(), text, [this, answered](MessageAnswer answer) {
        --openBoxes_;
        if (answered) answered(answer);
        // A start-up that failed closes the window once its messages have been read.
        if (startUpFailed_ && openBoxes_ == 0) close();
    });
}

void MainWindow::Notice(const QString& text) { Message(MessageKind::Notice, text); }

void MainWindow::ShowError(const std::string& text) { Message(MessageKind::Error, QString::fromStdString(text)); }

void MainWindow::ShowWarning(const std::string& text) { Message(MessageKind::Warning, QString::fromStdString(text)); }

void MainWindow::DeleteTemporaryMusicFile() {
    if (table_) table_->DeleteMusicFile();
}

void MainWindow::OpenDialog(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

bool MainWindow::OpenInBrowser(const QUrl& url) {
    // A browser hook, when set, replaces the desktop's opener.
    if (browser_) return browser_(url);
    return QDesktopServices::openUrl(url);
}

void MainWindow::OpenOtherWindow(const QString& which) {
    if (table_) table_->OpenWindow(which);
}

std::string MainWindow::SiteUrl() const {
    std::string site = records_->settings.AddressEchoUrl;
    // The address-echo URL is cut at its last slash, so a text ending "/dir/page" keeps "/dir".
    // With no slash at all, the whole text is erased and the site is empty.
    site.erase(site.rfind('/') == std::string::npos ? 0 : site.rfind('/'));
    return site;
}

void MainWindow::Attach(SharedTable* table, SessionStarter* starter) {
    table_ = table;
    starter_ = starter;
}

void MainWindow::Detach(SharedTable* table) {
    // Only the attached table may detach. The held and dropped sessions are destroyed before the
    // pointers are cleared.
    if (table_ != table) return;
    session_.reset();
    dropped_.clear();
    starter_ = nullptr;
    table_ = nullptr;
}

SessionServices MainWindow::Services() {
    return {*records_, *web_, *world_, account_, *accountSessions_, *accountWindows_, *this, *this};
}

void MainWindow::Hold(std::unique_ptr<GameSession> session) { session_ = std::move(session); }

void MainWindow::Drop(GameSession& session) {
    if (session_.get() != &session) return;
    // It may be running a signal of its own: it goes once that has returned.
    dropped_.push_back(std::move(session_));
    // The queued clear runs after the current signal returns. Several drops in one turn all sit in
    // dropped_ and go together.
    QTimer::singleShot(0, this, [this] { dropped_.clear(); });
    // A booking that failed has logged the account out.
    if (menuMode_) ShowAccountState();
}

void MainWindow::ShowAccountState() { menu_->DrawAccountIcon(account_.AccountState); }

void MainWindow::ApplyCursors() {
    // Own cursors apply only when the setting asks for them and they have loaded; otherwise each
    // widget gets the standard Qt shape given beside it.
    const bool own = records_->settings.OwnCursors && cursors_.Loaded();
    WaitPointer::UseOwnPointers(own ? &cursors_ : nullptr);
    cursors_.ReleaseAll();
    const auto show = [this, own](QWidget* widget, OwnCursors::Kind kind, Qt::CursorShape standard) {
        if (own) cursors_.Show(widget, kind);
        else widget->setCursor(standard);
    };
    show(this, OwnCursors::Arrow, Qt::ArrowCursor);
    show(intro_, OwnCursors::Arrow, Qt::ArrowCursor);
    show(menu_, OwnCursors::Arrow, Qt::ArrowCursor);
    for (auto* button : menu_->findChildren<CardsButton*>()) show(button, OwnCursors::Hand, Qt::PointingHandCursor);
    // Line edits are searched across the whole window, card buttons only inside the menu view.
    for (auto* edit : findChildren<QLineEdit*>()) show(edit, OwnCursors::Edit, Qt::IBeamCursor);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With WA_OpaquePaintEvent set, the whole rectangle is filled on every paint.
    painter.fillRect(rect(), QColor::fromRgb(kMainWindowColour));
    QueueFirstPaint();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The intro picture covers the whole client area, so its paint is the window's first paint.
    if (watched == intro_ && event->type() == QEvent::Paint) QueueFirstPaint();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::MenuTick() {
    // While the intro shows, each timeout advances its animation by one tick and the menu is left
    // alone. Afterwards a tick refreshes only the menu's clock-driven parts.
    if (splashShown_) {
        ++introTick_;
        if (intro_->HasContent()) intro_->Draw(introTick_);
        return;
    }
    if (menuMode_) RefreshMenu(1);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (splashShown_) {
        DismissSplash();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void MainWindow::DismissSplash() {
    if (!splashShown_ || startUpFailed_) return;
    // The intro goes once the start-up work is done.
    dismissWhenStarted_ = firstPaintPending_;
    if (firstPaintPending_) return;
    menuTimer_->stop();
    splashShown_ = false;
    intro_->hide();
    ApplyWindowSize();
    popups_->IntroDismissed();
    // A radio left playing takes the place of the menu song.
    if (extras_->InternetRadio()->StartAtLeavingIntro()) {
        records_->settings.MusicOn = false;
        // The song is switched off in the settings too, so ReturnToMenu will not restart it later.
        if (table_) table_->SetMusicPlaying(false);
    }
    RefreshMenu(0);
    menuTimer_->start(kMenuTimerInterval);
    menuMode_ = true;
}

void MainWindow::ApplyWindowSize() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1920 by 1080 work area is assumed.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int size = records_->settings.WindowSize;
    // Full screen is the work area with the window manager's frame included; the frame is known
    // once the window has been shown (the intro always shows first).
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    layout_ = LayoutForWindowSize(size, work.width(), work.height(),
                                  {margins.left(), margins.top(), margins.right(), margins.bottom()});
    setFixedSize(layout_.TableW, layout_.TableH);
    // Full screen always moves to the work area's corner. Other sizes are centred only when the
    // size differs from the last placement, so a menu rebuild leaves a moved window where it is.
    // Example: a 1920-wide work area at x 0 and a 1000-wide frame give x = 460.
    if (size == kFullScreenSize) {
        move(work.topLeft());
    } else if (placedSize_ != size) {
        move(work.left() + RoundEven((work.width() - frameGeometry().width()) / 2.0),
             work.top() + RoundEven((work.height() - frameGeometry().height()) / 2.0));
    }
    placedSize_ = size;
    background_ = LoadWindowBackground(*records_, layout_);
    menu_->setGeometry(0, 0, layout_.TableW, layout_.TableH);
    tableArea_->setGeometry(0, 0, layout_.TableW, layout_.TableH);
    QPalette palette = tableArea_->palette();
    palette.setColor(QPalette::Window, WindowColour(records_->settings));
    // The settings' colour is the fallback, and a loaded background picture replaces it as the
    // brush.
    if (!background_.isNull()) palette.setBrush(QPalette::Window, QBrush(background_));
    tableArea_->setPalette(palette);
}

void MainWindow::RefreshMenu(int mode) {
    // Mode 1 is the timer's light refresh; any other mode rebuilds the whole menu.
    if (mode == 1) {
        menu_->Refresh(QDateTime::currentDateTime());
        return;
    }
    const Settings& settings = records_->settings;
    ApplyWindowSize();
    menuTimer_->setInterval(kMenuTimerInterval);
    popups_->SessionItemsEnabled(false);
    intro_->hide();
    tableArea_->hide();

    MenuSetup setup;
    setup.layout = layout_;
    setup.calendarShown = extras_->ShowCalendar(layout_, words_.Language());
    setup.mainMenuDesign = settings.MainMenuDesign;
    setup.newButtons = settings.NewButtons;
    setup.gifAnimationOn = settings.GifAnimationOn;
    setup.background = background_;
    setup.windowColour = WindowColour(settings);
    setup.buttonFont = PixelFont(QString::fromStdString(settings.FontLargeName),
                                 MenuButtonFontHeight(layout_, settings.FontLargeScale));
    setup.clubFont = ClubFont(settings, ClubRowFont(layout_, settings.FontSpecial1Scale, settings.FontSpecial2Scale));
    const int language = words_.Language();
    setup.caption = RecolourCaption(Picture(LanguagePictureName("Cap", language)), settings.CaptionStyle);
    // The club title's picture name depends on the NetworkGame setting and the language.
    setup.clubTitle = RecolourCaption(Picture(LanguagePictureName(settings.NetworkGame ? "Net__" : "Elite", language)),
                                      settings.CaptionStyle);
    setup.title = Picture(QStringLiteral("GTitle"));
    setup.accountState = account_.AccountState;
    menu_->Build(setup, BuildMenuTexts(*records_, account_));
    menu_->show();
    extras_->MenuBuilt(layout_, *menu_, settings, setup.calendarShown);
    ApplyCursors();
    menuMode_ = true;
}

void MainWindow::ApplyLanguage() {
    setWindowTitle(ProductNameText(words_));
    // Every box of the game, the secondary windows' too, answers in the interface's language.
    messages_->SetAnswerTexts(WordText("Yes"), WordText("No#button"));
    if (extras_) extras_->SetLanguage(words_.Language());
    popups_->ApplyTexts();
    // The menu is rebuilt at once only in menu mode; otherwise the next return to the menu applies
    // the language.
    if (menuMode_) RefreshMenu(0);
}

void MainWindow::StartSession() {
    menuMode_ = false;
    extras_->GameStarted();
    menu_->hide();
    tableArea_->show();
    popups_->SessionItemsEnabled(true);
    // With no held session the name may change; otherwise the session decides.
    popups_->NameChangeEnabled(!session_ || session_->NameMayChange());
    menuTimer_->stop();
    // Start receives the layout from the last menu build.
    if (session_) session_->Start(layout_);
}

void MainWindow::ExitToMenu() {
    PlayEffect("WOpenFo");
    if (!SessionRunning()) return;
    Message(MessageKind::Confirmation, WordText("You want to leave in the main menu?") + "\n" + LeaveLosses(),
            [this](MessageAnswer answer) {
                // The hand may have ended the session while the question was open.
                if (answer == MessageAnswer::Yes && SessionRunning()) LeaveSessionForMenu();
            });
}

QString MainWindow::LeaveLosses() const {
    return LeaveSessionLosses(words_, records_->club.player, account_.AccountState == kRatedGameChosen);
}

// Order matters: the records take the loss first, the account state falls back to logged in, the
// session is abandoned, and then the menu returns.
void MainWindow::LeaveSessionForMenu() {
    // A club member who leaves a session loses his place in the club.
    AbandonSession(*records_);
    // The booking of an abandoned account session stays on the service as it was made.
    if (account_.AccountState == kRatedGameChosen) account_.AccountState = kLoggedIn;
    if (session_) session_->Abandon();
    ReturnToMenu();
}

void MainWindow::SessionFinished() {
    // Ignored when no session runs, as after a leave already handled.
    if (!SessionRunning()) return;
    if (account_.AccountState == kRatedGameChosen) account_.AccountState = kLoggedIn;
    ReturnToMenu();
}

void MainWindow::ReturnToMenu() {
    tableArea_->hide();
    menuMode_ = true;
    RefreshMenu(0);
    menuTimer_->start(kMenuTimerInterval);
    // The menu song resumes only while the settings still have it on.
    if (records_->settings.MusicOn && table_) table_->SetMusicPlaying(true);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // No popup menu over the intro.
    if (splashShown_) return;
    popups_->Open(event->pos(), event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) { OnCloseRequest(event); }

void MainWindow::OnCloseRequest(QCloseEvent* event) {
    const bool session = SessionRunning();
    if (session && !closeConfirmed_) {
        PlayEffect("WOpenFo");
        // The question is asked without a nested event loop: the close goes ahead on "Yes", at once
        // when the answer comes back at once, else when the person answers.
        closeAnswerNow_.reset();
        // askingToClose_ is set only while Message runs. An answer given inside it is stored in
        // closeAnswerNow_ and judged just below. A later "Yes" sets closeConfirmed_ and calls
        // close again, which then skips the question.
        askingToClose_ = true;
        Message(MessageKind::Confirmation,
                WordText("You want to leave from game?") + "\n" + LeaveLosses(),
                [this](MessageAnswer answer) {
                    if (askingToClose_) {
                        closeAnswerNow_ = answer;
                    } else if (answer == MessageAnswer::Yes) {
                        closeConfirmed_ = true;
                        close();
                    }
                });
        askingToClose_ = false;
        // No answer yet, or "No": the close is refused for now.
        if (closeAnswerNow_ != MessageAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    // Reset, so a close during a later session asks again.
    closeConfirmed_ = false;
    menuTimer_->stop();
    // A running session is abandoned and the song stopped before the extras close and the records
    // are written.
    if (session && session_) session_->Abandon();
    if (table_) table_->SetMusicPlaying(false);
    extras_->Close();
    records_->Save();
    if (session) AbandonSession(*records_);
    event->accept();
}

}  // namespace kavra
