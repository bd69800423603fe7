// The picture element that shows the intro screen; a click on it dismisses the intro.
#pragma once

#include <QHash>
#include <QWidget>
#include <array>

#include "ui/render/intro_screen.h"

namespace kavra {

class IntroView : public QWidget {
    Q_OBJECT

public:
    explicit IntroView(QWidget* parent = nullptr);
    void SetContent(const IntroContent& content);
    // Content has been set: there is an intro to draw.
    bool HasContent() const { return hasContent_; }
    // Redraws the intro for the tick (the main timer calls this every 20 ms).
    void Draw(int tick);
    const QImage& Buffer() const { return buffer_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IntroContent content_;
    bool hasContent_ = false;
    // What the element shows: `panel_` with the lights of the last tick over it.
    QImage buffer_;
    // The intro without its lights, for the title colours of `panelShift_`. A tick only moves the
    // lights and, every tenth one, recolours the title, so only those pixels are drawn again.
    QImage panel_;
    int panelShift_ = -1;
    QRect titleBounds_;
    // The title's pixels for each colour shift seen so far. The title is large enough that its
    // letters are filled as outlines, the costliest drawing of the intro; the colours repeat every
    // two seconds.
    QHash<int, QImage> titles_;
    std::array<QRect, kIntroLights> lightBounds_{};
};

}  // namespace kavra
