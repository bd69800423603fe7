// The picture element that shows the intro screen; a click on it dismisses the intro.
#pragma once

#include <QWidget>

#include "ui/render/intro_screen.h"

namespace kavra {

class IntroView : public QWidget {
  Q_OBJECT

 public:
  explicit IntroView(QWidget* parent = nullptr);
  void SetContent(const IntroContent& content);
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
  QImage buffer_;
};

}  // namespace kavra
