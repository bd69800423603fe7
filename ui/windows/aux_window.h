// Base of the secondary windows: the heading of the window design, the control panel below it and
// owner-drawn buttons styled for the design.
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <functional>
#include <string_view>

#include "ui/graphics/cards_button.h"
#include "words/words.h"

namespace kavra {

// What the secondary windows take from the settings.
struct AuxLook {
  QString smallFontName = QStringLiteral("Comic Sans MS");
  QString largeFontName = QStringLiteral("Comic Sans MS");
  int smallFontScale = 100;
  int largeFontScale = 100;
  bool newButtons = false;
};

struct Settings;

// Looks of the secondary windows from the settings. Design 4 paints from the graphics library,
// which this installation does not have: the first secondary window switches every window to
// design 2 (the settings change with it).
AuxLook AuxLookOf(Settings& settings);

// Plays a built-in sound effect by name; empty until sound exists.
using EffectPlayer = std::function<void(const QString& name)>;

QString WordText(const Words& words, std::string_view key);
// The few headings that every language reads from the Russian slot.
QString RussianSlotWord(const Words& words, std::string_view key);

struct HeadingSpec {
  QString ribbon;        // design 2 ribbon picture ("GCap300" ...)
  QPoint ribbonOffset;
  QString title;         // shown in capitals
  int titleY = 10;
};

class TAuxWindow : public QDialog {
  Q_OBJECT

 public:
  TAuxWindow(const AuxLook& look, const HeadingSpec& heading, int clientWidth, int panelHeight,
             QWidget* parent);

  // The container of the window's controls, below the heading.
  QWidget* Panel() const { return panel_; }
  TZuZCardsButton* MakeButton(const QString& text, const QRect& geometry);
  QLabel* MakeLabel(const QString& text, const QRect& geometry, const QColor& colour, int fontSize,
                    bool bold = false);
  QFont SmallFont(int size, bool bold = false) const;
  QFont LargeFont(int size, bool bold = false) const;
  const AuxLook& Look() const { return look_; }
  // A new title for the heading (the language changed while the window was open).
  void SetHeadingTitle(const QString& title);

  // The ribbon plate of the heading in window coordinates (the whole heading without the picture).
  QRect TitlePlate() const;
  // The title's font: the design size, made smaller when the title would spill past the plate.
  QFont TitleFont() const;
  // The box the title is drawn in, shadow included.
  QRect TitleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AuxLook look_;
  HeadingSpec heading_;
  QWidget* panel_ = nullptr;
};

}  // namespace kavra
