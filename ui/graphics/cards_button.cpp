/*
 * Draws a skinned push button: end caps and a middle strip taken from skin pictures, or built from
 * the row table when a resource is missing. The pieces are recoloured by scheme and lightness,
 * then the glyph, the caption, an optional owner-draw hook and a focus mark are added. paintEvent
 * gathers the pressed, enabled and focus states and hands them to RenderFace, which builds the
 * whole picture off-screen. The hover flag FMouseInPos is kept by the enter, leave, move, show,
 * hide, resize and enable handlers, which check it against the real pointer. For a settle time
 * after a visible caption change, presses and Space are swallowed; that time is measured on one
 * clock that every button shares and that can be replaced.
 */
#include "ui/graphics/cards_button.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kavra {

namespace {

// Alpha is passed separately because Rgb carries none.
QRgb ToQRgb(Rgb c, int alpha) { return qRgba(c.r, c.g, c.b, alpha); }

// The skins' nominal picture heights (one row less than the button's nominal height).
int SkinHeightForStem(const QString& stem) {
    // Matched on the stem's ending; any other stem falls back to the tallest skin.
    if (stem.endsWith("29")) return 29;
    if (stem.endsWith("44")) return 44;
    return 59;
}

// A skin piece drawn from the row table when the built-in picture is missing, so buttons keep
// their shape and shading.
QImage SyntheticSkin(const QString& name) {
    // The first three characters are read as the stem and everything from the fifth character on
    // as the part: "L", "R" or "2".
    const QString stem = name.left(3);
    const QString part = name.mid(4);
    const int skinHeight = SkinHeightForStem(stem);
    // The row table is indexed for the button height, one more than the skin height, and gives one
    // colour per row.
    const auto rows = RowTable(skinHeight + 1);
    const int capWidth = CapWidthFor(skinHeight + 1);
    // The middle piece is one column wide and is stretched by the caller; the end pieces are one
    // cap wide.
    const int width = part == "2" ? 1 : capWidth;
    QImage image(width, skinHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < skinHeight; ++y) {
        const QRgb colour = ToQRgb(RgbFromHex(rows[y]), 255);
        for (int x = 0; x < width; ++x) image.setPixel(x, y, colour);
    }
    if (part == "2") return image;
    // Round the outer end: clear pixels outside a half-ellipse anchored at the inner edge.
    const double radius = capWidth;
    const double halfHeight = skinHeight / 2.0;
    for (int y = 0; y < skinHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const double fromInner = part == "L" ? (width - 0.5 - x) : (x + 0.5);
            const double dy = (y + 0.5 - halfHeight) / halfHeight;
            const double dx = fromInner / radius;
            // A pixel stays when 0.9·dx² + |dy|⁶ ≤ 1. In the middle row dx stays below 1, so the
            // whole row is kept; near the top and bottom |dy|⁶ nears 1 and clears all but the
            // inner columns. For L the distance is counted from the right edge, for R from the
            // left.
            const double reach = dx * dx * 0.9 + std::pow(std::abs(dy), 6);
            if (reach > 1.0) image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

// Shared by every CardsButton and changed only through SetCaptionSettleMs, which keeps it at 0 or
// above.
int captionSettleMs = CardsButton::kCaptionSettleMs;
// Empty unless SetClock installs a clock; a set clock replaces the monotonic timer for every
// button.
std::function<qint64()> clockMs;

qint64 NowMs() {
    if (clockMs) return clockMs();
    // Started on first use, so the times are counted from the first query; only differences
    // between them are used.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid()) monotonic.start();
    return monotonic.elapsed();
}

}  // namespace

QImage ButtonSkin(const QString& name) {
    // Loaded from a Qt resource named after the piece. The result is converted to
    // non-premultiplied ARGB32 so that TransformedSkin can edit colour values directly.
    QImage image(":/" + name);
    if (image.isNull()) return SyntheticSkin(name);
    return image.convertToFormat(QImage::Format_ARGB32);
}

CardsButton::CardsButton(QWidget* parent) : QPushButton(parent) {
    resize(100, 30);
    setFlat(true);
    // Hover and mouse tracking deliver enter, leave and move events without a pressed button, and
    // SetMouseInPos relies on them.
    setAttribute(Qt::WA_Hover, true);
    setMouseTracking(true);
}

// A negative value becomes 0, which turns the settle guard off.
void CardsButton::SetCaptionSettleMs(int milliseconds) { captionSettleMs = std::max(0, milliseconds); }

void CardsButton::SetClock(std::function<qint64()> nowMs) { clockMs = std::move(nowMs); }

void CardsButton::setText(const QString& caption) {
    // An unchanged caption does not restart the settle time.
    if (caption == text()) return;
    QPushButton::setText(caption);
    // Only a caption the person could have seen change can catch a click meant for the old one;
    // the captions a window gets before it is shown leave its buttons ready at once.
    if (isVisible()) {
        captionChangedAt_ = NowMs();
        captionEverChanged_ = true;
    }
    // After each caption change, the hover state is read again from the real pointer, so the
    // highlight and hover callbacks match where the pointer is now.
    SyncHoverWithPointer();
}

bool CardsButton::CaptionSettling() const {
    // The flag keeps a button whose caption never changed while visible from ever being blocked.
    // If captionSettleMs were 500, a change at 1000 would swallow a press at 1200 and let one at
    // 1500 through.
    return captionEverChanged_ && NowMs() - captionChangedAt_ < captionSettleMs;
}

void CardsButton::SetColorSB(TColorSB scheme) {
    if (FColorSB == scheme) return;
    FColorSB = scheme;
    update();
}

void CardsButton::SetKLightSB(int light) {
    // Clamped to 0..100; the button is redrawn only when the clamped value differs.
    light = std::clamp(light, 0, 100);
    if (FKLightSB == light) return;
    FKLightSB = light;
    update();
}

void CardsButton::SetHeightSB(THeightSB height) {
    FHeightSB = height;
    // D30 gives 30 pixels, D45 gives 45, and any other choice gives 60; the width is kept.
    resize(width(), height == D30 ? 30 : height == D45 ? 45 : 60);
    update();
}

void CardsButton::SetNata(bool nata) {
    if (FNata == nata) return;
    FNata = nata;
    update();
}

void CardsButton::SetIsFocused(bool focused) {
    IsFocused = focused;
    update();
}

void CardsButton::SetColorMouse(const QColor& colour) {
    FColorMouse = colour;
    update();
}

void CardsButton::SetLightFont(bool light) {
    FLightFont = light;
    update();
}

void CardsButton::SetGrayDis(bool gray) {
    FGrayDis = gray;
    update();
}

void CardsButton::SetKontur(bool kontur) {
    FKontur = kontur;
    update();
}

void CardsButton::SetSmooth(bool smooth) {
    FSmooth = smooth;
    update();
}

void CardsButton::SetFontColor(const QColor& colour) {
    FontColour = colour;
    update();
}

void CardsButton::SetGlyph(const QImage& glyph, GlyphLayout layout) {
    Glyph = glyph;
    GlyphPlace = layout;
    update();
}

QImage CardsButton::TransformedSkin(const QString& name, int /*height*/) const {
    QImage skin = ButtonSkin(name);
    // The DRed scheme at lightness 0 returns the picture as loaded. Otherwise every visible pixel
    // goes through TransformColour, and its alpha is kept.
    if (FColorSB == DRed && FKLightSB == 0) return skin;
    for (int y = 0; y < skin.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(skin.scanLine(y));
        for (int x = 0; x < skin.width(); ++x) {
            const QRgb p = line[x];
            // Fully transparent pixels are skipped, so the rounded ends keep their cut-outs.
            if (qAlpha(p) == 0) continue;
            const Rgb out = TransformColour({qRed(p), qGreen(p), qBlue(p)}, FColorSB, FKLightSB, FNata);
            line[x] = ToQRgb(out, qAlpha(p));
        }
    }
    return skin;
}

namespace {

// Greys a premultiplied face and narrows its range to a dim band, keeping its alpha.
void FadeToGrey(QImage& face) {
    constexpr int kDimBase = 70;
    constexpr double kDimRange = 0.45;
    for (int y = 0; y < face.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0) continue;
            // The pixel is unpremultiplied so the grey reflects its colour rather than its
            // coverage. Grey 200 gives 70 + 90 = 160, and the whole range maps into 70..184.
            const int grey = qGray(qUnpremultiply(pixel));
            const int dim = kDimBase + static_cast<int>(grey * kDimRange);
            line[x] = qPremultiply(qRgba(dim, dim, dim, alpha));
        }
    }
}

}  // namespace

QRect CardsButton::CaptionRect() const {
    const int h = height();
    QRect textRect(0, 0, width(), h);
    // With Nata the caption is drawn one pixel higher.
    if (FNata) textRect.translate(0, -1);
    if (Glyph.isNull() || GlyphPlace == GlyphLayout::Centre) return textRect;
    const bool nominal = IsNominalHeight(h);
    const int cap = CapWidthFor(h);
    // A side glyph takes its width plus a gap from the text area. At nominal height 30, a 16-pixel
    // glyph moves the edge by 41; other heights use 1.6 caps plus 10.
    const int offset = Glyph.width() + (nominal ? (h == 30 ? 25 : h == 45 ? 28 : 30) : int(cap * 1.6) + 10);
    if (GlyphPlace == GlyphLayout::Left) {
        textRect.setLeft(textRect.left() + offset);
    } else {
        textRect.setRight(textRect.right() - offset);
    }
    return textRect;
}

// Both caps come off the caption width, so the room can be zero or negative on a narrow button.
int CardsButton::CaptionRoom() const { return CaptionRect().width() - 2 * CapWidthFor(height()); }

QFont CardsButton::CaptionFont() const {
    // A caption longer than the face (long translations) or taller than it (a large font scale) is
    // drawn smaller instead of being cut.
    QFont textFont = font();
    const int room = CaptionRoom();
    // No room, a point-sized font (pixelSize -1) or an empty caption keeps the font unchanged.
    if (room <= 0 || textFont.pixelSize() <= 0 || text().isEmpty()) return textFont;
    // The line's height with every face the caption needs (Chinese letters come from another).
    const auto lineHeight = [this](const QFont& font) {
        return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine, text()).height();
    };
    const int needed = QFontMetrics(textFont).horizontalAdvance(text());
    if (needed <= room && lineHeight(textFont) <= height()) return textFont;
    // Advances do not shrink exactly with the size: a proportional guess, then step down until the
    // caption fits.
    constexpr int kSmallestCaption = 6;
    int size = textFont.pixelSize();
    // The proportional guess: 12 px needing 150 in a room of 100 becomes max(6, 1200/150) = 8. The
    // loop then shrinks further only while width or height still overflows.
    if (needed > room) size = std::max(kSmallestCaption, size * room / needed);
    textFont.setPixelSize(size);
    // The loop stops at 6 pixels even if the caption still does not fit.
    while (size > kSmallestCaption &&
           (QFontMetrics(textFont).horizontalAdvance(text()) > room || lineHeight(textFont) > height())) {
        textFont.setPixelSize(--size);
    }
    return textFont;
}

QImage CardsButton::RenderFace(const DrawState& state) const {
    const int w = width();
    const int h = height();
    QImage face(w, h, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    // A button too small for a skin row stays transparent.
    if (w <= 0 || h <= 1) return face;
    const bool nominal = IsNominalHeight(h);
    const int cap = CapWidthFor(h);
    const QString stem = SkinStem(h, FNata);
    {
        QPainter painter(&face);
        // Only off-nominal heights, where the skins are scaled, may be smoothed.
        const bool smooth = !nominal && FSmooth;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(QRect(0, 0, cap, h - 1), TransformedSkin(stem + "_L", h));
        // The skins fill h - 1 rows, and the right cap ends one column before the edge. The last
        // row and column stay empty, and the one-pixel pressed shift moves the face into that
        // space.
        painter.drawImage(QRect(w - cap - 1, 0, cap, h - 1), TransformedSkin(stem + "_R", h));
        // The middle skin is stretched for off-nominal heights, for the DCards scheme and for
        // Nata. Otherwise the middle is drawn line by line from the row table between the insets,
        // recoloured without the Nata flag.
        if (!nominal || FColorSB == DCards || FNata) {
            painter.drawImage(QRect(cap, 0, std::max(0, w - 2 * cap), h - 1), TransformedSkin(stem + "_2", h));
        } else {
            const auto rows = RowTable(h);
            const int inset = RowInsetFor(h);
            for (int i = 1; i <= h - 1; ++i) {
                const Rgb colour = TransformColour(RgbFromHex(rows[i - 1]), FColorSB, FKLightSB, false);
                painter.setPen(QColor(colour.r, colour.g, colour.b));
                painter.drawLine(inset, i - 1, w - inset - 1, i - 1);
            }
        }
        if (!Glyph.isNull()) {
            // The glyph is centred vertically within the h - 1 skin rows.
            const int top = (h - Glyph.height() - 1) / 2;
            const int margin = nominal ? (h == 30 ? 15 : h == 45 ? 18 : 20) : int(1.6 * cap);
            int left = margin;
            if (GlyphPlace == GlyphLayout::Right) left = w - margin - Glyph.width();
            if (GlyphPlace == GlyphLayout::Centre) left = (w - Glyph.width()) / 2;
            painter.drawImage(left, top, Glyph);
        }
    }
    // A button that is out of use shows a dim grey face, so it never reads as one to press.
    if (state.disabled && FGrayDis) FadeToGrey(face);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // A pressed button draws the face and the caption one pixel right and down.
    painter.drawImage(state.selected ? QPoint(1, 1) : QPoint(0, 0), face);

    QColor textColour = FontColour;
    // The hover colour applies only with the light-font option on an enabled button. A greyed
    // disabled button gets light grey text, which overrides both.
    if (FLightFont && FMouseInPos && !state.disabled) textColour = FColorMouse;
    if (state.disabled && FGrayDis) textColour = QColor(192, 192, 192);
    QRect textRect = CaptionRect();
    if (state.selected) textRect.translate(1, 1);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (Glyph.isNull() || GlyphPlace == GlyphLayout::Centre) {
        flags |= Qt::AlignHCenter;
    } else {
        flags |= GlyphPlace == GlyphLayout::Left ? Qt::AlignLeft : Qt::AlignRight;
    }
    const QFont textFont = CaptionFont();
    painter.setFont(textFont);
    painter.setPen(textColour);
    painter.drawText(textRect, flags, text());

    // The painter is closed while the owner-draw hook runs and reopened on the same image
    // afterwards, so the focus mark still goes on top. The hook receives a non-const button from
    // this const method.
    if (FOnDrawButton) {
        painter.end();
        auto& self = const_cast<CardsButton&>(*this);
        self.FOnDrawButton(self, rect(), state);
        painter.begin(&result);
    }

    // The focus mark needs real focus, the IsFocused flag and the Kontur option together.
    if (state.focused && IsFocused && FKontur) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const int shift = state.selected ? 1 : 0;
        if (!FNata) {
            const Rgb pen = FocusOutlineColour(FColorSB);
            int insetX, insetY, corner;
            if (h == 30) {
                insetX = 7;
                insetY = 4;
                corner = 7;
            } else if (h == 45) {
                insetX = 9;
                insetY = 5;
                corner = 9;
            } else if (h == 60) {
                insetX = 11;
                insetY = 6;
                corner = 11;
            } else {
                const int b = h <= 20 ? 3 : h <= 30 ? 4 : h <= 60 ? 5 : 6;
                insetX = static_cast<int>(std::nearbyint(0.8 * cap));
                insetY = b;
                corner = 2 * b;
            }
            painter.setPen(QColor(pen.r, pen.g, pen.b));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(insetX + shift, insetY + shift, w - 2 * insetX - 1, h - 2 * insetY - 1),
                                    corner / 2.0, corner / 2.0);
        } else {
            // Nata buttons get two dots beside the caps instead of an outline; at h 45 the dots
            // are 5 pixels across.
            const int g = h <= 20 ? 3 : h <= 30 ? 4 : h <= 45 ? 5 : h <= 60 ? 6 : 7;
            const Rgb dot = FocusDotColour(FColorSB);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(dot.r, dot.g, dot.b));
            const int top = (h - g) / 2 + shift;
            painter.drawEllipse(QRect(cap + shift, top, g, g));
            painter.drawEllipse(QRect(w - cap - g - 1 + shift, top, g, g));
        }
    }
    return result;
}

void CardsButton::paintEvent(QPaintEvent*) {
    DrawState state;
    state.selected = isDown();
    state.disabled = !isEnabled();
    state.focused = hasFocus();
    QPainter painter(this);
    // The face is rebuilt on every paint; nothing is cached between paints.
    painter.drawImage(0, 0, RenderFace(state));
}

void CardsButton::SetMouseInPos(bool inside) {
    // Callbacks fire only on a real change, so a repeated enter or leave reports once.
    if (FMouseInPos == inside) return;
    FMouseInPos = inside;
    update();
    const HoverCallback& callback = inside ? FOnMouseEnter : FOnMouseLeave;
    if (callback) callback(*this);
}

void CardsButton::SyncHoverWithPointer() {
    const QPoint pointer = QCursor::pos();
    bool inside = isVisible() && rect().contains(mapFromGlobal(pointer));
    // A window over the button (a dialog opened from the menu) holds the pointer, not the button.
    if (inside) {
        const QWidget* under = QApplication::widgetAt(pointer);
        // A child widget under the pointer still counts as inside.
        inside = under == nullptr || under == this || isAncestorOf(under);
    }
    SetMouseInPos(inside);
}

void CardsButton::enterEvent(QEnterEvent* event) {
    SetMouseInPos(true);
    QPushButton::enterEvent(event);
}

void CardsButton::leaveEvent(QEvent* event) {
    SetMouseInPos(false);
    QPushButton::leaveEvent(event);
}

void CardsButton::mouseMoveEvent(QMouseEvent* event) {
    // During a press the button keeps receiving moves outside its area, so the inside flag is
    // recomputed from the position.
    SetMouseInPos(rect().contains(event->position().toPoint()));
    QPushButton::mouseMoveEvent(event);
}

void CardsButton::changeEvent(QEvent* event) {
    // Hover is read again on an enabled change, since the hover colour depends on being enabled.
    // Font changes also repaint, because the caption font is derived from the widget font.
    if (event->type() == QEvent::EnabledChange) SyncHoverWithPointer();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QPushButton::changeEvent(event);
}

void CardsButton::showEvent(QShowEvent* event) {
    // Showing, moving or resizing can put the button under a pointer that has not moved, or away
    // from it, and that gives no enter or leave event.
    SyncHoverWithPointer();
    QPushButton::showEvent(event);
}

void CardsButton::hideEvent(QHideEvent* event) {
    // A hidden button is never hovered.
    SetMouseInPos(false);
    QPushButton::hideEvent(event);
}

void CardsButton::moveEvent(QMoveEvent* event) {
    SyncHoverWithPointer();
    QPushButton::moveEvent(event);
}

void CardsButton::resizeEvent(QResizeEvent* event) {
    SyncHoverWithPointer();
    QPushButton::resizeEvent(event);
}

void CardsButton::mousePressEvent(QMouseEvent* event) {
    // Swallowed rather than ignored: an ignored press would reach the window under the button.
    if (event->button() == Qt::LeftButton && CaptionSettling()) return event->accept();
    QPushButton::mousePressEvent(event);
}

void CardsButton::keyPressEvent(QKeyEvent* event) {
    // Only the first Space press is held back while settling; auto-repeats go on to QPushButton.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && CaptionSettling()) return event->accept();
    QPushButton::keyPressEvent(event);
}

void CardsButton::focusInEvent(QFocusEvent* event) {
    // Repaints so the focus outline or dots appear and vanish with focus.
    update();
    QPushButton::focusInEvent(event);
}

void CardsButton::focusOutEvent(QFocusEvent* event) {
    update();
    QPushButton::focusOutEvent(event);
}

}  // namespace kavra
