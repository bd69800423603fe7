/*
 * Builds a nine-tab options dialog that edits a shared `Settings` object live and reports each
 * change through signals. The constructor runs the `Build…` methods in tab order. They create
 * widgets with empty captions. `ApplyTexts` then writes every caption in the current language, and
 * `Fill` copies the settings into the widgets. Control handlers write a field at once and emit a
 * signal for the owner to apply. The `filling_` flag stops programmatic widget updates from
 * writing back into `Settings`. The optional `OptionsOwner` supplies screen size, sample cards,
 * downloads and the speed window; with no owner those features fall back or are disabled.
 */
#include "ui/windows/form_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "ui/layout/window_layout.h"
#include "ui/library/library_file.h"
#include "ui/render/flags_faces.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "words/word_lists.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 720;
constexpr int kPanelHeight = 440;
constexpr int kControlFont = 14;
constexpr int kRowHeight = 24;
constexpr int kSmallestTabFont = 9;

// The auxiliary design list in item order: "Gray aristocratic" is design 2, "Gray concise" 1,
// "Gray with red ribbons" 3; "Purple" is the separate design 4.
constexpr std::array<int, 3> kAuxDesignOfItem = {2, 1, 3};
constexpr int kPurpleItem = 3;

// The four cards shown for a face set: ace, king, queen and jack of different suits.
constexpr int kSampleHeight = 130;

}  // namespace

bool LibraryPresent(const QString& appFolder, const QString& fileName) {
    const QStringList places = LibraryPlaces(appFolder, fileName);
    // `LibraryPlaces` gives the candidate paths; one existing file is enough.
    return std::any_of(places.begin(), places.end(), [](const QString& path) { return QFileInfo::exists(path); });
}

std::vector<int> OfferedWindowSizes(QSize screen) {
    std::vector<int> sizes;
    // Sizes 1 to 5 are offered only when `WindowSizeOffered` accepts them for this screen, so the
    // list may skip sizes.
    for (int size = 1; size <= 5; ++size) {
        if (WindowSizeOffered(size, screen.width(), screen.height())) sizes.push_back(size);
    }
    return sizes;
}

// Backs 8 to 11 cannot be fixed; `FillModification` and `OnBack` allow only "Random" for them.
bool BackMayBeFixed(int cardBack) { return cardBack < 8 || cardBack > 11; }

std::string& FontSlotName(Settings& settings, int slot) {
    switch (slot) {
        case 0:
            return settings.FontLargeName;
        case 1:
            return settings.FontSmallName;
        case 2:
            return settings.FontSpecial1Name;
        // Slots 0 to 3 are large, small, special 1 and special 2. Any other slot number falls to
        // special 2.
        default:
            return settings.FontSpecial2Name;
    }
}

int& FontSlotScale(Settings& settings, int slot) {
    switch (slot) {
        case 0:
            return settings.FontLargeScale;
        case 1:
            return settings.FontSmallScale;
        case 2:
            return settings.FontSpecial1Scale;
        default:
            return settings.FontSpecial2Scale;
    }
}

void ResetFonts(Settings& settings) {
    // A default-constructed `Settings` supplies the default name and scale for each slot.
    Settings defaults;
    for (int slot = 0; slot < kFontSlots; ++slot) {
        FontSlotName(settings, slot) = FontSlotName(defaults, slot);
        FontSlotScale(settings, slot) = FontSlotScale(defaults, slot);
    }
}

OptionsWindow::OptionsWindow(Words& words, Settings& settings, const QString& appFolder, OptionsOwner* owner,
                             const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Opt"), WordText(words, "Options")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      settings_(settings),
      appFolder_(appFolder),
      owner_(owner) {
    // `Panel()` is the parent, so the tabs sit in the window's panel; 58 pixels are kept below
    // them for the OK button.
    tabs_ = new QTabWidget(Panel());
    tabs_->setGeometry(8, 6, kClientWidth - 16, kPanelHeight - 58);
    tabs_->setFont(SmallFont(kControlFont));
    tabs_->setUsesScrollButtons(false);
    tabs_->setDocumentMode(false);
    // Pages are added in this order and `ApplyTexts` names tabs by index from `kTabWords`, so this
    // order and that list must match.
    BuildGeneral();
    BuildCards();
    BuildDecks();
    BuildGame();
    BuildFonts();
    BuildBackground();
    BuildSaveGames();
    BuildDll();
    BuildDesign();

    // The OK caption is set later by `ApplyTexts`, like every other caption.
    ok_ = MakeButton(QString(), QRect(kClientWidth - 140, kPanelHeight - 44, 128, 34));
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    ApplyTexts();
    Fill();
    // The last tab from the owner is clamped to 0–8, so a stored value out of range still opens a
    // real tab.
    tabs_->setCurrentIndex(owner_ ? std::clamp(owner_->LastTab(), 0, kTabCount - 1) : 0);
    CheckLibraries();
    // Each tab switch checks the libraries again, so download buttons reflect files that may have
    // arrived meanwhile.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        emit TabShown(index);
        CheckLibraries();
    });
}

QWidget* OptionsWindow::AddPage() {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    tabs_->addTab(page, QString());
    return page;
}

CardsButton* OptionsWindow::MakeDownloadButton(QWidget* page, int library, const QRect& geometry) {
    // After `MakeButton` the button is moved to the page and its geometry set again in page
    // coordinates.
    CardsButton* button = MakeButton(QString(), geometry);
    button->setParent(page);
    button->setGeometry(geometry);
    button->setFont(SmallFont(kControlFont, true));
    button->SetGrayDis(true);
    // The download runs only after `SaluteThen` takes the click.
    connect(button, &QPushButton::clicked, this,
            [this, library] { SaluteThen([this, library] { Download(library); }); });
    return button;
}

void OptionsWindow::BuildGeneral() {
    QWidget* page = pages_[General] = AddPage();
    flag_ = new QLabel(page);
    flag_->setGeometry(12, 12, 68, 100);
    languageLabel_ = new QLabel(page);
    languageLabel_->setGeometry(96, 10, 250, kRowHeight);
    language_ = new QComboBox(page);
    language_->setGeometry(96, 34, 250, 28);
    // The flag sits 2 pixels in from the item's corner with a little air before the name.
    const QSize flagCell(kFlagWidth + 6, kFlagHeight + 2);
    language_->setIconSize(flagCell);
    for (int index = 0; index < kLanguageCount; ++index) {
        QPixmap flag(flagCell);
        flag.fill(Qt::transparent);
        QPainter painter(&flag);
        DrawFlag(LanguageFlagCountryCode(index), painter, QPoint(2, 2));
        painter.end();
        language_->addItem(QIcon(flag), QString());
    }
    connect(language_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnLanguage);

    windowSizeLabel_ = new QLabel(page);
    windowSizeLabel_->setGeometry(96, 68, 250, kRowHeight);
    windowSize_ = new QComboBox(page);
    windowSize_->setGeometry(96, 92, 250, 28);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The owner's screen size is preferred. Without an owner the primary screen is used, and
    // 1920×1080 when there is none.
    const QSize screenSize = owner_ ? owner_->ScreenSize() : screen ? screen->size() : QSize(1920, 1080);
    // Each item carries its size number as data, because skipped sizes make item index and size
    // differ.
    for (int size : OfferedWindowSizes(screenSize)) windowSize_->addItem(QString(), size);
    connect(windowSize_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnWindowSize);

    multiplayer_ = new QCheckBox(page);
    multiplayer_->setGeometry(12, 134, 334, kRowHeight);
    connect(multiplayer_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.NetworkGame = on;
        emit NetworkGameChanged();
    });

    speed_ = MakeButton(QString(), QRect(12, 180, 334, 34));
    speed_->setParent(page);
    speed_->setGeometry(12, 180, 334, 34);
    speed_->setFont(LargeFont(18, true));
    connect(speed_, &QPushButton::clicked, this, [this] { SaluteThen([this] { OnSpeed(); }); });
    passport_ = MakeButton(QString(), QRect(12, 226, 334, 34));
    passport_->setParent(page);
    passport_->setGeometry(12, 226, 334, 34);
    passport_->setFont(LargeFont(18, true));
    connect(passport_, &QPushButton::clicked, this, [this] { SaluteThen([this] { emit PassportWanted(); }); });

    multimediaGroup_ = new QGroupBox(page);
    multimediaGroup_->setGeometry(370, 8, 316, 196);
    for (std::size_t n = 0; n < multimedia_.size(); ++n) {
        multimedia_[n] = new QCheckBox(multimediaGroup_);
        multimedia_[n]->setGeometry(14, 26 + static_cast<int>(n) * 27, 296, kRowHeight);
    }
    // Each box writes one bool field of `Settings` through the member pointer, then runs its extra
    // effect if one is given.
    const auto box = [this](int n, bool Settings::*field, std::function<void(bool)> effect) {
        connect(multimedia_[static_cast<std::size_t>(n)], &QCheckBox::toggled, this, [this, field, effect](bool on) {
            if (filling_) return;
            settings_.*field = on;
            if (effect) effect(on);
        });
    };
    box(0, &Settings::SoundOn, {});
    box(1, &Settings::MusicOn, [this](bool on) { emit MusicChanged(on); });
    box(2, &Settings::GifAnimationOn, [this](bool) { emit GifAnimationChanged(); });
    box(3, &Settings::FlyingCardsOn, {});
    box(4, &Settings::OwnCursors, [this](bool) { emit CursorsChanged(); });
    box(5, &Settings::NewButtons, [this](bool on) {
        // The dialog's own buttons follow at once, like every other owner-drawn button.
        for (auto* button : findChildren<CardsButton*>()) button->SetNata(on);
        emit ButtonsChanged();
    });
}

void OptionsWindow::BuildCards() {
    QWidget* page = pages_[Cards] = AddPage();
    faces_ = new QListWidget(page);
    faces_->setGeometry(10, 10, 290, 320);
    for (std::size_t n = 0; n < word_keys::kCardFaces.size(); ++n) faces_->addItem(QString());
    connect(faces_, &QListWidget::currentRowChanged, this, &OptionsWindow::OnFace);
    samples_ = new QLabel(page);
    samples_->setGeometry(316, 10, 370, kSampleHeight + 20);
    samples_->setAlignment(Qt::AlignCenter);
    for (int library = 0; library < 3; ++library) {
        // Each shortcut is stored with its library number, so `ApplyTexts` and `CheckLibraries`
        // handle it like a button on the DLL page.
        shortcuts_.emplace_back(MakeDownloadButton(page, library, QRect(316, 196 + library * 44, 370, 34)), library);
    }
}

void OptionsWindow::BuildDecks() {
    QWidget* page = pages_[Decks] = AddPage();
    backs_ = new QListWidget(page);
    backs_->setGeometry(10, 10, 290, 320);
    for (std::size_t n = 0; n < word_keys::kCardBacks.size(); ++n) backs_->addItem(QString());
    connect(backs_, &QListWidget::currentRowChanged, this, &OptionsWindow::OnBack);
    modificationGroup_ = new QGroupBox(page);
    modificationGroup_->setGeometry(316, 8, 370, 116);
    auto* group = new QButtonGroup(this);
    for (std::size_t n = 0; n < modification_.size(); ++n) {
        modification_[n] = new QRadioButton(modificationGroup_);
        modification_[n]->setGeometry(14, 26 + static_cast<int>(n) * 28, 350, kRowHeight);
        // Radio ids are the item indexes 0, 1 and 2, matching the order of captions in
        // `ApplyTexts`.
        group->addButton(modification_[n], static_cast<int>(n));
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        if (filling_) return;
        // "Always one" keeps the back; "To change decks" and "Random" let it change.
        settings_.CardBackFixed = id == 1;
    });
    shortcuts_.emplace_back(MakeDownloadButton(page, 1, QRect(316, 284, 370, 34)), 1);
}

void OptionsWindow::BuildGame() {
    QWidget* page = pages_[Game] = AddPage();
    minorGroup_ = new QGroupBox(page);
    minorGroup_->setGeometry(10, 8, 676, 64);
    openCards_ = new QCheckBox(minorGroup_);
    openCards_->setGeometry(14, 28, 650, kRowHeight);
    connect(openCards_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.OpenCardsAtEnd = on;
    });
}

void OptionsWindow::BuildFonts() {
    QWidget* page = pages_[Fonts] = AddPage();
    fontSlots_ = new QListWidget(page);
    fontSlots_->setGeometry(10, 10, 250, 4 * 26 + 6);
    for (int slot = 0; slot < kFontSlots; ++slot) fontSlots_->addItem(QString());
    connect(fontSlots_, &QListWidget::currentRowChanged, this, [this] { FillFontSlot(); });
    fontList_ = new QComboBox(page);
    fontList_->setGeometry(276, 10, 410, 28);
    QStringList families = QFontDatabase::families();
    const Settings defaults;
    // Default font names are added even when not installed, so the default of each slot can always
    // be selected.
    for (const std::string* name : {&defaults.FontLargeName, &defaults.FontSpecial1Name, &defaults.FontSpecial2Name}) {
        families.append(QString::fromStdString(*name));
    }
    // Duplicates are removed after the append, so an installed default font appears once.
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    fontList_->addItems(families);
    connect(fontList_, &QComboBox::currentTextChanged, this, &OptionsWindow::OnFontName);
    scaleLabel_ = new QLabel(page);
    scaleLabel_->setGeometry(276, 52, 280, 28);
    fontScale_ = new QSpinBox(page);
    fontScale_->setGeometry(596, 52, 90, 28);
    fontScale_->setRange(kSmallestFontScale, kLargestFontScale);
    connect(fontScale_, &QSpinBox::valueChanged, this, &OptionsWindow::OnFontScale);
    fontSample_ = new QLabel(page);
    fontSample_->setGeometry(276, 96, 410, 110);
    fontSample_->setAlignment(Qt::AlignCenter);
    fontSample_->setFrameShape(QFrame::StyledPanel);
    fontSample_->setText(QStringLiteral("Kavra  AaBbCc  Кк  123"));
    defaultFonts_ = MakeButton(QString(), QRect(10, 284, 250, 34));
    defaultFonts_->setParent(page);
    defaultFonts_->setGeometry(10, 284, 250, 34);
    defaultFonts_->setFont(LargeFont(18, true));
    connect(defaultFonts_, &QPushButton::clicked, this, [this] {
        SaluteThen([this] {
            ResetFonts(settings_);
            FillFontSlot();
            emit FontsChanged();
        });
    });
}

void OptionsWindow::BuildBackground() {
    QWidget* page = pages_[BG] = AddPage();
    backgroundGroup_ = new QGroupBox(page);
    backgroundGroup_->setGeometry(10, 8, 676, 76);
    background_ = new QComboBox(backgroundGroup_);
    background_->setGeometry(14, 32, 316, 28);
    for (std::size_t n = 0; n < word_keys::kBackgrounds.size(); ++n) background_->addItem(QString());
    colour_ = new QComboBox(backgroundGroup_);
    colour_->setGeometry(346, 32, 316, 28);
    for (std::size_t n = 0; n < word_keys::kBackgroundColours.size(); ++n) colour_->addItem(QString());
    connect(background_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnBackground);
    connect(colour_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnBackground);
    shortcuts_.emplace_back(MakeDownloadButton(page, kBackgroundLibrary, QRect(10, 284, 334, 34)), kBackgroundLibrary);
}

void OptionsWindow::BuildSaveGames() {
    QWidget* page = pages_[SaveGames] = AddPage();
    saveGif_ = new QCheckBox(page);
    saveGif_->setGeometry(12, 12, 670, kRowHeight);
    connect(saveGif_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        settings_.SaveGamesAsGif = on;
        FillGif();
    });
    auto* group = new QButtonGroup(this);
    for (std::size_t n = 0; n < gifScope_.size(); ++n) {
        gifScope_[n] = new QRadioButton(page);
        gifScope_[n]->setGeometry(36, 46 + static_cast<int>(n) * 28, 640, kRowHeight);
        // Ids start at 1, so the clicked id is stored directly as `GifCaptureScope` 1 or 2.
        group->addButton(gifScope_[n], static_cast<int>(n) + 1);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int scope) {
        if (!filling_) settings_.GifCaptureScope = scope;
    });
    delayLabel_ = new QLabel(page);
    delayLabel_->setGeometry(36, 112, 440, 28);
    gifDelay_ = new QSpinBox(page);
    gifDelay_->setGeometry(486, 112, 100, 28);
    gifDelay_->setRange(kSmallestGifDelay, kLargestGifDelay);
    gifDelay_->setSingleStep(10);
    connect(gifDelay_, &QSpinBox::valueChanged, this, [this](int delay) {
        if (!filling_ && delay >= kSmallestGifDelay && delay <= kLargestGifDelay) settings_.GifFrameDelay = delay;
    });
}

void OptionsWindow::BuildDll() {
    QWidget* page = pages_[DLL] = AddPage();
    for (std::size_t n = 0; n < download_.size(); ++n) {
        // Two buttons per row, 342 pixels apart: button 3 lands in column 1, row 1, at (352, 50).
        const int column = static_cast<int>(n) % 2;
        const int row = static_cast<int>(n) / 2;
        download_[n] = MakeDownloadButton(page, static_cast<int>(n), QRect(10 + column * 342, 10 + row * 40, 334, 32));
    }
    radioGroup_ = new QGroupBox(page);
    radioGroup_->setGeometry(10, 216, 676, 90);
    auto* group = new QButtonGroup(this);
    for (std::size_t n = 0; n < radioSource_.size(); ++n) {
        radioSource_[n] = new QRadioButton(radioGroup_);
        radioSource_[n]->setGeometry(14, 28 + static_cast<int>(n) * 28, 650, kRowHeight);
        group->addButton(radioSource_[n], static_cast<int>(n));
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        if (filling_) return;
        // Radio 0 means the server is read first; radio 1 means the disk is.
        settings_.RadioListFromServerFirst = id == 0;
        emit RadioSourceChanged();
    });
}

void OptionsWindow::BuildDesign() {
    QWidget* page = pages_[Design] = AddPage();
    const auto designGroup = [page](QGroupBox*& group, QComboBox*& list, const QRect& geometry, int items) {
        group = new QGroupBox(page);
        group->setGeometry(geometry);
        list = new QComboBox(group);
        list->setGeometry(14, 30, geometry.width() - 28, 28);
        for (int n = 0; n < items; ++n) list->addItem(QString());
    };
    designGroup(menuDesignGroup_, menuDesign_, QRect(10, 8, 334, 72), 2);
    designGroup(tableDesignGroup_, tableDesign_, QRect(352, 8, 334, 72), 2);
    designGroup(auxDesignGroup_, auxDesign_, QRect(10, 90, 334, 72), 4);
    connect(menuDesign_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnMenuDesign);
    connect(tableDesign_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnTableDesign);
    connect(auxDesign_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnAuxDesign);
    saluteGroup_ = new QGroupBox(page);
    saluteGroup_->setGeometry(352, 90, 334, 72);
    saluteButtons_ = new QCheckBox(saluteGroup_);
    saluteButtons_->setGeometry(14, 32, 150, kRowHeight);
    saluteCards_ = new QCheckBox(saluteGroup_);
    saluteCards_->setGeometry(170, 32, 150, kRowHeight);
    connect(saluteButtons_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.SaluteOnButtons = on;
    });
    connect(saluteCards_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) settings_.SaluteOnCards = on;
    });
    shortcuts_.emplace_back(MakeDownloadButton(page, kGraphicsLibrary, QRect(10, 284, 334, 34)), kGraphicsLibrary);
}

void OptionsWindow::ApplyTexts() {
    // Setting captions and fonts may fire change signals; holding `filling_` keeps them from
    // writing `Settings`. The previous value is restored, so a call from inside `Fill` stays
    // guarded.
    const bool wasFilling = filling_;
    filling_ = true;
    setWindowTitle(Text("Options"));
    SetHeadingTitle(Text("Options"));
    static constexpr std::array<std::string_view, kTabCount> kTabWords = {
        "General", "Cards", "Decks", "Game", "Fonts", "BG", "Save games", "DLL", "Design"};
    for (int tab = 0; tab < kTabCount; ++tab) tabs_->setTabText(tab, Text(kTabWords[static_cast<std::size_t>(tab)]));
    // Some languages have long tab names: the tab captions get smaller until every tab shows whole.
    QFont tabFont = SmallFont(kControlFont);
    tabs_->tabBar()->setFont(tabFont);
    // Example: if the tab bar wants more width than the tabs at 14 pixels, it is retried at 13,
    // 12, and so on, stopping at 9 even if still too wide.
    while (tabFont.pixelSize() > kSmallestTabFont && tabs_->tabBar()->sizeHint().width() > tabs_->width()) {
        tabFont.setPixelSize(tabFont.pixelSize() - 1);
        tabs_->tabBar()->setFont(tabFont);
    }

    flag_->setPixmap(QPixmap::fromImage(Picture(QString::fromStdString(OptionsFlagPicture(words_.Language())))));
    languageLabel_->setText(Text("Language") + ":");
    for (int index = 0; index < kLanguageCount; ++index) {
        language_->setItemText(index, QString::fromStdString(words_.LanguageName(index)));
    }
    windowSizeLabel_->setText(Text("Window size") + ":");
    for (int item = 0; item < windowSize_->count(); ++item) {
        const int size = windowSize_->itemData(item).toInt();
        // The caption is looked up by the size stored in the item, size n using entry n − 1.
        windowSize_->setItemText(item, Text(word_keys::kWindowSizes[static_cast<std::size_t>(size - 1)]));
    }
    multiplayer_->setText(Text("Multiplayer"));
    multimediaGroup_->setTitle(Text("Multimedia"));
    static constexpr std::array<std::string_view, 6> kMultimediaWords = {
        "Sound", "Music", "Gif-animation", "\"Fly\" cards", "Red mouse cursor", "New buttons"};
    for (std::size_t n = 0; n < multimedia_.size(); ++n) multimedia_[n]->setText(Text(kMultimediaWords[n]));
    speed_->setText(SpeedCaption());
    passport_->setText(Text("Passport"));

    for (std::size_t n = 0; n < word_keys::kCardFaces.size(); ++n) {
        faces_->item(static_cast<int>(n))->setText(Text(word_keys::kCardFaces[n]));
    }
    for (std::size_t n = 0; n < word_keys::kCardBacks.size(); ++n) {
        backs_->item(static_cast<int>(n))->setText(Text(word_keys::kCardBacks[n]));
    }
    modificationGroup_->setTitle(Text("Modification"));
    static constexpr std::array<std::string_view, 3> kModificationWords = {"To change decks", "Always one", "Random"};
    for (std::size_t n = 0; n < modification_.size(); ++n) modification_[n]->setText(Text(kModificationWords[n]));

    minorGroup_->setTitle(Text("Minor"));
    openCards_->setText(Text("Open cards at the end of the game"));

    fontSlots_->item(0)->setText(Text("Large font"));
    fontSlots_->item(1)->setText(Text("Small font"));
    fontSlots_->item(2)->setText(Text("Special font") + " 1");
    fontSlots_->item(3)->setText(Text("Special font") + " 2");
    scaleLabel_->setText(Text("Scale, %"));
    defaultFonts_->setText(Text("Default"));

    backgroundGroup_->setTitle(Text("Background"));
    for (std::size_t n = 0; n < word_keys::kBackgrounds.size(); ++n) {
        background_->setItemText(static_cast<int>(n), Text(word_keys::kBackgrounds[n]));
    }
    for (std::size_t n = 0; n < word_keys::kBackgroundColours.size(); ++n) {
        colour_->setItemText(static_cast<int>(n), Text(word_keys::kBackgroundColours[n]));
    }

    saveGif_->setText(Text("Save games as GIFs"));
    gifScope_[0]->setText(Text("Save contents of only the main window"));
    gifScope_[1]->setText(Text("Save screen contents"));
    delayLabel_->setText(Text("Delay between frames, msec."));

    for (std::size_t n = 0; n < download_.size(); ++n) {
        download_[n]->setText(Text("Download") + " " + QString::fromLatin1(kOptionalLibraries[n]));
    }
    // Shortcut captions use their stored library number, so a shortcut and its DLL-page button
    // read the same.
    for (const auto& [button, library] : shortcuts_) {
        button->setText(Text("Download") + " " +
                        QString::fromLatin1(kOptionalLibraries[static_cast<std::size_t>(library)]));
    }
    radioGroup_->setTitle(Text("Reading the list of radio stations"));
    radioSource_[0]->setText(Text("From the server"));
    radioSource_[1]->setText(Text("From disk"));

    menuDesignGroup_->setTitle(Text("Main Menu Design"));
    tableDesignGroup_->setTitle(Text("Game Table Design"));
    auxDesignGroup_->setTitle(Text("Auxiliary Window Design"));
    for (QComboBox* list : {menuDesign_, tableDesign_}) {
        list->setItemText(0, Text("Customizable"));
        list->setItemText(1, Text("Purple"));
    }
    for (std::size_t n = 0; n < word_keys::kAuxWindowDesigns.size(); ++n) {
        auxDesign_->setItemText(static_cast<int>(n), Text(word_keys::kAuxWindowDesigns[n]));
    }
    saluteGroup_->setTitle(Text("Salute"));
    saluteButtons_->setText(Text("Buttons"));
    saluteCards_->setText(Text("Cards"));
    ok_->setText(Text("Ok"));
    FitTextsToPlaces(this);
    filling_ = wasFilling;
}

void OptionsWindow::Fill() {
    // `filling_` is cleared at the end rather than restored, so `Fill` must not be called while
    // another fill is running.
    filling_ = true;
    language_->setCurrentIndex(std::clamp(words_.Language(), 0, kLanguageCount - 1));
    // If the stored size is not offered on this screen, `findData` returns −1 and no size is
    // selected.
    windowSize_->setCurrentIndex(windowSize_->findData(settings_.WindowSize));
    multiplayer_->setChecked(settings_.NetworkGame);
    const std::array<bool, 6> multimedia = {settings_.SoundOn,       settings_.MusicOn,    settings_.GifAnimationOn,
                                            settings_.FlyingCardsOn, settings_.OwnCursors, settings_.NewButtons};
    for (std::size_t n = 0; n < multimedia_.size(); ++n) multimedia_[n]->setChecked(multimedia[n]);
    speed_->setText(SpeedCaption());
    faces_->setCurrentRow(std::clamp(settings_.CardFace, 0, faces_->count() - 1));
    backs_->setCurrentRow(std::clamp(settings_.CardBack, 0, backs_->count() - 1));
    FillModification();
    openCards_->setChecked(settings_.OpenCardsAtEnd);
    // With no slot chosen yet, the first slot (large font) is shown.
    if (fontSlots_->currentRow() < 0) fontSlots_->setCurrentRow(0);
    FillFontSlot();
    FillBackgroundLists();
    FillGif();
    radioSource_[settings_.RadioListFromServerFirst ? 0 : 1]->setChecked(true);
    FillDesigns();
    filling_ = false;
    // Samples are drawn after the guard is lifted, once the face list holds its final row.
    DrawSamples();
}

void OptionsWindow::FillModification() {
    const bool wasFilling = filling_;
    filling_ = true;
    const bool mayBeFixed = BackMayBeFixed(settings_.CardBack);
    modification_[0]->setEnabled(mayBeFixed);
    modification_[1]->setEnabled(mayBeFixed);
    modification_[2]->setEnabled(!mayBeFixed);
    // Example: back 9 leaves only "Random" enabled and chosen. Back 3 with `CardBackFixed` chooses
    // "Always one"; without it, "To change decks".
    const int chosen = !mayBeFixed ? 2 : settings_.CardBackFixed ? 1 : 0;
    modification_[static_cast<std::size_t>(chosen)]->setChecked(true);
    filling_ = wasFilling;
}

void OptionsWindow::FillBackgroundLists() {
    const bool wasFilling = filling_;
    filling_ = true;
    // `Background` is 1-based: value 3 selects item 2. Zero or a value past the list clears the
    // selection (index −1).
    background_->setCurrentIndex(
        settings_.Background >= 1 && settings_.Background <= background_->count() ? settings_.Background - 1 : -1);
    colour_->setCurrentIndex(std::clamp(settings_.BackgroundVariant, 0, colour_->count() - 1));
    // With both menu and table in the purple design, neither list can be used.
    const bool purpleEverywhere = settings_.MainMenuDesign == 1 && settings_.TableDesign == 1;
    background_->setEnabled(!purpleEverywhere);
    // The colour list also needs a background chosen (`Background` not 0).
    colour_->setEnabled(!purpleEverywhere && settings_.Background != 0);
    filling_ = wasFilling;
}

void OptionsWindow::FillGif() {
    const bool wasFilling = filling_;
    filling_ = true;
    // Recording can be switched on only in the small window size; the scope and delay controls
    // also need recording on.
    const bool smallWindow = settings_.WindowSize == kSmallWindowSize;
    saveGif_->setEnabled(smallWindow);
    saveGif_->setChecked(settings_.SaveGamesAsGif);
    const bool recording = smallWindow && settings_.SaveGamesAsGif;
    for (QRadioButton* scope : gifScope_) scope->setEnabled(recording);
    // Scope 2 selects the second radio; every other value, 1 included, selects the first.
    gifScope_[settings_.GifCaptureScope == 2 ? 1 : 0]->setChecked(true);
    delayLabel_->setEnabled(recording);
    gifDelay_->setEnabled(recording);
    gifDelay_->setValue(std::clamp(settings_.GifFrameDelay, kSmallestGifDelay, kLargestGifDelay));
    filling_ = wasFilling;
}

void OptionsWindow::FillDesigns() {
    const bool wasFilling = filling_;
    filling_ = true;
    menuDesign_->setCurrentIndex(settings_.MainMenuDesign == 1 ? 1 : 0);
    tableDesign_->setCurrentIndex(settings_.TableDesign == 1 ? 1 : 0);
    int auxItem = 0;
    if (settings_.AuxWindowsDesign4) {
        auxItem = kPurpleItem;
    } else {
        // A stored design missing from the table leaves item 0. Design 3, for example, maps to
        // item 2.
        for (std::size_t item = 0; item < kAuxDesignOfItem.size(); ++item) {
            if (kAuxDesignOfItem[item] == settings_.AuxWindowsDesign) auxItem = static_cast<int>(item);
        }
    }
    auxDesign_->setCurrentIndex(auxItem);
    filling_ = wasFilling;
}

void OptionsWindow::FillFontSlot() {
    const bool wasFilling = filling_;
    filling_ = true;
    const int slot = std::max(0, fontSlots_->currentRow());
    const QString name = QString::fromStdString(FontSlotName(settings_, slot));
    // A stored name missing from the list is appended so it can be shown selected.
    if (fontList_->findText(name) < 0) fontList_->addItem(name);
    fontList_->setCurrentIndex(fontList_->findText(name));
    fontScale_->setValue(std::clamp(FontSlotScale(settings_, slot), kSmallestFontScale, kLargestFontScale));
    // The sample is 20 pixels at 100 %, scaled, with a floor of 6: 150 % gives 30 pixels, 20 %
    // gives 4, raised to 6.
    fontSample_->setFont(PixelFont(name, std::max(6, 20 * FontSlotScale(settings_, slot) / 100)));
    filling_ = wasFilling;
}

void OptionsWindow::DrawSamples() {
    const std::vector<QImage> cards = owner_ ? owner_->SampleCards() : std::vector<QImage>();
    // Without an owner, or with no cards from it, the sample area is cleared.
    if (cards.empty()) {
        samples_->clear();
        return;
    }
    // Fanned out a little, each card overlapping the one before like a hand held at the table.
    const int cardHeight = kSampleHeight;
    std::vector<QImage> scaled;
    int cardWidth = 0;
    for (const QImage& card : cards) {
        // Null images are skipped; all remaining cards are scaled to 130 pixels high, and the
        // widest gives `cardWidth`.
        if (card.isNull()) continue;
        scaled.push_back(card.scaledToHeight(cardHeight, Qt::SmoothTransformation));
        cardWidth = std::max(cardWidth, scaled.back().width());
    }
    if (scaled.empty()) return;
    // Example with a 370-pixel label, cards 90 wide and four cards: (370 − 90) / 3 = 93, below 96,
    // so step 93 and a canvas 369 wide. With one card the divisor is clamped to 1.
    const int step = std::min(cardWidth + 6,
                              (samples_->width() - cardWidth) / std::max<int>(1, static_cast<int>(scaled.size()) - 1));
    QPixmap canvas(step * (static_cast<int>(scaled.size()) - 1) + cardWidth, cardHeight);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    for (std::size_t n = 0; n < scaled.size(); ++n) painter.drawImage(static_cast<int>(n) * step, 0, scaled[n]);
    painter.end();
    samples_->setPixmap(canvas);
}

void OptionsWindow::CheckLibraries() {
    const auto check = [this](CardsButton* button, int library) {
        const QString name = QString::fromLatin1(kOptionalLibraries[static_cast<std::size_t>(library)]);
        // A button is enabled only when the owner allows downloads and the library file is not
        // found.
        const bool needed = owner_ && owner_->CanDownload() && !LibraryPresent(appFolder_, name);
        button->setEnabled(needed);
        // A library that is there already, or cannot be fetched, shows on a quiet plate.
        button->SetColorSB(needed ? DGreen : DNavy);
    };
    for (std::size_t n = 0; n < download_.size(); ++n) check(download_[n], static_cast<int>(n));
    for (const auto& [button, library] : shortcuts_) check(button, library);
    const bool graphics = LibraryPresent(appFolder_, QString::fromLatin1(kGraphicsLibraryName));
    saluteButtons_->setEnabled(graphics);
    saluteCards_->setEnabled(graphics);
    if (!graphics) {
        // A box that cannot be used is shown unticked, and its field follows.
        saluteButtons_->setChecked(false);
        saluteCards_->setChecked(false);
        // The fields are cleared too, so no salute setting stays on without the graphics library.
        settings_.SaluteOnButtons = false;
        settings_.SaluteOnCards = false;
    } else {
        // When the library is present the boxes show the stored values without writing them back.
        const bool wasFilling = filling_;
        filling_ = true;
        saluteButtons_->setChecked(settings_.SaluteOnButtons);
        saluteCards_->setChecked(settings_.SaluteOnCards);
        filling_ = wasFilling;
    }
}

void OptionsWindow::Download(int library) {
    // Invalid library numbers, a missing owner or a refused download end here without any
    // feedback.
    if (!owner_ || !owner_->CanDownload() || library < 0 || library >= static_cast<int>(kOptionalLibraries.size())) {
        return;
    }
    // Only one download runs at a time; clicks during a running job are dropped.
    if (downloading_.Busy()) return;
    downloading_.Run<bool>(this, owner_->DownloadJob(library), [this, library](bool arrived) {
        if (!arrived) {
            emit MessageWanted(Text("No Connect") + ": " +
                               QString::fromLatin1(kOptionalLibraries[static_cast<std::size_t>(library)]));
        }
        Effect(arrived ? "WToMenK" : "WWrongs");
        // After the answer the buttons are checked again, so a library that arrived disables its
        // buttons.
        CheckLibraries();
        emit DownloadAnswered(arrived);
    });
}

bool OptionsWindow::GraphicsLibraryOrFallBack() {
    if (LibraryPresent(appFolder_, QString::fromLatin1(kGraphicsLibraryName))) return true;
    // Without the graphics library every design that needs it is reset: aux design 2, menu and
    // table design 0. The lists are then refilled to match.
    const bool menuWasPurple = settings_.MainMenuDesign == 1;
    settings_.AuxWindowsDesign4 = false;
    settings_.AuxWindowsDesign = 2;
    settings_.MainMenuDesign = 0;
    settings_.TableDesign = 0;
    FillDesigns();
    FillBackgroundLists();
    emit MessageWanted(Text("Can`t find the file") + " " + QString::fromLatin1(kGraphicsLibraryName));
    // `MenuDesignChanged` is emitted only when the menu was purple, since only then did the menu's
    // look change.
    if (menuWasPurple) emit MenuDesignChanged();
    return false;
}

void OptionsWindow::OnLanguage(int index) {
    if (filling_ || index < 0) return;
    settings_.Language = index;
    words_.SetLanguage(index);
    emit LanguageChanged();
    // The new language takes effect before captions are rewritten, so `ApplyTexts` reads the new
    // words.
    ApplyTexts();
    update();
}

void OptionsWindow::OnWindowSize(int index) {
    if (filling_ || index < 0) return;
    settings_.WindowSize = windowSize_->itemData(index).toInt();
    emit WindowSizeChanged();
    // The GIF controls depend on the window size, so they are refreshed with it.
    FillGif();
    DrawSamples();
}

void OptionsWindow::OnFace(int row) {
    if (filling_ || row < 0) return;
    settings_.CardFace = row;
    emit FacesChanged();
    // A set that could not be loaded has put the field back to the first set.
    filling_ = true;
    faces_->setCurrentRow(std::clamp(settings_.CardFace, 0, faces_->count() - 1));
    filling_ = false;
    DrawSamples();
}

void OptionsWindow::OnBack(int row) {
    if (filling_ || row < 0) return;
    settings_.CardBack = row;
    // The picture backs change from deal to deal by nature: "Random" is their only choice.
    if (!BackMayBeFixed(row)) settings_.CardBackFixed = false;
    emit BacksChanged();
    filling_ = true;
    backs_->setCurrentRow(std::clamp(settings_.CardBack, 0, backs_->count() - 1));
    filling_ = false;
    FillModification();
}

void OptionsWindow::OnFontName(const QString& name) {
    // An empty name, as when the list is refilled, is ignored.
    if (filling_ || name.isEmpty()) return;
    const int slot = std::max(0, fontSlots_->currentRow());
    FontSlotName(settings_, slot) = name.toStdString();
    FillFontSlot();
    emit FontsChanged();
}

void OptionsWindow::OnFontScale(int scale) {
    if (filling_ || scale < kSmallestFontScale || scale > kLargestFontScale) return;
    const int slot = std::max(0, fontSlots_->currentRow());
    FontSlotScale(settings_, slot) = scale;
    FillFontSlot();
    emit FontsChanged();
}

void OptionsWindow::OnBackground() {
    if (filling_) return;
    // With no background selected, `Background` keeps its value; the colour index is stored at
    // least 0.
    if (background_->currentIndex() >= 0) settings_.Background = background_->currentIndex() + 1;
    settings_.BackgroundVariant = std::max(0, colour_->currentIndex());
    emit BackgroundChanged();
    FillBackgroundLists();
}

void OptionsWindow::OnMenuDesign(int index) {
    if (filling_ || index < 0) return;
    settings_.MainMenuDesign = index;
    emit MenuDesignChanged();
    FillDesigns();
    FillBackgroundLists();
}

void OptionsWindow::OnTableDesign(int index) {
    if (filling_ || index < 0) return;
    settings_.TableDesign = index;
    // The purple table design (index 1) needs the graphics library. Without it the designs fall
    // back and no `DesignChanged` is emitted.
    if (index != 0 && !GraphicsLibraryOrFallBack()) return;
    emit DesignChanged();
    // Pictures that could not be loaded have put the designs back.
    FillDesigns();
    FillBackgroundLists();
}

void OptionsWindow::OnAuxDesign(int index) {
    if (filling_ || index < 0) return;
    // Item 3 switches on design 4 and keeps `AuxWindowsDesign`. Items 0–2 store designs 2, 1 and
    // 3.
    if (index == kPurpleItem) {
        settings_.AuxWindowsDesign4 = true;
    } else {
        settings_.AuxWindowsDesign4 = false;
        settings_.AuxWindowsDesign = kAuxDesignOfItem[static_cast<std::size_t>(index)];
    }
    // Item 0 (design 2) needs no library; items 1 to 3 need the graphics library.
    if (index != 0 && !GraphicsLibraryOrFallBack()) return;
    emit DesignChanged();
    FillDesigns();
    FillBackgroundLists();
}

// The caption shows the stored speed as a number after "=", for example speed 3 gives "…=3".
QString OptionsWindow::SpeedCaption() const { return Text("Speed") + "=" + QString::number(settings_.GameSpeed); }

void OptionsWindow::OnSpeed() {
    QDialog* speed = owner_ ? owner_->OpenSpeedWindow(this) : nullptr;
    if (!speed) return;
    // The caption is refreshed when the speed window finishes, whatever its result.
    connect(speed, &QDialog::finished, this, [this] { speed_->setText(SpeedCaption()); });
}

void OptionsWindow::Effect(const char* name) { emit EffectWanted(QString::fromLatin1(name)); }

void OptionsWindow::DesignApplied() {
    const bool purple = AuxWindow::Design() == 4;
    // Filled pages would hide the window's picture: in the purple design the pane is a tinted glass
    // over it, with gold captions and frames that read on the dark ground.
    for (QWidget* page : pages_) page->setAutoFillBackground(!purple);
    tabs_->setStyleSheet(purple ? QStringLiteral(R"(
    QTabWidget::pane {
      border: 1px solid rgba(200, 175, 50, 150); border-radius: 6px; top: -1px;
      background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(70, 14, 110, 150), stop:1 rgba(30, 4, 52, 175));
    }
    QTabBar::tab {
      color: rgb(200, 175, 50); padding: 3px 7px; margin-right: 2px;
      border: 1px solid rgba(200, 175, 50, 120); border-bottom: none;
      border-top-left-radius: 6px; border-top-right-radius: 6px;
      background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(96, 30, 140, 200), stop:1 rgba(40, 6, 66, 220));
    }
    QTabBar::tab:selected {
      color: white; border-color: rgba(230, 200, 80, 220);
      background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(150, 60, 210, 230), stop:1 rgba(70, 14, 110, 200));
    }
    QTabBar::tab:!selected { margin-top: 3px; }
    QTabBar::tab:!selected:hover { color: rgb(255, 230, 120); }
    QGroupBox {
      color: rgb(200, 175, 50); border: 1px solid rgba(200, 175, 50, 110); border-radius: 6px;
      margin-top: 9px; background: rgba(20, 0, 36, 90);
    }
    QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: rgb(230, 205, 90); }
    QCheckBox, QRadioButton { color: rgb(255, 236, 150); background: transparent; }
    QCheckBox:disabled, QRadioButton:disabled, QLabel:disabled { color: rgb(150, 128, 150); }
    QLabel { color: rgb(255, 236, 150); background: transparent; }
    QCheckBox::indicator, QRadioButton::indicator {
      width: 13px; height: 13px; border: 1px solid rgb(200, 175, 50); border-radius: 3px;
      background: rgb(60, 8, 96);
    }
    QRadioButton::indicator { border-radius: 7px; }
    QRadioButton::indicator:checked {
      background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.4, fy:0.4, stop:0 rgb(255, 244, 170),
                                  stop:0.55 rgb(226, 186, 60), stop:0.62 rgb(60, 8, 96), stop:1 rgb(60, 8, 96));
    }
    QCheckBox::indicator:checked { image: url(:/GCheckMark); }
    QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: rgb(255, 230, 120); }
    QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {
      border-color: rgb(120, 100, 110); background: rgb(50, 20, 70);
    }
  )")
                                : QString());
}

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window as OK does. Every change was already written to `Settings` as
        // its control changed.
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
