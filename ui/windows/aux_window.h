// Base of the secondary windows: the heading of the window design, the control panel below it and
// owner-drawn buttons styled for the design.
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <string_view>

#include "ui/graphics/cards_button.h"
#include "ui/render/touch_salute.h"
#include "ui/render/window_pictures.h"
#include "words/words.h"

namespace kavra {

class GraphicsLibraryPass;
struct Settings;

// A widget with this property set to true keeps its own ground and text colours in every design
// (a page of light paper with dark print, such as the manual).
inline constexpr const char* kOwnGroundProperty = "kavraOwnGround";

// Reports a missing picture library by its file name ("ZuZCGraph1.dll").
using MissingLibrary = std::function<void(const QString& fileName)>;

// What the secondary windows take from the settings.
struct AuxLook {
    QString smallFontName = QStringLiteral("Comic Sans MS");
    QString largeFontName = QStringLiteral("Comic Sans MS");
    int smallFontScale = 100;
    int largeFontScale = 100;
    bool newButtons = false;
    // The design settings; with `settings` set they are read afresh at every showing, and a missing
    // graphics library switches them (for every window) to design 2.
    bool design4 = false;
    int design = 2;
    Settings* settings = nullptr;
    int gameSpeed = 3;  // paces the speed window's icon
    int language = 0;   // picks the lettered pictures
    QString appFolder;  // where the graphics library is looked for (then in its parent)
    MissingLibrary missingLibrary;
};

// Looks of the secondary windows from the settings, with the graphics library looked for beside
// the executable unless `appFolder` names another folder.
AuxLook AuxLookOf(Settings& settings, const QString& appFolder = {}, MissingLibrary missingLibrary = {});

// The design a window shows: 1..3, or 4 for the dark design.
int ChosenDesign(bool design4, int design);

// Plays a built-in sound effect by name; empty until sound exists.
using EffectPlayer = std::function<void(const QString& name)>;

// The smallest size a label's text is shrunk to so that it fits its place; a text that needs a
// smaller one must wrap or be shortened instead.
inline constexpr int kSmallestFittedText = 9;

// Every one-line text of `root`'s labels, check boxes and option buttons that is wider than its
// place is drawn smaller, down to kSmallestFittedText; a text that fits gets its own font back.
// Run again whenever the texts change (a language change).
void FitTextsToPlaces(QWidget* root);

QString WordText(const Words& words, std::string_view key);
// The few headings that every language reads from the Russian slot.
QString RussianSlotWord(const Words& words, std::string_view key);

struct HeadingSpec {
    QString code;   // the window's row of the design pictures (kWindowPictures)
    QString title;  // the design-2 title, shown in capitals
};

class AuxWindow : public QDialog {
    Q_OBJECT

public:
    // `panelHeight` is the height of the control panel; the client grows by the heading of the
    // design shown.
    AuxWindow(const AuxLook& look, const HeadingSpec& heading, int clientWidth, int panelHeight, QWidget* parent);

    // The container of the window's controls, below the heading.
    QWidget* Panel() const { return panel_; }
    CardsButton* MakeButton(const QString& text, const QRect& geometry);
    QLabel* MakeLabel(const QString& text, const QRect& geometry, const QColor& colour, int fontSize,
                      bool bold = false);
    QFont SmallFont(int size, bool bold = false) const;
    QFont LargeFont(int size, bool bold = false) const;
    const AuxLook& Look() const { return look_; }
    // A new title for the heading (the language changed while the window was open).
    void SetHeadingTitle(const QString& title);
    // The language changed while the window is open: its lettered title and heading pictures are
    // loaded again in `language` and the window is repainted.
    void ReloadLanguagePictures(int language);

    // The design shown now (1..4) and its geometry.
    int Design() const { return design_; }
    int HeadingHeight() const;
    int PanelTop() const { return PanelTopOf(design_); }
    int PanelTopOf(int design) const;
    int ClientHeightOf(int design) const;
    // A colour the window draws text in, as the design shows it: design 4 draws dark text yellow
    // (blue captions in its text colour) so that it reads on the dark background.
    QColor Ink(const QColor& designColour) const;
    // The colour text in `designColour` takes over `ground`: the design's ink, unless that would be
    // hard to read there (a light page of the window's own in design 4).
    QColor Ink(const QColor& designColour, const QColor& ground) const;
    // The colour behind `widget`: that of the nearest parent that fills its background, or the
    // window's own ground (black in design 4).
    QColor GroundOf(const QWidget* widget) const;

    // The ribbon plate of the heading in window coordinates (the whole heading without the picture).
    QRect TitlePlate() const;
    // The title's font: the design size, made smaller when the title would spill past the plate.
    QFont TitleFont() const;
    // The box the title is drawn in, shadow included.
    QRect TitleRect() const;

    // The pictures of design 4 loaded at creation, and the icon strip's timer.
    const QImage& Background() const { return background_; }
    const QImage& LetteredTitle() const { return lettered_; }
    const QImage& HeadingPicture() const { return headingPicture_; }  // design 1
    const QImage& IconStrip() const { return iconStrip_; }
    QTimer& IconTimer() { return iconTimer_; }
    int IconCounter() const { return iconCounter_; }
    // The icon timer's interval for the speed window's game speed.
    static int SpeedIconIntervalMs(int gameSpeed);
    // The burst a closing button plays before the window closes.
    TouchSalute& Salute() { return *salute_; }
    // A button of the window closes it: the burst plays first when the settings ask for it and the
    // window is one that salutes; the Escape key closes at once.
    void done(int result) override;
    // Runs a button's work after the burst (at once when the window does not salute).
    void SaluteThen(std::function<void()> work);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Called after the design is applied, for windows that place controls by design.
    virtual void DesignApplied() {}
    // Client heights per design 1..3 where a window fixes them (0: derived from the heading).
    void SetClientHeights(int design1, int design2, int design3);

private:
    void LoadDesignPictures();
    void LoadLanguagePictures(const GraphicsLibraryPass& library);
    void ApplyDesign();
    void SwitchToDesign2();
    void StyleControls();
    void IconTick();
    void StartIconTimer();
    bool SalutesOnButtons() const;
    QRect HeadingRect() const;
    QPoint Offset(int x, int y, int pictureWidth) const;
    QList<QPoint> IconPositions() const;

    AuxLook look_;
    HeadingSpec heading_;
    const WindowPictures* pictures_ = nullptr;
    QWidget* panel_ = nullptr;
    int clientWidth_ = 0;
    int panelHeight_ = 0;
    int design_ = 2;
    int clientHeights_[4] = {0, 0, 0, 0};
    QImage background_;
    QImage lettered_;
    QImage iconStrip_;
    QImage headingPicture_;  // design 1
    QTimer iconTimer_;
    int iconCounter_ = 0;
    QList<int> iconFrames_;
    TouchSalute* salute_ = nullptr;
    bool closePending_ = false;
};

}  // namespace kavra
