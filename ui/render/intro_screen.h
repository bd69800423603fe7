// The intro screen shown from start-up until the first click or key.
#pragma once

#include <QImage>
#include <QString>

namespace kavra {

inline constexpr const char* kVersionText = "V 5.7f";

struct IntroContent {
    QImage background;    // the table background at 760 x 500 (may be null)
    QColor windowColour;  // seen where no background covers
    QString title;        // the product name in the current language
    QImage logo;          // drawn twice, beside the title (may be null)
};

inline constexpr int kIntroLights = 4;

// Draws the whole intro on `buffer` (760 x 500) for the given 20 ms tick: the panel, then the lights.
void PaintIntro(QImage& buffer, const IntroContent& content, int tick);
// Everything but the lights; with a `clip`, only the pixels inside it change.
void PaintIntroPanel(QImage& buffer, const IntroContent& content, int tick, const QRect& clip = QRect());
// The four lights, drawn over what `buffer` holds.
void PaintIntroLights(QImage& buffer, int tick);

// Pixels that light 0..3 touches at the tick.
QRect IntroLightBounds(int light, int tick);
// Pixels that the title letters and their shadow touch; they change colour only when the shift does.
QRect IntroTitleBounds(const QString& title);
int IntroTitleColourShift(int tick);

// The title letters cycle through ten colours, moving on every ten ticks.
QColor IntroTitleColour(int letter, int tick);

// Centre of light 0..3 on its way round the rectangle (155, 68) - (550, 362).
QPointF IntroLightPosition(int light, int tick);

// Caption recolouring by CaptionStyle (1 keeps the picture's colours, 8 is grey).
QImage RecolourCaption(const QImage& picture, int style);

}  // namespace kavra
