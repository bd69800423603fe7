// The speed window: a track bar 1..6 for the flight speed of cards and chips, with a card that flies
// to and fro at the chosen pace as a preview.
#pragma once

#include <QImage>
#include <QTimer>

#include "engine/hand_eval.h"
#include "ui/windows/aux_window.h"

class QLabel;
class QSlider;

namespace kavra {

struct Settings;
class TablePictures;
class SpeedPreview;

class SpeedWindow : public AuxWindow {
    Q_OBJECT

public:
    SpeedWindow(Settings& settings, const TablePictures& pictures, const WordLookup& word, QWidget* parent = nullptr);

    QSlider* TrackBar() const { return trackBar_; }
    QTimer& PreviewTimer() { return previewTimer_; }
    // The felt strip of the preview and where its card is drawn, in the strip's coordinates.
    QWidget* PreviewStrip() const;
    QPoint PreviewCardPosition() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void DesignApplied() override;

private:
    Settings& settings_;
    QSlider* trackBar_ = nullptr;
    SpeedPreview* preview_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* numbers_[6] = {};
    CardsButton* ok_ = nullptr;
    QTimer previewTimer_;
};

}  // namespace kavra
