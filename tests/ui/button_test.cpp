#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "ui/graphics/cards_button.h"
#include "ui/graphics/colour_scheme.h"

namespace kavra {
namespace {

TEST(ColourScheme, TransformTable) {
    const Rgb base{200, 100, 50};
    struct Case {
        TColorSB scheme;
        Rgb expected;
    };
    const Case cases[] = {
        {DRed, {200, 100, 50}},
        {DGreen, {100, 200, 50}},
        {DBlue, {50, 200, 200}},
        {DNavy, {50, 100, 200}},
        {DYellow, {200, 200, 50}},
        {DViolet, {200, 100, 200}},
        // B' = round(35) = 35, G' = 35 + round(165 x 0.4) = 101.
        {DOrang, {200, 101, 35}},
        {DCards, {140, 0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.scheme));
        EXPECT_EQ(TransformColour(base, c.scheme, 0, false), c.expected);
    }
    // DOrang leaves colours that are not red-dominant alone.
    EXPECT_EQ(TransformColour({100, 200, 50}, DOrang, 0, false), (Rgb{100, 200, 50}));
}

TEST(ColourScheme, LighteningRoundsHalvesToEven) {
    // 136 + 119 x 0.5 = 195.5 -> 196; 127.5 -> 128.
    EXPECT_EQ(TransformColour(RgbFromHex(0x880000), DRed, 50, false), (Rgb{196, 128, 128}));
    EXPECT_EQ(TransformColour(RgbFromHex(0x880000), DRed, 100, false), (Rgb{255, 255, 255}));
}

TEST(ColourScheme, NataKeepsFarColoursUnderCards) {
    // White is far from pure red: kept under DCards and the lightening.
    EXPECT_EQ(TransformColour({255, 255, 255}, DCards, 50, true), (Rgb{255, 255, 255}));
    // A red pixel takes the alternative DCards mapping.
    EXPECT_EQ(TransformColour({200, 20, 20}, DCards, 0, true), (Rgb{120, 14, 200}));
}

TEST(ColourScheme, RowTablesAndSkinChoice) {
    EXPECT_EQ(RowTable(30).size(), 29u);
    EXPECT_EQ(RowTable(45).size(), 44u);
    EXPECT_EQ(RowTable(60).size(), 59u);
    EXPECT_TRUE(RowTable(36).empty());
    // Row 16 of a 30-pixel button is 880000; in DNavy it becomes 000088.
    EXPECT_EQ(TransformColour(RgbFromHex(RowTable(30)[15]), DNavy, 0, false), RgbFromHex(0x000088));
    EXPECT_STREQ(SkinStem(36, false), "R44");
    EXPECT_EQ(CapWidthFor(36), 10);
    EXPECT_EQ(CapWidthFor(30), 8);
    EXPECT_EQ(CapWidthFor(60), 17);
    EXPECT_STREQ(SkinStem(30, true), "Q29");
}

class ButtonPaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "button_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

TEST_F(ButtonPaint, MiddleRowsUseTheSchemeColour) {
    CardsButton button;
    button.resize(120, 30);
    button.SetColorSB(DNavy);
    const QImage face = button.RenderFace({});
    // Row 16 (y = 15) at the middle column, away from the text: 000088 in navy.
    EXPECT_EQ(face.pixelColor(20, 15).rgb(), QColor(0, 0, 0x88).rgb());
    button.SetColorSB(DRed);
    EXPECT_EQ(button.RenderFace({}).pixelColor(20, 15).rgb(), QColor(0x88, 0, 0).rgb());
}

TEST_F(ButtonPaint, PressedFaceShiftsByOnePixel) {
    CardsButton button;
    button.resize(120, 30);
    const QImage normal = button.RenderFace({});
    CardsButton::DrawState pressed;
    pressed.selected = true;
    const QImage down = button.RenderFace(pressed);
    EXPECT_EQ(down.pixelColor(21, 16).rgb(), normal.pixelColor(20, 15).rgb());
}

TEST_F(ButtonPaint, DisabledTextColourFollowsGrayDis) {
    CardsButton button;
    button.resize(200, 45);
    button.setText(QStringLiteral("WWWWWWWW"));
    QFont font = button.font();
    font.setPixelSize(30);
    font.setBold(true);
    button.setFont(font);
    button.SetFontColor(QColor(0, 255, 0));
    CardsButton::DrawState disabled;
    disabled.disabled = true;
    const auto countColour = [](const QImage& image, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
        return count;
    };
    EXPECT_GT(countColour(button.RenderFace(disabled), qRgb(0, 255, 0)), 20);
    button.SetGrayDis(true);
    const QImage grey = button.RenderFace(disabled);
    EXPECT_EQ(countColour(grey, qRgb(0, 255, 0)), 0);
    EXPECT_GT(countColour(grey, qRgb(192, 192, 192)), 20);
    // The face itself goes grey too: nothing of the red skin is left to read as a live button.
    int coloured = 0;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const QColor pixel = QColor::fromRgba(grey.pixel(x, y));
            if (pixel.alpha() > 0 && pixel.hslSaturation() > 40) ++coloured;
        }
    }
    EXPECT_EQ(coloured, 0);
}

TEST_F(ButtonPaint, LongCaptionShrinksInsteadOfBeingCut) {
    CardsButton button;
    button.resize(100, 30);
    QFont font = button.font();
    font.setPixelSize(20);
    button.setFont(font);
    button.setText(QStringLiteral("WWWWWWWWWWWW"));
    button.SetFontColor(QColor(0, 255, 0));
    const QImage face = button.RenderFace({});
    // Text pixels stay inside the caps: nothing green in the outer 8 columns.
    for (int y = 0; y < face.height(); ++y) {
        for (int x : {0, 1, 2, 3, 4, 5, 96, 97, 98, 99}) {
            const QColor c = face.pixelColor(x, y);
            EXPECT_FALSE(c.green() > 200 && c.red() < 100) << x << "," << y;
        }
    }
}

// The caption's font keeps to the face both ways, and is the largest that does: a short caption
// keeps its size, a long one (a long translation) and a tall one (a large font scale) shrink.
TEST_F(ButtonPaint, CaptionFontIsTheLargestThatFitsTheFace) {
    const struct {
        const char* name;
        const char* text;
        int pixelSize;
        bool shrinks;
    } cases[] = {
        {"fits", "Ok", 18, false},
        {"too long", "WWWWWWWWWWWW", 20, true},
        {"too tall", "Ok", 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardsButton button;
        button.resize(100, 30);
        QFont font = button.font();
        font.setPixelSize(c.pixelSize);
        button.setFont(font);
        button.setText(QString::fromUtf8(c.text));
        const QFont fitted = button.CaptionFont();
        const auto fits = [&](const QFont& f) {
            const QFontMetrics metrics(f);
            return metrics.horizontalAdvance(button.text()) <= button.CaptionRoom() &&
                   metrics.boundingRect(QRect(), Qt::TextSingleLine, button.text()).height() <= button.height();
        };
        EXPECT_EQ(fitted.pixelSize() < c.pixelSize, c.shrinks);
        EXPECT_TRUE(fits(fitted));
        if (c.shrinks) {
            QFont larger = fitted;
            larger.setPixelSize(fitted.pixelSize() + 1);
            EXPECT_FALSE(fits(larger));
        }
    }
}

// A shown window with one button at (20, 20), 100 x 30, and a pointer that moves without Qt
// having delivered the matching enter and leave events yet (the events only queue).
class ButtonUnderPointer : public ButtonPaint {
public:
    ButtonUnderPointer() {
        window.setGeometry(0, 0, 300, 200);
        button = new CardsButton(&window);
        button->setGeometry(20, 20, 100, 30);
        button->setText(QStringLiteral("To Begin"));
        window.show();
    }
    ~ButtonUnderPointer() override { CardsButton::SetClock({}); }
    void PointerAt(QPoint inWindow) { QCursor::setPos(window.mapToGlobal(inWindow)); }

    QWidget window;
    // A window of its own that may be laid over the button's window (a dialog).
    QWidget cover;
    CardsButton* button = nullptr;
};

// The hover colour follows the pointer when the button changes under a pointer that stands still
// or that left while no leave event could arrive.
TEST_F(ButtonUnderPointer, HoverFollowsThePointerThroughChanges) {
    const QPoint onButton(60, 35);
    const QPoint offButton(200, 150);
    struct Case {
        const char* name;
        bool hoveredBefore;
        std::function<void(ButtonUnderPointer&)> change;
        bool hoveredAfter;
    };
    const Case cases[] = {
        {"moved away from a still pointer", true, [](auto& t) { t.button->move(150, 120); }, false},
        {"moved under a still pointer", false,
         [&](auto& t) {
             t.PointerAt(onButton + QPoint(0, 100));
             t.button->move(20, 120);
         },
         true},
        {"shrunk away from a still pointer", true, [](auto& t) { t.button->resize(30, 30); }, false},
        {"re-enabled after the pointer left", true,
         [&](auto& t) {
             t.button->setEnabled(false);
             t.PointerAt(offButton);
             t.button->setEnabled(true);
         },
         false},
        {"shown again after the pointer left", true,
         [&](auto& t) {
             t.button->hide();
             t.PointerAt(offButton);
             t.button->show();
         },
         false},
        {"hidden under the pointer", true, [](auto& t) { t.button->hide(); }, false},
        {"shown again under a window that covers it", true,
         [&](auto& t) {
             t.cover.setGeometry(QRect(t.window.mapToGlobal(QPoint(0, 0)), QSize(300, 200)));
             t.cover.show();
             t.button->hide();
             t.button->show();
         },
         false},
        {"caption changed after the pointer left", true,
         [&](auto& t) {
             t.PointerAt(offButton);
             t.button->setText(QStringLiteral("Fold"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cover.hide();
        button->setGeometry(20, 20, 100, 30);
        button->setEnabled(true);
        button->show();
        PointerAt(c.hoveredBefore ? onButton : offButton);
        if (c.hoveredBefore) {
            QEnterEvent enter(QPointF(40, 15), QPointF(60, 35), button->mapToGlobal(QPointF(40, 15)));
            QApplication::sendEvent(button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
        }
        ASSERT_EQ(button->MouseInPos(), c.hoveredBefore);
        c.change(*this);
        EXPECT_EQ(button->MouseInPos(), c.hoveredAfter);
    }
}

// A second click right after the caption changed is ignored; a click once the caption settled is not.
TEST_F(ButtonUnderPointer, NewCaptionIgnoresClicksWhileItSettles) {
    qint64 now = 1000;
    CardsButton::SetClock([&] { return now; });
    QSignalSpy clicks(button, &QPushButton::clicked);
    button->setText(QStringLiteral("Fold"));
    struct Case {
        qint64 after;
        int clicksExpected;
    };
    for (const Case c : {Case{0, 0}, Case{150, 0}, Case{CardsButton::kCaptionSettleMs - 1, 0},
                         Case{CardsButton::kCaptionSettleMs, 1}, Case{2000, 1}}) {
        SCOPED_TRACE(c.after);
        now = 1000 + c.after;
        clicks.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks.size(), c.clicksExpected);
        clicks.clear();
        // A quick second click arrives as a double click and its release.
        const QPointF inside(50, 15);
        QMouseEvent second(QEvent::MouseButtonDblClick, inside, button->mapToGlobal(inside), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &second);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        EXPECT_EQ(clicks.size(), c.clicksExpected) << "a double click";
        clicks.clear();
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks.size(), c.clicksExpected) << "the space key";
    }
    // Setting the same caption again does not restart the settle time.
    button->setText(QStringLiteral("Fold"));
    clicks.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
    // A click from code is the program's own and always goes through.
    button->setText(QStringLiteral("Check"));
    clicks.clear();
    button->click();
    EXPECT_EQ(clicks.size(), 1);
}

}  // namespace
}  // namespace kavra
