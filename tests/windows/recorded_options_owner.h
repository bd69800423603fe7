// The options dialog's owner in tests: the dialog's questions are answered from these members and
// its signals call them; an empty one leaves that effect out, as a main window without it would.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/windows/options_window.h"

namespace kavra::testing {

struct RecordedOptionsOwner : public OptionsOwner {
    std::function<QSize()> screenSize;
    std::function<void(const QString& name)> playEffect;
    std::function<void(const QString& text)> message;
    std::function<void()> languageChanged, windowSizeChanged, fontsChanged, designChanged, reloadFaces, reloadBacks;
    std::function<void(bool on)> musicChanged;
    // Opens a speed window over the dialog; null: there is none.
    std::function<QDialog*(QWidget* parent)> showSpeed;
    std::function<Job<bool>(int library)> download;
    int lastTab = 0;

    QSize ScreenSize() const override { return screenSize ? screenSize() : QSize(1920, 1080); }
    int LastTab() const override { return lastTab; }
    std::vector<QImage> SampleCards() const override { return {}; }
    QDialog* OpenSpeedWindow(QWidget* parent) override { return showSpeed ? showSpeed(parent) : nullptr; }
    bool CanDownload() const override { return static_cast<bool>(download); }
    Job<bool> DownloadJob(int library) override { return download(library); }

    // Lets the signals of `dialog` reach the members.
    void Connect(OptionsWindow& dialog) {
        const auto call = [](const std::function<void()>& effect) {
            return [&effect] {
                if (effect) effect();
            };
        };
        QObject::connect(&dialog, &OptionsWindow::TabShown, [this](int tab) { lastTab = tab; });
        QObject::connect(&dialog, &OptionsWindow::EffectWanted, [this](const QString& name) {
            if (playEffect) playEffect(name);
        });
        QObject::connect(&dialog, &OptionsWindow::MessageWanted, [this](const QString& text) {
            if (message) message(text);
        });
        QObject::connect(&dialog, &OptionsWindow::MusicChanged, [this](bool on) {
            if (musicChanged) musicChanged(on);
        });
        QObject::connect(&dialog, &OptionsWindow::LanguageChanged, call(languageChanged));
        QObject::connect(&dialog, &OptionsWindow::WindowSizeChanged, call(windowSizeChanged));
        QObject::connect(&dialog, &OptionsWindow::FontsChanged, call(fontsChanged));
        QObject::connect(&dialog, &OptionsWindow::DesignChanged, call(designChanged));
        QObject::connect(&dialog, &OptionsWindow::FacesChanged, call(reloadFaces));
        QObject::connect(&dialog, &OptionsWindow::BacksChanged, call(reloadBacks));
    }
};

}  // namespace kavra::testing
