// The pages of the options dialog: their controls, built once, and the purple design's look.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include "ui/render/flags_faces.h"
#include "ui/render/fonts.h"
#include "ui/windows/options_layout.h"
#include "ui/windows/options_window.h"
#include "words/word_lists.h"

namespace kavra {

using namespace options_layout;

QWidget* OptionsWindow::AddPage() {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    tabs_->addTab(page, QString());
    return page;
}

CardsButton* OptionsWindow::MakeDownloadButton(QWidget* page, int library, const QRect& geometry) {
    CardsButton* button = MakeButton(QString(), geometry);
    button->setParent(page);
    button->setGeometry(geometry);
    button->setFont(SmallFont(kControlFont, true));
    button->SetGrayDis(true);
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
    const QSize screenSize = owner_ ? owner_->ScreenSize() : screen ? screen->size() : QSize(1920, 1080);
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
    for (const std::string* name : {&defaults.FontLargeName, &defaults.FontSpecial1Name, &defaults.FontSpecial2Name}) {
        families.append(QString::fromStdString(*name));
    }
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

}  // namespace kavra
