#include "ui/windows/aux_window.h"

#include <QPainter>

#include "records/settings.h"
#include "ui/layout/window_layout.h"
#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"

namespace kavra {

AuxLook AuxLookOf(Settings& settings) {
  if (settings.AuxWindowsDesign4) {
    settings.AuxWindowsDesign4 = false;
    settings.AuxWindowsDesign = 2;
  }
  AuxLook look;
  look.smallFontName = QString::fromStdString(settings.FontSmallName);
  look.largeFontName = QString::fromStdString(settings.FontLargeName);
  look.smallFontScale = settings.FontSmallScale;
  look.largeFontScale = settings.FontLargeScale;
  look.newButtons = settings.NewButtons;
  return look;
}

QString WordText(const Words& words, std::string_view key) {
  return QString::fromStdString(words.Word(key));
}

QString RussianSlotWord(const Words& words, std::string_view key) {
  return QString::fromStdString(words.WordIn(1, key));
}

TAuxWindow::TAuxWindow(const AuxLook& look, const HeadingSpec& heading, int clientWidth,
                       int panelHeight, QWidget* parent)
    : QDialog(parent), look_(look), heading_(heading) {
  setModal(true);
  setFixedSize(clientWidth, kDesign2HeadingHeight + panelHeight);
  panel_ = new QWidget(this);
  panel_->setGeometry(0, kDesign2HeadingHeight, clientWidth, panelHeight);
}

void TAuxWindow::SetHeadingTitle(const QString& title) {
  heading_.title = title;
  update();
}

QFont TAuxWindow::SmallFont(int size, bool bold) const {
  return PixelFont(look_.smallFontName, FontSize(size, look_.smallFontScale), bold);
}

QFont TAuxWindow::LargeFont(int size, bool bold) const {
  return PixelFont(look_.largeFontName, FontSize(size, look_.largeFontScale), bold);
}

TZuZCardsButton* TAuxWindow::MakeButton(const QString& text, const QRect& geometry) {
  auto* button = new TZuZCardsButton(panel_);
  button->setGeometry(geometry);
  button->setText(text);
  button->SetColorSB(DRed);
  button->SetFontColor(Qt::white);
  button->SetColorMouse(Qt::yellow);
  button->SetNata(look_.newButtons);
  button->setFont(LargeFont(22, true));
  return button;
}

QLabel* TAuxWindow::MakeLabel(const QString& text, const QRect& geometry, const QColor& colour,
                              int fontSize, bool bold) {
  auto* label = new QLabel(text, panel_);
  label->setGeometry(geometry);
  label->setFont(SmallFont(fontSize, bold));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

namespace {
// Room the plate keeps at each end for its rounded corner and ornament.
constexpr int kTitlePlateMargin = 18;
constexpr int kTitleDesignSize = 40;
}  // namespace

QRect TAuxWindow::TitlePlate() const {
  const QImage picture = Picture(heading_.ribbon);
  if (picture.isNull()) return QRect(0, 0, width(), kDesign2HeadingHeight);
  return QRect(heading_.ribbonOffset, picture.size());
}

QFont TAuxWindow::TitleFont() const {
  const QRect plate = TitlePlate();
  QFont font = SmallFont(kTitleDesignSize, true);
  // A large font scale would make the letters taller than the plate.
  while (font.pixelSize() > 6 && QFontMetrics(font).height() > plate.height() - 2) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  // The title is centred over the window, so the plate side nearer the centre limits its width.
  const int centre = width() / 2;
  const int halfRoom = std::min(centre - plate.left(), plate.left() + plate.width() - centre) - kTitlePlateMargin;
  const int shadow = 1;
  return FontFittingWidth(font, heading_.title.toUpper(), 2 * halfRoom - shadow);
}

QRect TAuxWindow::TitleRect() const {
  const QRect plate = TitlePlate();
  const QFontMetrics metrics(TitleFont());
  const int height = metrics.height() + 1;
  // A smaller title keeps the design title's vertical centre, inside the plate.
  const int designCentre = heading_.titleY + QFontMetrics(SmallFont(kTitleDesignSize, true)).height() / 2;
  const int top = std::clamp(designCentre - height / 2, plate.top(), plate.top() + plate.height() - height);
  const int textWidth = metrics.horizontalAdvance(heading_.title.toUpper());
  return QRect((width() - textWidth) / 2, top, textWidth + 1, height);
}

void TAuxWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PaintDesign2Heading(painter, width(), heading_.ribbon, heading_.ribbonOffset, heading_.title,
                      TitleRect().top(), TitleFont());
}

}  // namespace kavra
