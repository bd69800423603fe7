#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "app/account_service.h"
#include "app/lan_play.h"
#include "app/menu_board.h"
#include "app/texts.h"
#include "records/stale_temporary_files.h"
#include "records/text_lines.h"
#include "ui/extras/calendar_panel.h"
#include "ui/extras/mp3_player.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"
#include "ui/jobs/wait_pointer.h"
#include "ui/media/qt_audio_streams.h"
#include "ui/render/club_list.h"
#include "ui/render/fonts.h"
#include "ui/render/intro_screen.h"
#include "ui/render/menu_displays.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"
#include "ui/table/table_geometry.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/form_account.h"
#include "ui/windows/form_history.h"
#include "ui/windows/form_password.h"
#include "ui/windows/form_profile.h"
#include "ui/windows/form_radio.h"
#include "ui/windows/form_stat.h"
#include "ui/windows/help_window.h"

namespace kavra {

MainWindow::MainWindow(const QString& appFolder, MessageBoxes* messages, QWidget* parent)
    : QWidget(parent), appFolder_(appFolder), messages_(messages) {
    if (!messages_) {
        ownMessages_ = std::make_unique<QtMessageBoxes>();
        messages_ = ownMessages_.get();
    }
    OnMainWindowCreate();
}

MainWindow::~MainWindow() { OnMainWindowDestroy(); }

QString MainWindow::Text(std::string_view key) const { return kavra::WordText(words_, key); }

void MainWindow::Effect(const char* name) {
    if (session_) session_->PlayEffect(QString::fromLatin1(name));
}

void MainWindow::Message(MessageKind kind, const QString& text, MessageAnswered answered) {
    ++openBoxes_;
    messages_->Show(this, kind, windowTitle(), text, [this, answered](MessageAnswer answer) {
        --openBoxes_;
        if (answered) answered(answer);
        // A start-up that failed closes the window once its messages have been read.
        if (startUpFailed_ && openBoxes_ == 0) close();
    });
}

void MainWindow::ShowError(const std::string& text) { Message(MessageKind::Error, QString::fromStdString(text)); }

void MainWindow::ShowWarning(const std::string& text) { Message(MessageKind::Warning, QString::fromStdString(text)); }

void MainWindow::DeleteTemporaryMusicFile() {
    if (session_) session_->DeleteMusicFile();
}

void MainWindow::OnMainWindowCreate() {
    // 1. Files and constants: everything lives in the folder of the executable.
    records_ = std::make_unique<RecordsContext>(QDir(appFolder_).absolutePath().toStdString(), files_,
                                                static_cast<RecordsUi&>(*this), words_, clock_);
    web_ = std::make_unique<WebServices>(*records_);
    world_ = std::make_unique<WorldWindows>(
        *records_, *messages_, [this] { return AuxWindowLook(); },
        [this](const QString& name) { Effect(name.toLatin1().constData()); });
    AccountSessions::Hooks accountHooks;
    accountHooks.accountUrl = [this] { return web_->AccountUrl(); };
    accountHooks.worldUrl = [this] { return records_->settings.WorldTopTenUrl; };
    accountHooks.playEffect = [this](const QString& name) { Effect(name.toLatin1().constData()); };
    accountHooks.message = [this](MessageKind kind, const QString& text, MessageAnswered answered) {
        Message(kind, text, std::move(answered));
    };
    accountHooks.word = [this](const char* key) { return Text(key); };
    accountSessions_ = std::make_unique<AccountSessions>(account_, std::move(accountHooks), this);
    world_->SetAccountIdentity([this] {
        return WorldWindows::AccountIdentity{account_.AccountState != kNotLoggedIn ? account_.user.Nick : std::string(),
                                             account_.user.City};
    });
    // Leftovers of rewrites cut short by a kill or a crash.
    RemoveStaleTemporaryFiles(*records_, QDateTime::currentSecsSinceEpoch());
    // 2. Caption in the current language.
    setWindowTitle(ProductNameText(words_));
    // 3. The temporary folder (the music file is copied there).
    tempFolder_ = QDir::tempPath();
    // 4. Position, size and run-time flags; the table controls stay hidden.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    move(0, 0);
    setFixedSize(kDesignWidth, kDesignHeight);
    firstPaintPending_ = true;
    splashShown_ = true;
    menuMode_ = false;
    layout_ = LayoutForWindowSize(kSmallWindowSize, 0, 0);

    Image1 = new IntroView(this);
    Image1->move(0, 0);
    Image1->installEventFilter(this);
    connect(Image1, &IntroView::Clicked, this, [this] {
        if (splashShown_) DismissSplash();
    });
    menu_ = new MainMenuView(this);
    menu_->hide();
    connect(menu_, &MainMenuView::MemberClicked, this, &MainWindow::ChoosePlayer);
    connect(menu_, &MainMenuView::MenuButtonClicked, this, &MainWindow::MenuButtonClicked);
    connect(menu_, &MainMenuView::SideIconClicked, this, &MainWindow::SideIconClicked);
    // The board's values come from the services in the background; a failure shows "NO CONNECT".
    new MenuBoard(*menu_, *web_, [this] { return account_.user.Nick; });
    connect(menu_, &MainMenuView::CaptionClicked, this, [this] {
        Settings& settings = records_->settings;
        settings.CaptionStyle = settings.CaptionStyle >= 7 ? 1 : settings.CaptionStyle + 1;
        RefreshMenu(0);
    });
    calendar_ = std::make_unique<CalendarPanel>(menu_, appFolder_, [] { return QDateTime::currentDateTime(); });
    streams_ = new QtAudioStreams(this);
    mp3_ = new Mp3Player(menu_, *streams_);
    connect(mp3_, &Mp3Player::PlayingChanged, this, [this](bool playing) {
        if (session_) session_->HoldMusic(playing);
    });
    radio_ = std::make_unique<Radio>(appFolder_, *streams_);
    radioIcon_ = new RadioIcon(*radio_, menu_);
    connect(radioIcon_, &RadioIcon::Unavailable, this, &MainWindow::RadioUnavailable);
    connect(radioIcon_, &RadioIcon::WindowWanted, this, &MainWindow::ShowRadio);
    CreateNewsChat();
    table_ = new QWidget(this);
    table_->hide();
    table_->setAutoFillBackground(true);

    // 5. Items that need a session or the dismissed intro start disabled.
    CreatePopupMenu();
    CreateSecondPopupMenu();
    Quit->setEnabled(false);
    GenCount->setEnabled(false);
    ChangeNameItem->setEnabled(false);
    MRadio->setEnabled(false);
    MChat->setEnabled(false);

    // 6. Pointers and the menu pictures.
    LoadCursors();
    setFocusPolicy(Qt::StrongFocus);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kMenuTimerInterval);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer1->start();
}

void MainWindow::CreatePopupMenu() {
    popup_ = new QMenu(this);
    GenCount = popup_->addAction(QString());
    Quit = popup_->addAction(QString());
    ChangeNameItem = popup_->addAction(QString());
    popup_->addSeparator();
    MSpeed = popup_->addAction(QString());
    MRadio = popup_->addAction(QString());
    MChat = popup_->addAction(QString());
    popup_->addSeparator();
    Help = popup_->addAction(QString());
    About = popup_->addAction(QString());
    connect(GenCount, &QAction::triggered, this, &MainWindow::ShowGeneralScore);
    connect(Quit, &QAction::triggered, this, &MainWindow::ExitToMenu);
    connect(ChangeNameItem, &QAction::triggered, this, &MainWindow::ChangeName);
    connect(Help, &QAction::triggered, this, &MainWindow::HelpClicked);
    const auto other = [this](const char* which) {
        return [this, which] { OpenOtherWindow(QString::fromLatin1(which)); };
    };
    connect(MSpeed, &QAction::triggered, this, other("Speed"));
    connect(About, &QAction::triggered, this, other("About"));
    connect(MRadio, &QAction::triggered, this, &MainWindow::ShowRadio);
    connect(MChat, &QAction::triggered, this, [this] { newsChat_->OpenChat(); });
}

void MainWindow::CreateSecondPopupMenu() {
    popup2_ = new QMenu(this);
    MConv = popup2_->addAction(QString());
    Book = popup2_->addAction(QString());
    // The convention belongs to a game being played: a session enables it and the menu disables it.
    MConv->setEnabled(false);
    connect(MConv, &QAction::triggered, this, &MainWindow::ShowConvention);
    connect(Book, &QAction::triggered, this, &MainWindow::ShowComment);
}

void MainWindow::ApplySecondPopupTexts() {
    MConv->setText(Text("Convention"));
    Book->setText(Text("Comment"));
}

bool MainWindow::SecondPopupAt(const QPoint& point) const {
    if (menuMode_) {
        const PixelRect& caption = menu_->Geometry().Caption;
        return QRect(caption.left, caption.top, caption.width, caption.height).contains(menu_->mapFrom(this, point));
    }
    if (!SessionRunning()) return false;
    const PixelRect panel = TableGeometryFor(layout_, false, false).infoPanel;
    return QRect(panel.left, panel.top, panel.width, panel.height).contains(table_->mapFrom(this, point));
}

void MainWindow::ShowConvention() {
    Effect("WOpenFo");
    Message(MessageKind::Information,
            Text("Kavra is free software: you may play, share, study and change it under the GNU General "
                 "Public License, version 3 or later. It comes with no warranty."));
}

void MainWindow::ShowComment() {
    Effect("WOpenFo");
    Message(MessageKind::Information,
            Text("The guest book is not open yet. Thank you for wanting to leave a comment!"));
}

void MainWindow::SideIconNotice(SideIcon which) {
    QString notice;
    switch (which) {
        case SideIcon::MoreGames:
            notice = Text("There are no other games of ours yet: Kavra is the first. Thank you for playing it!");
            break;
        case SideIcon::Support:
            notice = Text(
                "Thank you for wanting to help! Kavra is free software: the best support is to play it, "
                "tell your friends about it and report the faults you find.");
            break;
        case SideIcon::Download:
            notice = Text("Kavra for phones and tablets is not made yet. This version runs on your computer.");
            break;
        default:
            return;
    }
    Effect("WOpenFo");
    Message(MessageKind::Information, notice);
}

bool MainWindow::OpenInBrowser(const QUrl& url) {
    if (browser_) return browser_(url);
    return QDesktopServices::openUrl(url);
}

void MainWindow::LoadCursors() { cursors_.Load(); }

void MainWindow::ApplyCursors() {
    const bool own = records_->settings.OwnCursors && cursors_.Loaded();
    WaitPointer::UseOwnPointers(own ? &cursors_ : nullptr);
    cursors_.ReleaseAll();
    const auto show = [this, own](QWidget* widget, OwnCursors::Kind kind, Qt::CursorShape standard) {
        if (own) cursors_.Show(widget, kind);
        else widget->setCursor(standard);
    };
    show(this, OwnCursors::Arrow, Qt::ArrowCursor);
    show(Image1, OwnCursors::Arrow, Qt::ArrowCursor);
    show(menu_, OwnCursors::Arrow, Qt::ArrowCursor);
    for (auto* button : menu_->findChildren<TZuZCardsButton*>()) show(button, OwnCursors::Hand, Qt::PointingHandCursor);
    for (auto* edit : findChildren<QLineEdit*>()) show(edit, OwnCursors::Edit, Qt::IBeamCursor);
}

QColor MainWindow::WindowColour() const {
    static const QColor byVariant[] = {QColor(0, 128, 0),   QColor(128, 0, 0), QColor(128, 64, 0), QColor(128, 128, 0),
                                       QColor(0, 128, 128), QColor(0, 0, 128), QColor(128, 0, 128)};
    const Settings& settings = records_->settings;
    QColor colour = byVariant[std::clamp(settings.BackgroundVariant, 0, 6)];
    if (settings.Background == 0) colour = QColor(0, 128, 0);
    if (settings.MainMenuDesign == 1) colour = QColor(120, 0, 200);
    return colour;
}

void MainWindow::LoadBackground() {
    Settings& settings = records_->settings;
    // The purple design's background lives in the graphics library; without it both designs fall
    // back to the classic one.
    if (settings.MainMenuDesign == 1 || settings.TableDesign == 1) {
        const GraphicsLibraryPass library(appFolder_);
        const QImage purple = library.Picture(QString::fromLatin1(kPurpleBackground.data(), kPurpleBackground.size()));
        if (purple.isNull()) {
            const std::string missing = words_.Word("Can`t find the file") + std::string(" ZuZCGraph1.dll");
            settings.MainMenuDesign = 0;
            settings.TableDesign = 0;
            settings.AuxWindowsDesign4 = false;
            ShowError(missing);
        } else if (settings.MainMenuDesign == 1) {
            background_ =
                purple.scaled(layout_.TableW, layout_.TableH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return;
        }
    }
    if (settings.Background == 0) {
        background_ = QImage();
        return;
    }
    // Only the built-in green baize is part of the program; the others need "ZuZBackG03.dll".
    if (settings.Background != 2 || settings.BackgroundVariant != 0) {
        settings.Background = 2;
        settings.BackgroundVariant = 0;
        ShowError(words_.Word("Can`t find the file") + std::string(" ZuZBackG03.dll"));
    }
    if (layout_.WindowSize == kSmallWindowSize) {
        background_ = Picture(QStringLiteral("FonG"));
    } else {
        const QImage large = Picture(QStringLiteral("FonGB"));
        const QImage source = large.isNull() ? Picture(QStringLiteral("FonG")) : large;
        background_ = source.isNull() ? QImage()
                                      : source.scaled(layout_.TableW, layout_.TableH, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
    }
}

AuxLook MainWindow::AuxWindowLook() {
    return AuxLookOf(records_->settings, appFolder_, [this](const QString& file) {
        ShowError(words_.Word("Can`t find the file") + " " + file.toStdString());
    });
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kMainWindowColour));
    QueueFirstPaint();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The intro picture covers the whole client area, so its paint is the window's first paint.
    if (watched == Image1 && event->type() == QEvent::Paint) QueueFirstPaint();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::QueueFirstPaint() {
    // The start-up work may show message boxes and close the window, so it runs right after the
    // paint rather than inside it.
    if (firstPaintPending_ && !firstPaintQueued_) {
        firstPaintQueued_ = true;
        QTimer::singleShot(0, this, &MainWindow::OnFirstPaint);
    }
}

void MainWindow::Timer1Timer() {
    if (splashShown_) {
        ++introTick_;
        if (Image1->HasContent()) Image1->Draw(introTick_);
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
    Timer1->stop();
    splashShown_ = false;
    Image1->hide();
    ApplyWindowSize();
    MRadio->setEnabled(true);
    // A radio left playing takes the place of the menu song.
    if (radio_->StartAtLeavingIntro()) {
        records_->settings.MusicOn = false;
        if (session_) session_->SetMusicPlaying(false);
    }
    MChat->setEnabled(true);
    RefreshMenu(0);
    Timer1->start(kMenuTimerInterval);
    menuMode_ = true;
}

void MainWindow::ApplyWindowSize() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int size = records_->settings.WindowSize;
    // Full screen is the work area with the window manager's frame included; the frame is known
    // once the window has been shown (the intro always shows first).
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    layout_ = LayoutForWindowSize(size, work.width(), work.height(),
                                  {margins.left(), margins.top(), margins.right(), margins.bottom()});
    setFixedSize(layout_.TableW, layout_.TableH);
    if (size == kFullScreenSize) {
        move(work.topLeft());
    } else {
        move(work.left() + RoundEven((work.width() - frameGeometry().width()) / 2.0),
             work.top() + RoundEven((work.height() - frameGeometry().height()) / 2.0));
    }
    LoadBackground();
    menu_->setGeometry(0, 0, layout_.TableW, layout_.TableH);
    table_->setGeometry(0, 0, layout_.TableW, layout_.TableH);
    QPalette palette = table_->palette();
    palette.setColor(QPalette::Window, WindowColour());
    if (!background_.isNull()) palette.setBrush(QPalette::Window, QBrush(background_));
    table_->setPalette(palette);
}

QFont MainWindow::ClubFont(const ClubFontChoice& choice) const {
    const Settings& settings = records_->settings;
    const QString face =
        QString::fromStdString(choice.useSpecial1 ? settings.FontSpecial1Name : settings.FontSpecial2Name);
    int pixels = choice.height;
    // Fixedsys is a bitmap face with one size, an 8 x 15 cell, whatever height is asked for; its
    // substitute is drawn at the size that gives the same cell.
    if (face.compare(QStringLiteral("Fixedsys"), Qt::CaseInsensitive) == 0) {
        pixels = RoundEven(kFixedsysCellPixels * choice.height / 11.0);
    }
    QFont font = PixelFont(face, pixels, choice.bold);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

MenuTexts MainWindow::BuildMenuTexts() {
    const Settings& settings = records_->settings;
    MenuTexts texts;
    texts.newPlayer = Text("New Player");
    texts.topTen = Text("Top Ten");
    texts.options = Text("Options");
    texts.history = Text("History");
    texts.mode = Text("Mode");
    texts.exit = Text("Exit");
    texts.header = ClubHeadingText(words_, settings.ClubViewMode);
    const ClubListing club = ReadClubListing(*records_);
    const ClubFontChoice smallChoice = ClubRowFont(LayoutForWindowSize(kSmallWindowSize, 0, 0),
                                                   settings.FontSpecial1Scale, settings.FontSpecial2Scale);
    const QFont measureFont = ClubFont(smallChoice);
    const QFontMetrics metrics(measureFont);
    for (int i = 0; i < kClubRows; ++i) {
        const MemberPlace& place = club.members[static_cast<std::size_t>(i)];
        texts.rows[i] = ShortenClubRow(ClubRowText(place, settings.ClubViewMode),
                                       [&](const QString& text) { return metrics.horizontalAdvance(text); });
        texts.rowActive[i] = place.buttonActive;
    }
    for (int i = 0; i < kMedalPanels; ++i) texts.medalRows[i] = TopTenRowText(club.topTen[static_cast<std::size_t>(i)]);
    texts.iconHints = {Text("Help"),        QString(),
                       Text("Our games"),   Text("Support us"),
                       Text("Download"),    Text("World Top Ten"),
                       Text("WORLD STATS"), Text("World Online Tournament")};
    texts.accountHints = {Text("You are not logged in to your account!"), Text("You are logged in to your account!"),
                          Text("There is a game on the rating!")};
    for (int page = 1; page <= 7; ++page) {
        texts.boardHints[page - 1] = Text(BoardPageFor(page).hintWord.toStdString());
    }
    return texts;
}

void MainWindow::RefreshMenu(int mode) {
    if (mode == 1) {
        menu_->Refresh(QDateTime::currentDateTime());
        return;
    }
    const Settings& settings = records_->settings;
    ApplyWindowSize();
    Timer1->setInterval(kMenuTimerInterval);
    GenCount->setEnabled(false);
    Quit->setEnabled(false);
    ChangeNameItem->setEnabled(false);
    MConv->setEnabled(false);
    Image1->hide();
    table_->hide();

    MenuSetup setup;
    setup.layout = layout_;
    setup.calendarShown = calendar_->Show(layout_, words_.Language());
    setup.mainMenuDesign = settings.MainMenuDesign;
    setup.newButtons = settings.NewButtons;
    setup.gifAnimationOn = settings.GifAnimationOn;
    setup.background = background_;
    setup.windowColour = WindowColour();
    setup.buttonFont = PixelFont(QString::fromStdString(settings.FontLargeName),
                                 MenuButtonFontHeight(layout_, settings.FontLargeScale));
    const ClubFontChoice club = ClubRowFont(layout_, settings.FontSpecial1Scale, settings.FontSpecial2Scale);
    setup.clubFont = ClubFont(club);
    const int language = words_.Language();
    setup.caption = RecolourCaption(Picture(LanguagePictureName("Cap", language)), settings.CaptionStyle);
    setup.clubTitle = RecolourCaption(Picture(LanguagePictureName(settings.NetworkGame ? "Net__" : "Elite", language)),
                                      settings.CaptionStyle);
    setup.title = Picture(QStringLiteral("GTitle"));
    setup.accountState = account_.AccountState;
    menu_->Build(setup, BuildMenuTexts());
    const MenuGeometry& geometry = menu_->Geometry();
    const QRect radioPlace = RadioIcon::Placement(geometry.AnimationLeft.right(), geometry.NewPlayer.left,
                                                  geometry.Rows[kClubRows - 1].bottom(), layout_.TableH);
    radioIcon_->SetHintWord(Text("ZuZ Internet-Radio"));
    radioIcon_->Show(layout_.ScaleK, radioPlace, menu_->Canvas().copy(radioPlace));
    menu_->show();
    mp3_->SetVolumeFont(PixelFont(QString::fromStdString(settings.FontLargeName), 14));
    mp3_->ShowOnMenu(layout_);
    newsChat_->MenuBuilt(layout_, menu_->Geometry());
    newsChat_->SetPolling(setup.calendarShown);
    ApplyCursors();
    menuMode_ = true;
}

void MainWindow::ApplyLanguage() {
    setWindowTitle(ProductNameText(words_));
    if (calendar_) calendar_->SetLanguage(words_.Language());
    GenCount->setText(Text("General score"));
    Quit->setText(Text("Exit to menu"));
    ChangeNameItem->setText(Text("To change a name"));
    MSpeed->setText(Text("Speed"));
    Help->setText(Text("Help"));
    About->setText(Text("About"));
    MRadio->setText(Text("Radio"));
    MChat->setText(Text("Chat"));
    ApplySecondPopupTexts();
    if (menuMode_) RefreshMenu(0);
}

void MainWindow::MenuButtonClicked(MenuButton which) {
    switch (which) {
        case MenuButton::NewPlayer:
            ChoosePlayer(kNewPlayerSlot);
            break;
        case MenuButton::TopTen:
            Effect("WOpenFo");
            OpenDialog(new TFormTopTen(*records_, AuxWindowLook(), this));
            break;
        case MenuButton::History:
            Effect("WOpenFo");
            OpenDialog(new TFHistory(*records_, historySelection_, AuxWindowLook(), this));
            break;
        case MenuButton::Mode: {
            Effect("WOpenFo");
            Settings& settings = records_->settings;
            settings.ClubViewMode = settings.ClubViewMode == 2 ? 1 : 2;
            menu_->ApplyTexts(BuildMenuTexts());
            break;
        }
        case MenuButton::Options:
            Effect("WOpenFo");
            ShowOptions();
            break;
        case MenuButton::Exit:
            close();
            break;
    }
}

void MainWindow::SideIconClicked(SideIcon which) {
    if (which == SideIcon::Help) {
        HelpClicked();
        return;
    }
    if (which == SideIcon::Statistics) {
        ShowStatistics();
        return;
    }
    if (which == SideIcon::Account) {
        ShowAccount(false);
        return;
    }
    if (which == SideIcon::WorldTopTen) {
        world_->OpenFromMenu(this);
        return;
    }
    if (which == SideIcon::Tournament) {
        OpenTournament();
        return;
    }
    SideIconNotice(which);
}

void MainWindow::ShowStatistics() {
    Effect("WOpenFo");
    StatisticsService service;
    service.read = [this] { return web_->StatisticsJob(); };
    service.like = [this](const std::string& nick) { return web_->LikeJob(nick); };
    service.saveSettings = [this] { records_->Save(); };
    OpenDialog(new TFStat(words_, records_->settings, std::move(service), kGameNumber, AuxWindowLook(), this));
}

void MainWindow::ShowAccount(bool fromGameStart, std::function<void()> closed) {
    Effect("WOpenFo");
    const auto requests = std::make_shared<AccountService>(*records_);
    AccountWindowSetup setup;
    setup.requests = requests;
    setup.files = &files_;
    setup.userFilePath = UserFilePath(records_->AppFolder());
    setup.today = [] { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); };
    setup.message = [this](MessageKind kind, const QString& text, MessageAnswered answered) {
        Message(kind, text, std::move(answered));
    };
    setup.openUrl = [this](const QString& url) { OpenInBrowser(QUrl(url)); };
    setup.sessionRunning = SessionRunning();
    setup.editProfile = [this, requests](std::function<void()> closed) {
        ProfileWindowSetup profile;
        profile.requests = requests;
        profile.message = [this](MessageKind kind, const QString& text, MessageAnswered answered) {
            Message(kind, text, std::move(answered));
        };
        auto* editor = new TFAcc2(words_, account_, std::move(profile), AuxWindowLook(), this);
        connect(editor, &QDialog::finished, this, [closed = std::move(closed)] {
            if (closed) closed();
        });
        OpenDialog(editor);
    };
    auto* window = new TFAcc1(words_, account_, std::move(setup), fromGameStart, AuxWindowLook(), this);
    connect(window, &QDialog::finished, this, [this, closed = std::move(closed)] {
        // The lamp follows the state the window left.
        if (menuMode_) menu_->DrawAccountIcon(account_.AccountState);
        if (closed) closed();
    });
    OpenDialog(window);
}

void MainWindow::OpenTournament() {
    if (!menuMode_) return;
    Effect("WOpenFo");
    if (account_.AccountState < kLoggedIn) {
        Message(MessageKind::Information, Text("Log in to your account!"));
        return;
    }
    if (session_) session_->OpenLobby();
}

void MainWindow::Notice(const QString& text) { Message(MessageKind::Information, text); }

void MainWindow::HelpClicked() {
    Effect("WOpenFo");
    // The compiled help file wins when an installation supplies one; otherwise our own manual.
    if (!QFileInfo::exists(QDir(appFolder_).filePath(QString::fromLatin1(kHelpFileName)))) {
        OpenDialog(new THelpWindow(words_, AuxWindowLook(), this));
        return;
    }
    if (words_.Language() == 0) {
        Message(MessageKind::Information,
                Text("Excuse!\n\rThe file of the help is not translated to the English language."),
                [this](MessageAnswer) { OpenHelpFile(); });
        return;
    }
    OpenHelpFile();
}

void MainWindow::OpenHelpFile() {
    const QString helpPath = QDir(appFolder_).filePath(QString::fromLatin1(kHelpFileName));
    if (!QFileInfo::exists(helpPath) || !OpenInBrowser(QUrl::fromLocalFile(helpPath))) {
        Message(MessageKind::Information, Text("Can`t find the file") + " " + QString::fromLatin1(kHelpFileName));
    }
}

void MainWindow::ChoosePlayer(int slot) {
    if (!menuMode_) return;
    if (slot >= 1 && slot <= kClubMembers && !IsMemberButtonActive(ReadMemberLine(*records_, slot))) return;
    const auto nameWindow = [this, slot] {
        ShowNameWindow(
            *records_, slot, AuxWindowLook(), this,
            [this] {
                if (menuMode_) StartSession();
            },
            LanNameWindowHooks());
    };
    if (account_.AccountState < kLoggedIn) {
        nameWindow();
        return;
    }
    // A logged-in player may choose a rated account game before the table opens.
    ShowAccount(true, [this, nameWindow] {
        if (!menuMode_) return;
        if (account_.AccountState == kRatedGameChosen) {
            StartAccountSession();
        } else {
            nameWindow();
        }
    });
}

void MainWindow::StartAccountSession() {
    accountSessions_->Start([this](bool started) {
        if (!started) {
            if (menuMode_) menu_->DrawAccountIcon(account_.AccountState);
            return;
        }
        // The account plays in its own slot, carrying its hand count, cycle score and rating.
        const web::TZuZGame& record = accountSessions_->AtStart();
        CurrentPlayer player;
        player.Name = account_.user.Nick;
        player.Slot = kAccountGameSlot;
        player.DealsAtStart = std::to_string(record.Kon);
        player.PointsAtStart = std::to_string(record.Score);
        player.RatingAtStart = record.Rating;
        records_->club.player = player;
        if (menuMode_) StartSession();
    });
}

void MainWindow::StartSession() {
    menuMode_ = false;
    calendar_->Hide();
    mp3_->HideFromMenu();
    newsChat_->GameStarted();
    menu_->hide();
    table_->show();
    GenCount->setEnabled(true);
    Quit->setEnabled(true);
    MConv->setEnabled(true);
    ChangeNameItem->setEnabled(records_->club.player.Slot != kAccountGameSlot &&
                               records_->club.player.Slot != kOnlineServerSlot);
    // LAN play: the name on the wire was fixed when the player joined.
    if (session_ && session_->Lan() && session_->Lan()->Active()) ChangeNameItem->setEnabled(false);
    Timer1->stop();
    if (session_) session_->Start(layout_);
}

void MainWindow::ExitToMenu() {
    Effect("WOpenFo");
    if (!SessionRunning()) return;
    Message(MessageKind::Confirmation,
            Text("You want to leave in the main menu?") + "\n" + Text("All datas for want of it will be lost!"),
            [this](MessageAnswer answer) {
                // The hand may have ended the session while the question was open.
                if (answer == MessageAnswer::Yes && SessionRunning()) LeaveSessionForMenu();
            });
}

void MainWindow::LeaveSessionForMenu() {
    if (records_->club.player.Slot != kOnlineServerSlot) AbandonSession(*records_);
    // The booking of an abandoned account session stays on the service as it was made.
    if (account_.AccountState == kRatedGameChosen) account_.AccountState = kLoggedIn;
    if (session_) session_->Abandon();
    table_->hide();
    menuMode_ = true;
    RefreshMenu(0);
    Timer1->start(kMenuTimerInterval);
    if (records_->settings.MusicOn && session_) session_->SetMusicPlaying(true);
}

void MainWindow::SessionFinished() {
    if (!SessionRunning()) return;
    if (account_.AccountState == kRatedGameChosen) account_.AccountState = kLoggedIn;
    table_->hide();
    menuMode_ = true;
    RefreshMenu(0);
    Timer1->start(kMenuTimerInterval);
    if (records_->settings.MusicOn && session_) session_->SetMusicPlaying(true);
}

void MainWindow::ShowGeneralScore() {
    if (!SessionRunning()) return;
    const CurrentPlayer& player = records_->club.player;
    long long dealsAtStart = 0;
    ParseDecimal(player.DealsAtStart, dealsAtStart, true);
    long long points = 0;
    ParseDecimal(player.PointsAtStart, points, true);
    // Before the table reports, the session counts as no deals and no chips.
    const auto [careerDeals, chips] =
        session_ ? session_->Progress() : std::pair<long long, long long>(dealsAtStart, 0);
    const double rating =
        careerDeals > 0 ? UpdateRating(careerDeals, chips, player.RatingAtStart, dealsAtStart) : player.RatingAtStart;
    TCount count;
    count.Count_KonAll = QString::number(careerDeals);
    count.Count_KonCur = QString::number(DealInCycle(careerDeals));
    count.Count_ScoBeg = QString::number(points);
    count.Count_ScoCur = QString::number(chips);
    count.Count_ScoAll = QString::number(points + chips);
    count.Count_ReiBeg = QString::fromStdString(FormatTwoDecimals(player.RatingAtStart, 6));
    count.Count_ReiCur = QString::fromStdString(FormatTwoDecimals(rating, 6));
    OpenDialog(new TFormCount(words_, QString::fromStdString(player.Name), count, AuxWindowLook(), this));
}

void MainWindow::ChangeName() {
    if (!SessionRunning()) return;
    CurrentPlayer& player = records_->club.player;
    const std::string dealsAtStart = player.DealsAtStart;
    const int slot = player.Slot;
    auto* window = new TFormPassword(*records_, kNewPlayerSlot, AuxWindowLook(), this, true);
    connect(window, &QDialog::accepted, this, [this, dealsAtStart, slot] {
        if (SessionRunning()) NameChanged(dealsAtStart, slot);
    });
    OpenDialog(window);
}

void MainWindow::NameChanged(const std::string& dealsAtStart, int slot) {
    CurrentPlayer& player = records_->club.player;
    if (slot >= 1 && slot <= kClubMembers) RenameMember(*records_, records_->ClubPath(), slot);
    player.DealsAtStart = dealsAtStart;
    Message(MessageKind::Information, Text("Your name and/or the password were successfully changed!\n\rNew name: ") +
                                          QString::fromStdString(player.Name));
    if (session_) session_->PlayerRenamed();
}

void MainWindow::CreateNewsChat() {
    QDir parent(appFolder_);
    parent.cdUp();
    NewsChatService service;
    service.newsJob = [this] { return web_->NewsJob(); };
    service.chatJob = [this] { return web_->ChatJob(); };
    service.chatOpen = [this] { return records_->settings.WorldTopTenOpen; };
    service.newsUrl = [this] { return QString::fromStdString(records_->settings.NewsUrl); };
    service.openBrowser = [this](const QString& url) { OpenInBrowser(QUrl(url)); };
    service.notice = [this](const QString& text) { Notice(text); };
    service.word = [this](std::string_view key) { return Text(key); };
    service.effect = [this](const QString& name) { Effect(name.toLatin1().constData()); };
    service.showWindow = [this](QDialog* window) { OpenDialog(window); };
    service.makeChatWindow = [this](const ChatOptions& options, std::function<void(const ChatOptions&)> keep) {
        ChatWindowService chat;
        chat.readJob = [this] { return web_->ChatJob(); };
        chat.postJob = [this](const QString& text) {
            return web_->PostChatJob(text, ChatDateText(QDateTime::currentDateTime(), ProductNameText(words_)));
        };
        chat.passportValid = [this] { return web_->ChatPassportValid(); };
        chat.openPassport = [this](QWidget* parent, std::function<void()> closed) {
            world_->OpenPassport(parent, std::move(closed));
        };
        chat.optionsChanged = std::move(keep);
        chat.notice = [this](const QString& text) { Notice(text); };
        chat.effect = [this](const QString& name) { Effect(name.toLatin1().constData()); };
        return new TFormChat(words_, std::move(chat), options, AuxWindowLook(), this);
    };
    newsChat_ = std::make_unique<NewsChat>(menu_, parent.absolutePath(), std::move(service));
}

void MainWindow::OpenDialog(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::OpenOtherWindow(const QString& which) {
    if (session_) session_->OpenWindow(which);
}

NameWindowNetwork MainWindow::LanNameWindowHooks() {
    NameWindowNetwork hooks;
    if (!records_->settings.NetworkGame) return hooks;
    hooks.start = [this](QDialog* nameWindow, bool server, const QString& address, const QString& port) {
        LanPlay* lan = session_ ? session_->Lan() : nullptr;
        if (!lan) return Text("There are no accessible games");
        return lan->Start(nameWindow, server, address, port);
    };
    hooks.publicAddress = [this]() -> Job<std::optional<std::string>> {
        return [read = web_->PublicAddressJob()](std::stop_token stop) -> std::optional<std::string> {
            std::string address = read(std::move(stop));
            if (address.empty()) return std::nullopt;
            return address;
        };
    };
    return hooks;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (splashShown_) return;
    (SecondPopupAt(event->pos()) ? popup2_ : popup_)->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) { OnCloseRequest(event); }

void MainWindow::OnCloseRequest(QCloseEvent* event) {
    const bool session = SessionRunning();
    if (session && !closeConfirmed_) {
        Effect("WOpenFo");
        // The question is asked without a nested event loop: the close goes ahead on "Yes", at once
        // when the answer comes back at once, else when the person answers.
        closeAnswerNow_.reset();
        askingToClose_ = true;
        Message(MessageKind::Confirmation,
                Text("You want to leave from game?") + " " + Text("All datas for want of it will be lost!"),
                [this](MessageAnswer answer) {
                    if (askingToClose_) {
                        closeAnswerNow_ = answer;
                    } else if (answer == MessageAnswer::Yes) {
                        closeConfirmed_ = true;
                        close();
                    }
                });
        askingToClose_ = false;
        if (closeAnswerNow_ != MessageAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    closeConfirmed_ = false;
    Timer1->stop();
    if (session && session_) session_->Abandon();
    if (session_) session_->SetMusicPlaying(false);
    mp3_->Close();
    records_->Save();
    if (session) AbandonSession(*records_);
    event->accept();
}

void MainWindow::OnMainWindowDestroy() {
    if (Timer1) Timer1->stop();
    if (radio_) {
        radio_->Save();
        radio_->Release();
    }
}

std::string MainWindow::SiteUrl() const {
    std::string site = records_->settings.AddressEchoUrl;
    site.erase(site.rfind('/') == std::string::npos ? 0 : site.rfind('/'));
    return site;
}

void MainWindow::RadioUnavailable() {
    Message(MessageKind::Information,
            Text("Can`t find ") + QString::fromLatin1(kRadioListFile) + " + " + QString::fromLatin1(kRadioLibraryFile));
}

void MainWindow::ShowRadio() {
    if (!radio_->Available()) {
        RadioUnavailable();
        return;
    }
    Effect("WOpenFo");
    OpenDialog(new TFormRadio(words_, *radio_, AuxWindowLook(), this));
}

}  // namespace kavra
