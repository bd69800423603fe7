// The one owner-drawn push button of every window: skins recoloured into a colour scheme.
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QtGlobal>
#include <functional>

#include "ui/graphics/colour_scheme.h"

namespace kavra {

enum class GlyphLayout { Left, Right, Centre };

class CardsButton : public QPushButton {
    Q_OBJECT

public:
    struct DrawState {
        bool selected = false;
        bool disabled = false;
        bool focused = false;
    };
    using DrawCallback = std::function<void(CardsButton&, const QRect&, const DrawState&)>;
    using HoverCallback = std::function<void(CardsButton&)>;

    explicit CardsButton(QWidget* parent = nullptr);

    // A caption that has just changed ignores mouse clicks and the space key for this long, so a
    // quick second click meant for the old caption ("To Begin") does not act on the new one ("Fold").
    static constexpr int kCaptionSettleMs = 300;
    // Test hooks, for the whole process: the settle time (tests that click right after a caption
    // change set 0) and the millisecond clock it is measured with (empty: a monotonic clock).
    static void SetCaptionSettleMs(int milliseconds);
    static void SetClock(std::function<qint64()> nowMs);

    // Changes the caption; a different caption on a visible button starts the settle time. Hides QAbstractButton's
    // setText, which offers no way to notice the change.
    void setText(const QString& text);
    bool CaptionSettling() const;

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

    // Where the caption is drawn (the face less the glyph's part), the width it may take between
    // the rounded ends, and its font: the button's font made smaller when the caption is wider
    // than that room.
    QRect CaptionRect() const;
    int CaptionRoom() const;
    QFont CaptionFont() const;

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
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage TransformedSkin(const QString& name, int height) const;
    // Sets the hover state from where the pointer really is. Qt sends no leave event when a button
    // moves or shrinks away from a still pointer, and may miss one while the button is disabled or
    // hidden, which left the hover colour on.
    void SyncHoverWithPointer();
    void SetMouseInPos(bool inside);

    qint64 captionChangedAt_ = 0;
    bool captionEverChanged_ = false;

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
