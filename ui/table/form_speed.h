// The speed window: a track bar 1..6 for the flight speed of cards and chips, with a card that flies
// to and fro at the chosen pace as a preview.
#pragma once

#include <QImage>
#include <QTimer>

#include "engine/hand_eval.h"
#include "ui/windows/aux_window.h"

class QSlider;

namespace kavra {

struct Settings;
class TablePictures;

class TFormSpeed : public TAuxWindow {
  Q_OBJECT

 public:
  TFormSpeed(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent = nullptr);

  QSlider* TrackBar() const { return trackBar_; }
  QTimer& PreviewTimer() { return preview_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  Settings& settings_;
  QSlider* trackBar_ = nullptr;
  QTimer preview_;
};

}  // namespace kavra
