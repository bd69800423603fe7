// The one owner-drawn push button of every window: skins recoloured into a colour scheme.
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <functional>

#include "ui/graphics/colour_scheme.h"

namespace kavra {

enum class GlyphLayout { Left, Right, Centre };

class TZuZCardsButton : public QPushButton {
  Q_OBJECT

 public:
  struct DrawState {
    bool selected = false;
    bool disabled = false;
    bool focused = false;
  };
  using DrawCallback = std::function<void(TZuZCardsButton&, const QRect&, const DrawState&)>;
  using HoverCallback = std::function<void(TZuZCardsButton&)>;

  explicit TZuZCardsButton(QWidget* parent = nullptr);

  void SetColorSB(TColorSB scheme);
  void SetKLightSB(int light);
  void SetHeightSB(THeightSB height);
  void SetNata(bool nata);
  void SetIsFocused(bool focused);
  void SetColorMouse(const QColor& colour);
  void SetLightFont(bool light);
  void SetGrayDis(bool gray);
  void SetKontur(bool kontur);
  void SetSmooth(bool smooth);
  void SetFontColor(const QColor& colour);
  void SetGlyph(const QImage& glyph, GlyphLayout layout = GlyphLayout::Left);

  TColorSB ColorSB() const { return FColorSB; }
  int KLightSB() const { return FKLightSB; }
  THeightSB HeightSB() const { return FHeightSB; }
  bool Nata() const { return FNata; }
  bool MouseInPos() const { return FMouseInPos; }
  QColor FontColor() const { return FontColour; }
  QColor ColorMouse() const { return FColorMouse; }

  DrawCallback FOnDrawButton;
  HoverCallback FOnMouseEnter;
  HoverCallback FOnMouseLeave;

  // The button face alone (skins, middle, glyph, text, focus mark) on a transparent w x h picture;
  // used by paintEvent and by tests that check pixels.
  QImage RenderFace(const DrawState& state) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QImage TransformedSkin(const QString& name, int height) const;

  bool IsFocused = false;
  QColor FColorMouse = Qt::yellow;
  bool FLightFont = true;
  TColorSB FColorSB = DRed;
  int FKLightSB = 0;
  THeightSB FHeightSB = D30;
  bool FGrayDis = false;
  bool FMouseInPos = false;
  bool FKontur = true;
  bool FSmooth = true;
  bool FNata = false;
  QColor FontColour = Qt::white;
  QImage Glyph;
  GlyphLayout GlyphPlace = GlyphLayout::Left;
};

// Built-in skin picture by name ("R29_L" ...); drawn from the row tables when the resource is absent.
QImage ButtonSkin(const QString& name);

}  // namespace kavra
