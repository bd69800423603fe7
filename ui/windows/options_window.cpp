/*
 * Builds and drives the options dialog over a shared Settings record and Words. The constructor
 * builds the nine tab pages, captions them with ApplyTexts and loads every control from the record
 * with Fill, then opens on the owner's last tab. The change handlers write their field at once,
 * emit a signal for the owner, then refill the dependent controls from the record, because the
 * owner may have put a field back. The filling_ flag guards those refills: while it is set the
 * handlers return without writing, so setting a control from code never loops back into the
 * record.
 */
#include "ui/windows/options_window.h"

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

#include "ui/jobs/background_job.h"
#include "ui/layout/window_layout.h"
#include "ui/library/library_file.h"
#include "ui/render/flags_faces.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "ui/windows/options_layout.h"
#include "words/word_lists.h"

namespace kavra {

using namespace options_layout;

namespace {

// The client size. The tab widget takes it less 8 pixels at each side and 58 pixels at the bottom,
// which leave room for the Ok button.
constexpr int kClientWidth = 720;
constexpr int kPanelHeight = 440;
// This is the floor of the caption-shrinking loop in ApplyTexts; at this size the tab bar may
// still be wider than the widget.
constexpr int kSmallestTabFont = 9;

// The auxiliary design list in item order: "Gray aristocratic" is design 2, "Gray concise" 1,
// "Gray with red ribbons" 3; "Purple" is the separate design 4.
constexpr std::array<int, 3> kAuxDesignOfItem = {2, 1, 3};
// This fourth item lies past kAuxDesignOfItem and stands for the AuxWindowsDesign4 flag, not for a
// value of AuxWindowsDesign.
constexpr int kPurpleItem = 3;

}  // namespace

// True as soon as any path from LibraryPlaces exists; an empty list of places gives false.
bool LibraryPresent(const QString& appFolder, const QString& fileName) {
    const QStringList places = LibraryPlaces(appFolder, fileName);
    return std::any_of(places.begin(), places.end(), [](const QString& path) { return QFileInfo::exists(path); });
}

// Sizes are tried in order from 1 to 5, so the result is ascending. A screen that holds none of
// them gives an empty list.
std::vector<int> OfferedWindowSizes(QSize screen) {
    std::vector<int> sizes;
    for (int size = 1; size <= 5; ++size) {
        if (WindowSizeOffered(size, screen.width(), screen.height())) sizes.push_back(size);
    }
    return sizes;
}

// Backs 8 through 11 are the changing ones: 7 and 12 give true, 9 gives false.
bool BackMayBeFixed(int cardBack) { return cardBack < 8 || cardBack > 11; }

// Returns a reference into the record, so callers both read and assign through it. Slot 0 is
// large, 1 is small and 2 is special 1; any other value, including a negative one, falls to
// special 2.
std::string& FontSlotName(Settings& settings, int slot) {
    switch (slot) {
        case 0:
            return settings.FontLargeName;
        case 1:
            return settings.FontSmallName;
        case 2:
            return settings.FontSpecial1Name;
        default:
            return settings.FontSpecial2Name;
    }
}

// Uses the same slot mapping as FontSlotName, so a slot's name and scale always belong to the same
// font.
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

// A default-constructed Settings supplies the values. Only the four names and scales are copied;
// every other field is left alone.
void ResetFonts(Settings& settings) {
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
    // The tabs sit on the panel at a fixed position. Scroll buttons are off, so ApplyTexts has to
    // make every tab fit.
    tabs_ = new QTabWidget(Panel());
    tabs_->setGeometry(8, 6, kClientWidth - 16, kPanelHeight - 58);
    tabs_->setFont(SmallFont(kControlFont));
    tabs_->setUsesScrollButtons(false);
    tabs_->setDocumentMode(false);
    // Pages are built in the order of the Tab enum, so each tab's index is its enum value. They
    // must exist before ApplyTexts and Fill reach into their controls.
    BuildGeneral();
    BuildCards();
    BuildDecks();
    BuildGame();
    BuildFonts();
    BuildBackground();
    BuildSaveGames();
    BuildDll();
    BuildDesign();

    // The button is created without a caption; ApplyTexts gives it one.
    ok_ = MakeButton(QString(), QRect(kClientWidth - 140, kPanelHeight - 44, 128, 34));
    ok_->SetIsFocused(true);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    ApplyTexts();
    Fill();
    // The owner's last tab is clamped into range; without an owner the dialog opens on General. It
    // is set before the currentChanged connection, so this first choice emits no TabShown.
    tabs_->setCurrentIndex(owner_ ? std::clamp(owner_->LastTab(), 0, kTabCount - 1) : 0);
    // Runs once here because the connection below only catches later tab changes.
    CheckLibraries();
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        emit TabShown(index);
        CheckLibraries();
    });
}

void OptionsWindow::ApplyTexts() {
    // Saves and restores filling_ instead of clearing it, so a call made during a fill keeps that
    // fill's guard on.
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
    // Shrinks one pixel at a time, 14, 13, 12 and so on, until the bar's wanted width fits the tab
    // widget or the font reaches 9.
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
    // Each item carries its WindowSize value (1..5) as data. The caption is looked up by that
    // value minus one, not by the item's position, because the list may hold only some of the
    // sizes.
    for (int item = 0; item < windowSize_->count(); ++item) {
        const int size = windowSize_->itemData(item).toInt();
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
    // The shortcut buttons on other tabs get the same caption as the download button for their
    // library.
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
    // Runs after every caption has been set, so it works on the final texts.
    FitTextsToPlaces(this);
    filling_ = wasFilling;
}

void OptionsWindow::Fill() {
    // Sets filling_ outright and clears it at the end. A call from inside another fill would
    // therefore end that fill's guard early.
    filling_ = true;
    language_->setCurrentIndex(std::clamp(words_.Language(), 0, kLanguageCount - 1));
    // findData gives -1 for a size the list does not offer, which leaves the list with no
    // selection.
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
    // The slot list keeps its row across refills; only the first fill picks slot 0.
    if (fontSlots_->currentRow() < 0) fontSlots_->setCurrentRow(0);
    FillFontSlot();
    FillBackgroundLists();
    FillGif();
    radioSource_[settings_.RadioListFromServerFirst ? 0 : 1]->setChecked(true);
    FillDesigns();
    filling_ = false;
    // The samples are drawn after the guard is lifted; drawing writes no settings.
    DrawSamples();
}

void OptionsWindow::FillModification() {
    const bool wasFilling = filling_;
    filling_ = true;
    // With a changing back, only "Random" (item 2) is enabled and chosen. Otherwise "Always one"
    // (1) is chosen when CardBackFixed is set, else "To change decks" (0). For example, back 9
    // gives item 2, and back 3 with CardBackFixed gives item 1.
    const bool mayBeFixed = BackMayBeFixed(settings_.CardBack);
    modification_[0]->setEnabled(mayBeFixed);
    modification_[1]->setEnabled(mayBeFixed);
    modification_[2]->setEnabled(!mayBeFixed);
    const int chosen = !mayBeFixed ? 2 : settings_.CardBackFixed ? 1 : 0;
    modification_[static_cast<std::size_t>(chosen)]->setChecked(true);
    filling_ = wasFilling;
}

void OptionsWindow::FillBackgroundLists() {
    const bool wasFilling = filling_;
    filling_ = true;
    // Background is 1-based in the record. Background 3 selects item 2, while 0 or a value past
    // the list clears the selection.
    background_->setCurrentIndex(
        settings_.Background >= 1 && settings_.Background <= background_->count() ? settings_.Background - 1 : -1);
    colour_->setCurrentIndex(std::clamp(settings_.BackgroundVariant, 0, colour_->count() - 1));
    // Both lists are disabled when menu and table are both design 1; the colour list is also
    // disabled when Background is 0.
    const bool purpleEverywhere = settings_.MainMenuDesign == 1 && settings_.TableDesign == 1;
    background_->setEnabled(!purpleEverywhere);
    colour_->setEnabled(!purpleEverywhere && settings_.Background != 0);
    filling_ = wasFilling;
}

void OptionsWindow::FillGif() {
    const bool wasFilling = filling_;
    filling_ = true;
    // GIF saving can only be ticked at the small window size. Scope and delay need both the small
    // size and saving turned on.
    const bool smallWindow = settings_.WindowSize == kSmallWindowSize;
    saveGif_->setEnabled(smallWindow);
    saveGif_->setChecked(settings_.SaveGamesAsGif);
    const bool recording = smallWindow && settings_.SaveGamesAsGif;
    for (QRadioButton* scope : gifScope_) scope->setEnabled(recording);
    // GifCaptureScope 2 selects the screen option; any other value selects the main window.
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
    // AuxWindowsDesign4 takes precedence. Otherwise the item whose design matches is found: design
    // 1 gives item 1 and design 3 gives item 2, while an unknown value stays at item 0.
    int auxItem = 0;
    if (settings_.AuxWindowsDesign4) {
        auxItem = kPurpleItem;
    } else {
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
    // When no row is current, slot 0 is used.
    const int slot = std::max(0, fontSlots_->currentRow());
    const QString name = QString::fromStdString(FontSlotName(settings_, slot));
    // A name missing from the list is appended, so the list can still show it.
    if (fontList_->findText(name) < 0) fontList_->addItem(name);
    fontList_->setCurrentIndex(fontList_->findText(name));
    fontScale_->setValue(std::clamp(FontSlotScale(settings_, slot), kSmallestFontScale, kLargestFontScale));
    // The sample uses 20 pixels scaled by the raw percentage, never below 6. Scale 150 gives 30
    // pixels and scale 25 gives 5, which is raised to 6.
    fontSample_->setFont(PixelFont(name, std::max(6, 20 * FontSlotScale(settings_, slot) / 100)));
    filling_ = wasFilling;
}

void OptionsWindow::DrawSamples() {
    // Without an owner, or without any cards, the picture is cleared.
    const std::vector<QImage> cards = owner_ ? owner_->SampleCards() : std::vector<QImage>();
    if (cards.empty()) {
        samples_->clear();
        return;
    }
    // Fanned out a little, each card overlapping the one before like a hand held at the table.
    const int cardHeight = kSampleHeight;
    std::vector<QImage> scaled;
    int cardWidth = 0;
    for (const QImage& card : cards) {
        // Null images are skipped. If every image is null, the earlier picture stays.
        if (card.isNull()) continue;
        scaled.push_back(card.scaledToHeight(cardHeight, Qt::SmoothTransformation));
        cardWidth = std::max(cardWidth, scaled.back().width());
    }
    if (scaled.empty()) return;
    // The step is the card width plus 6, or less when the label is too narrow, so that the last
    // card ends at the label's edge. For a 600-pixel label and four 90-pixel cards: min(96, 510/3
    // = 170) = 96. A 300-pixel label gives min(96, 70) = 70. The max with 1 keeps a single card
    // from dividing by zero.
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
        // A download button is on only when there is an owner that can download and the library is
        // in neither place.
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
        // The record is written even during a fill, so it never keeps a salute that the boxes
        // cannot offer.
        settings_.SaluteOnButtons = false;
        settings_.SaluteOnCards = false;
    } else {
        const bool wasFilling = filling_;
        // The boxes are loaded under the guard, so their handlers do not write the same values
        // back.
        filling_ = true;
        saluteButtons_->setChecked(settings_.SaluteOnButtons);
        saluteCards_->setChecked(settings_.SaluteOnCards);
        filling_ = wasFilling;
    }
}

void OptionsWindow::Download(int library) {
    // Out-of-range indexes and owners that cannot download are ignored, and so is a press while a
    // job is still running.
    if (!owner_ || !owner_->CanDownload() || library < 0 || library >= static_cast<int>(kOptionalLibraries.size())) {
        return;
    }
    if (downloading_.Busy()) return;
    // The result handler reports a failure by message, plays an effect and rechecks the buttons,
    // so a fetched library's button turns off. Then it tells the owner.
    downloading_.Run<bool>(this, owner_->DownloadJob(library), [this, library](bool arrived) {
        if (!arrived) {
            emit MessageWanted(Text("No Connect") + ": " +
                               QString::fromLatin1(kOptionalLibraries[static_cast<std::size_t>(library)]));
        }
        Effect(arrived ? "WToMenK" : "WWrongs");
        CheckLibraries();
        emit DownloadAnswered(arrived);
    });
}

bool OptionsWindow::GraphicsLibraryOrFallBack() {
    if (LibraryPresent(appFolder_, QString::fromLatin1(kGraphicsLibraryName))) return true;
    // Taken before the reset, because only a menu that was design 1 needs MenuDesignChanged.
    const bool menuWasPurple = settings_.MainMenuDesign == 1;
    // Every design returns to its plain value: auxiliary design 2, menu 0 and table 0.
    settings_.AuxWindowsDesign4 = false;
    settings_.AuxWindowsDesign = 2;
    settings_.MainMenuDesign = 0;
    settings_.TableDesign = 0;
    // The refills run under their own guard, so this reset triggers no handlers.
    FillDesigns();
    FillBackgroundLists();
    emit MessageWanted(Text("Can`t find the file") + " " + QString::fromLatin1(kGraphicsLibraryName));
    if (menuWasPurple) emit MenuDesignChanged();
    return false;
}

void OptionsWindow::OnLanguage(int index) {
    if (filling_ || index < 0) return;
    // The words change before ApplyTexts runs, because ApplyTexts reads its captions from them.
    settings_.Language = index;
    words_.SetLanguage(index);
    emit LanguageChanged();
    ApplyTexts();
    // The lettered title and heading are pictures of the language: they change with the words.
    ReloadLanguagePictures(index);
}

void OptionsWindow::OnWindowSize(int index) {
    if (filling_ || index < 0) return;
    settings_.WindowSize = windowSize_->itemData(index).toInt();
    emit WindowSizeChanged();
    // The GIF controls depend on the small window size, so they are refreshed here.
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
    // Runs after the record and the signal, so the radio buttons follow CardBack and CardBackFixed
    // as they stand now.
    FillModification();
}

void OptionsWindow::OnFontName(const QString& name) {
    // Empty names are ignored.
    if (filling_ || name.isEmpty()) return;
    const int slot = std::max(0, fontSlots_->currentRow());
    FontSlotName(settings_, slot) = name.toStdString();
    // The refill shows the stored name and updates the sample font.
    FillFontSlot();
    emit FontsChanged();
}

void OptionsWindow::OnFontScale(int scale) {
    // Values outside 50..150 are ignored.
    if (filling_ || scale < kSmallestFontScale || scale > kLargestFontScale) return;
    const int slot = std::max(0, fontSlots_->currentRow());
    FontSlotScale(settings_, slot) = scale;
    FillFontSlot();
    emit FontsChanged();
}

void OptionsWindow::OnBackground() {
    if (filling_) return;
    // With no selection the old Background is kept; the variant falls to 0 when the colour list
    // has no selection.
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
    // The record is written first. If the graphics library is missing, the fallback resets the
    // designs and DesignChanged is not emitted.
    if (index != 0 && !GraphicsLibraryOrFallBack()) return;
    emit DesignChanged();
    // Pictures that could not be loaded have put the designs back.
    FillDesigns();
    FillBackgroundLists();
}

void OptionsWindow::OnAuxDesign(int index) {
    if (filling_ || index < 0) return;
    // Item 3 only sets the flag and keeps AuxWindowsDesign. Other items clear the flag and store
    // the design from the table, so item 2 stores 3.
    if (index == kPurpleItem) {
        settings_.AuxWindowsDesign4 = true;
    } else {
        settings_.AuxWindowsDesign4 = false;
        settings_.AuxWindowsDesign = kAuxDesignOfItem[static_cast<std::size_t>(index)];
    }
    // Item 0 (design 2) needs no library.
    if (index != 0 && !GraphicsLibraryOrFallBack()) return;
    emit DesignChanged();
    FillDesigns();
    FillBackgroundLists();
}

QString OptionsWindow::SpeedCaption() const { return Text("Speed") + "=" + QString::number(settings_.GameSpeed); }

void OptionsWindow::OnSpeed() {
    QDialog* speed = owner_ ? owner_->OpenSpeedWindow(this) : nullptr;
    if (!speed) return;
    // The caption is refreshed when the speed window finishes, whatever its result.
    connect(speed, &QDialog::finished, this, [this] { speed_->setText(SpeedCaption()); });
}

void OptionsWindow::Effect(const char* name) { emit EffectWanted(QString::fromLatin1(name)); }

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the dialog through accept, the same way Ok does.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
