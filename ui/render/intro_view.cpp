#include "ui/render/intro_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavra {

IntroView::IntroView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    buffer_ = QImage(760, 500, QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(QColor(0xC0, 0xC0, 0xC0));
    setFixedSize(buffer_.size());
}

void IntroView::SetContent(const IntroContent& content) {
    content_ = content;
    hasContent_ = true;
    panelShift_ = -1;
    titles_.clear();
}

void IntroView::Draw(int tick) {
    const int shift = IntroTitleColourShift(tick);
    if (panelShift_ < 0) {
        panel_ = QImage(buffer_.size(), buffer_.format());
        // Letters drawn for the first time in a font come out a little different from every later
        // drawing of them, and this panel is kept; the second drawing is the one that stays.
        PaintIntroPanel(panel_, content_, tick);
        PaintIntroPanel(panel_, content_, tick);
        panelShift_ = shift;
        titleBounds_ = IntroTitleBounds(content_.title) & panel_.rect();
        titles_.insert(shift, panel_.copy(titleBounds_));
        buffer_ = panel_.copy();
        PaintIntroLights(buffer_, tick);
        for (int light = 0; light < kIntroLights; ++light) lightBounds_[light] = IntroLightBounds(light, tick);
        update();
        return;
    }
    QRegion changed;
    if (shift != panelShift_) {
        const auto title = titles_.constFind(shift);
        if (title == titles_.constEnd()) {
            PaintIntroPanel(panel_, content_, tick, titleBounds_);
            titles_.insert(shift, panel_.copy(titleBounds_));
        } else {
            QPainter painter(&panel_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(titleBounds_.topLeft(), *title);
        }
        panelShift_ = shift;
        changed += titleBounds_;
    }
    for (int light = 0; light < kIntroLights; ++light) {
        changed += lightBounds_[light];
        lightBounds_[light] = IntroLightBounds(light, tick);
        changed += lightBounds_[light];
    }
    changed &= buffer_.rect();
    // Every pixel a light touched or touches is restored first, so no light is drawn over itself.
    {
        QPainter painter(&buffer_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : changed) painter.drawImage(rect.topLeft(), panel_, rect);
    }
    PaintIntroLights(buffer_, tick);
    update(changed);
}

void IntroView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), buffer_, rect);
}

void IntroView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit Clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace kavra
