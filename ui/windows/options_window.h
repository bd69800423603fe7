// The options dialog: the player's editor of the settings record. Every control writes its field at
// once and says so by a signal; what a change does to the rest of the program (resizing,
// re-captioning, music, reloading pictures) is its owner's, and so are the downloads, so the window
// itself stays free of the table, the menu and the network and can be driven offscreen.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

#include "records/settings.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kavra {

// The optional libraries a player may download, in the order of the download buttons.
inline constexpr std::array<const char*, 9> kOptionalLibraries = {
    "ZuZCards06A.dll", "ZuZCards06B.dll", "ZuZCards06C.dll", "ZuZBackG03.dll", "ZuZCalendar01.dll",
    "ZuZRadio.rad",    "ZuZRadio02.dll",  "ZuZCVoice3.dll",  "ZuZCGraph1.dll",
};
inline constexpr int kGraphicsLibrary = 8;
inline constexpr int kBackgroundLibrary = 3;
inline constexpr const char* kGraphicsLibraryName = "ZuZCGraph1.dll";

// Whether a library is in the application folder or in its parent (downloads go to the parent).
bool LibraryPresent(const QString& appFolder, const QString& fileName);

// The window sizes a screen can hold, in list order (`WindowSize` values 1..5).
std::vector<int> OfferedWindowSizes(QSize screen);

// Only the classic backs 0..7 and 12 can stay the same from deal to deal; the others always change.
bool BackMayBeFixed(int cardBack);

// The font slots of the "Fonts" tab: large, small, special 1 and special 2.
inline constexpr int kFontSlots = 4;
inline constexpr int kSmallestFontScale = 50;
inline constexpr int kLargestFontScale = 150;
// The slot's name and scale fields in the record.
std::string& FontSlotName(Settings& settings, int slot);
int& FontSlotScale(Settings& settings, int slot);
// The font fields at their defaults.
void ResetFonts(Settings& settings);

inline constexpr int kSmallestGifDelay = 10;
inline constexpr int kLargestGifDelay = 5000;

// What the dialog asks of its owner; what its changes do to the rest of the program (resizing,
// re-captioning, music, reloading pictures) the owner learns from the dialog's signals.
class OptionsOwner {
public:
    virtual ~OptionsOwner() = default;

    // The screen the size list is limited by.
    virtual QSize ScreenSize() const = 0;
    // The tab shown last during the run; the dialog opens on it (TabShown keeps it).
    virtual int LastTab() const = 0;
    // Four cards of the chosen face set, for the "Cards" tab.
    virtual std::vector<QImage> SampleCards() const = 0;
    // Opens the speed window over `parent`; null when there is none. The dialog shows the new
    // speed once it has closed.
    virtual QDialog* OpenSpeedWindow(QWidget* parent) = 0;
    // Whether libraries can be downloaded at all; without that every download button stays off.
    virtual bool CanDownload() const = 0;
    // The job that downloads library `n` of kOptionalLibraries into the parent folder; true when
    // it arrived.
    virtual Job<bool> DownloadJob(int library) = 0;
};

class OptionsWindow : public AuxWindow {
    Q_OBJECT

public:
    enum Tab { General, Cards, Decks, Game, Fonts, BG, SaveGames, DLL, Design, kTabCount };

    // ShowOptions: the controls are filled from the record and captioned in the words' language.
    // Without an owner the dialog only edits the record.
    OptionsWindow(Words& words, Settings& settings, const QString& appFolder, OptionsOwner* owner, const AuxLook& look,
                  QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    QComboBox* LanguageList() const { return language_; }
    QComboBox* WindowSizeList() const { return windowSize_; }
    QCheckBox* Multiplayer() const { return multiplayer_; }
    // "Sound", "Music", "Gif-animation", "Fly" cards, "Red mouse cursor", "New buttons".
    QCheckBox* Multimedia(int n) const { return multimedia_[static_cast<std::size_t>(n)]; }
    CardsButton* SpeedButton() const { return speed_; }
    CardsButton* PassportButton() const { return passport_; }
    QListWidget* FaceList() const { return faces_; }
    QLabel* SampleCards() const { return samples_; }
    QListWidget* BackList() const { return backs_; }
    // "To change decks", "Always one", "Random".
    QRadioButton* Modification(int n) const { return modification_[static_cast<std::size_t>(n)]; }
    QCheckBox* OpenCardsAtEnd() const { return openCards_; }
    QListWidget* FontSlotList() const { return fontSlots_; }
    QComboBox* FontList() const { return fontList_; }
    QSpinBox* FontScale() const { return fontScale_; }
    CardsButton* DefaultFontsButton() const { return defaultFonts_; }
    QComboBox* BackgroundList() const { return background_; }
    QComboBox* ColourList() const { return colour_; }
    QCheckBox* SaveAsGif() const { return saveGif_; }
    // "Save contents of only the main window", "Save screen contents".
    QRadioButton* GifScope(int n) const { return gifScope_[static_cast<std::size_t>(n)]; }
    QSpinBox* GifDelay() const { return gifDelay_; }
    CardsButton* DownloadButton(int n) const { return download_[static_cast<std::size_t>(n)]; }
    // The shortcut download buttons of the other tabs, with the library each one fetches.
    const std::vector<std::pair<CardsButton*, int>>& Shortcuts() const { return shortcuts_; }
    // "From the server", "From disk".
    QRadioButton* RadioSource(int n) const { return radioSource_[static_cast<std::size_t>(n)]; }
    QComboBox* MenuDesignList() const { return menuDesign_; }
    QComboBox* TableDesignList() const { return tableDesign_; }
    QComboBox* AuxDesignList() const { return auxDesign_; }
    QCheckBox* SaluteOnButtons() const { return saluteButtons_; }
    QCheckBox* SaluteOnCards() const { return saluteCards_; }
    CardsButton* OkButton() const { return ok_; }

    // The speed button's caption: "Speed" "=" the speed.
    QString SpeedCaption() const;
    // A download is under way; the download buttons do nothing meanwhile.
    bool Downloading() const { return downloading_.Busy(); }

signals:
    void EffectWanted(const QString& name);
    // A message naming a missing file or a failed download, in the current language already.
    void MessageWanted(const QString& text);
    void TabShown(int tab);
    void LanguageChanged();     // the words have the new language: re-caption
    void WindowSizeChanged();   // resize and reload the card pictures
    void NetworkGameChanged();  // the menu switches club file
    void MusicChanged(bool on);
    void GifAnimationChanged();
    void CursorsChanged();
    void ButtonsChanged();
    void FontsChanged();  // every text is redrawn
    // Reload the pictures for the record; a picture that cannot be loaded puts its field back to
    // the first value and says so once. The dialog shows the field as it is afterwards.
    void FacesChanged();
    void BacksChanged();
    void BackgroundChanged();
    // The background of the main menu design; the record's design returns to 0 when it fails.
    void MenuDesignChanged();
    void DesignChanged();  // table or auxiliary window design
    void RadioSourceChanged();
    void PassportWanted();
    void DownloadAnswered(bool arrived);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The purple design shows its background through the tab pages.
    void DesignApplied() override;

private:
    void BuildGeneral();
    void BuildCards();
    void BuildDecks();
    void BuildGame();
    void BuildFonts();
    void BuildBackground();
    void BuildSaveGames();
    void BuildDll();
    void BuildDesign();
    CardsButton* MakeDownloadButton(QWidget* page, int library, const QRect& geometry);
    QWidget* AddPage();

    // Every caption in the current language (again after a language change).
    void ApplyTexts();
    // Every control from the record; the controls' own change handlers stay quiet meanwhile.
    void Fill();
    void FillModification();
    void FillBackgroundLists();
    void FillGif();
    void FillDesigns();
    void FillFontSlot();
    void DrawSamples();
    // The download buttons and the salute boxes of a tab being shown.
    void CheckLibraries();
    void Download(int library);
    // Table or auxiliary design other than "Gray aristocratic": the graphics library must be there.
    bool GraphicsLibraryOrFallBack();

    void OnLanguage(int index);
    void OnWindowSize(int index);
    void OnFace(int row);
    void OnBack(int row);
    void OnFontName(const QString& name);
    void OnFontScale(int scale);
    void OnBackground();
    void OnMenuDesign(int index);
    void OnTableDesign(int index);
    void OnAuxDesign(int index);
    void OnSpeed();

    QString Text(std::string_view key) const { return WordText(words_, key); }
    void Effect(const char* name);

    Words& words_;
    Settings& settings_;
    QString appFolder_;
    OptionsOwner* owner_ = nullptr;
    bool filling_ = false;

    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, kTabCount> pages_{};
    QComboBox* language_ = nullptr;
    QLabel* flag_ = nullptr;
    QLabel* languageLabel_ = nullptr;
    QLabel* windowSizeLabel_ = nullptr;
    QComboBox* windowSize_ = nullptr;
    QCheckBox* multiplayer_ = nullptr;
    QGroupBox* multimediaGroup_ = nullptr;
    std::array<QCheckBox*, 6> multimedia_{};
    CardsButton* speed_ = nullptr;
    CardsButton* passport_ = nullptr;
    QListWidget* faces_ = nullptr;
    QLabel* samples_ = nullptr;
    QListWidget* backs_ = nullptr;
    QGroupBox* modificationGroup_ = nullptr;
    std::array<QRadioButton*, 3> modification_{};
    QGroupBox* minorGroup_ = nullptr;
    QCheckBox* openCards_ = nullptr;
    QListWidget* fontSlots_ = nullptr;
    QComboBox* fontList_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    QSpinBox* fontScale_ = nullptr;
    CardsButton* defaultFonts_ = nullptr;
    QLabel* fontSample_ = nullptr;
    QGroupBox* backgroundGroup_ = nullptr;
    QComboBox* background_ = nullptr;
    QComboBox* colour_ = nullptr;
    QCheckBox* saveGif_ = nullptr;
    std::array<QRadioButton*, 2> gifScope_{};
    QLabel* delayLabel_ = nullptr;
    QSpinBox* gifDelay_ = nullptr;
    std::array<CardsButton*, kOptionalLibraries.size()> download_{};
    std::vector<std::pair<CardsButton*, int>> shortcuts_;
    QGroupBox* radioGroup_ = nullptr;
    std::array<QRadioButton*, 2> radioSource_{};
    QGroupBox* menuDesignGroup_ = nullptr;
    QGroupBox* tableDesignGroup_ = nullptr;
    QGroupBox* auxDesignGroup_ = nullptr;
    QComboBox* menuDesign_ = nullptr;
    QComboBox* tableDesign_ = nullptr;
    QComboBox* auxDesign_ = nullptr;
    QGroupBox* saluteGroup_ = nullptr;
    QCheckBox* saluteButtons_ = nullptr;
    QCheckBox* saluteCards_ = nullptr;
    CardsButton* ok_ = nullptr;
    JobSlot downloading_;
};

}  // namespace kavra
