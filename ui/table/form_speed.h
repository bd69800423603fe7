// The speed window: a track bar 1..6 for the flight speed of cards and chips, with a card that flies
// to and fro at the chosen pace as a preview.
#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

#include "engine/hand_eval.h"

class QSlider;

namespace kavra {

struct Settings;
class TablePictures;
class TZuZCardsButton;

class TFormSpeed : public QDialog {
  Q_OBJECT

 public:
  TFormSpeed(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent = nullptr);

  QSlider* TrackBar() const { return trackBar_; }
  QTimer& PreviewTimer() { return preview_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void done(int result) override;

 private:
  void PreviewStep();

  Settings& settings_;
  QImage card_;
  QSlider* trackBar_ = nullptr;
  TZuZCardsButton* ok_ = nullptr;
  QTimer preview_;
  int cardX_ = 0;
  int direction_ = 1;
};

}  // namespace kavra
