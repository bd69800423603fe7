// The options dialog as the main window opens it (menu button "Options"): what each change of a
// setting does at once to the window, the menu, the music and the card table, and what the dialog
// asks of the program (the screen, sample cards, the speed window, downloads).
#pragma once

#include <QObject>

#include "ui/windows/options_window.h"

namespace kavra {

class MainWindow;

class OptionsEffects : public QObject, public OptionsOwner {
    Q_OBJECT

public:
    explicit OptionsEffects(MainWindow& window);

    // Opens the dialog over the window.
    OptionsWindow* Open();

    // OptionsOwner.
    QSize ScreenSize() const override;
    int LastTab() const override { return lastTab_; }
    std::vector<QImage> SampleCards() const override;
    QDialog* OpenSpeedWindow(QWidget* parent) override;
    bool CanDownload() const override { return true; }
    Job<bool> DownloadJob(int library) override;

private:
    void Connect(OptionsWindow& dialog);
    // After a change of pictures, fonts or designs: the menu or the running table is drawn again.
    void Redraw();
    void ReloadCardPictures();
    void MusicChanged(bool on);
    void ButtonsChanged();

    MainWindow& window_;
    int lastTab_ = 0;
};

}  // namespace kavra
