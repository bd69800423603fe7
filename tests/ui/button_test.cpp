#include <gtest/gtest.h>

#include <QApplication>

#include "ui/graphics/cards_button.h"
#include "ui/graphics/colour_scheme.h"

namespace kavra {
namespace {

TEST(ColourScheme, TransformTable) {
  const Rgb base{200, 100, 50};
  struct Case { TColorSB scheme; Rgb expected; };
  const Case cases[] = {
      {DRed, {200, 100, 50}},  {DGreen, {100, 200, 50}}, {DBlue, {50, 200, 200}},
      {DNavy, {50, 100, 200}}, {DYellow, {200, 200, 50}}, {DViolet, {200, 100, 200}},
      // B' = round(35) = 35, G' = 35 + round(165 x 0.4) = 101.
      {DOrang, {200, 101, 35}}, {DCards, {140, 0, 200}},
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
  TZuZCardsButton button;
  button.resize(120, 30);
  button.SetColorSB(DNavy);
  const QImage face = button.RenderFace({});
  // Row 16 (y = 15) at the middle column, away from the text: 000088 in navy.
  EXPECT_EQ(face.pixelColor(20, 15).rgb(), QColor(0, 0, 0x88).rgb());
  button.SetColorSB(DRed);
  EXPECT_EQ(button.RenderFace({}).pixelColor(20, 15).rgb(), QColor(0x88, 0, 0).rgb());
}

TEST_F(ButtonPaint, PressedFaceShiftsByOnePixel) {
  TZuZCardsButton button;
  button.resize(120, 30);
  const QImage normal = button.RenderFace({});
  TZuZCardsButton::DrawState pressed;
  pressed.selected = true;
  const QImage down = button.RenderFace(pressed);
  EXPECT_EQ(down.pixelColor(21, 16).rgb(), normal.pixelColor(20, 15).rgb());
}

TEST_F(ButtonPaint, DisabledTextColourFollowsGrayDis) {
  TZuZCardsButton button;
  button.resize(200, 45);
  button.setText(QStringLiteral("WWWWWWWW"));
  QFont font = button.font();
  font.setPixelSize(30);
  font.setBold(true);
  button.setFont(font);
  button.SetFontColor(QColor(0, 255, 0));
  TZuZCardsButton::DrawState disabled;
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
}


TEST_F(ButtonPaint, LongCaptionShrinksInsteadOfBeingCut) {
  TZuZCardsButton button;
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

}  // namespace
}  // namespace kavra
