// The application object and built-in pictures for the window tests, and message boxes that are
// recorded instead of shown.
#pragma once

#include <QApplication>
#include <vector>

#include "tests/ui/job_testing.h"
#include "ui/graphics/cards_button.h"
#include "ui/render/fonts.h"
#include "ui/resources/resources.h"
#include "ui/windows/message_boxes.h"

namespace kavra::testing {

inline void StartApplication() {
    static int argc = 1;
    static char name[] = "kavra_world_window_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return;
    new QApplication(argc, argv);
    InitResources();
    InstallFontSubstitutes();
    CardsButton::SetCaptionSettleMs(0);
}

class NoticeRecorder : public MessageBoxes {
public:
    void Show(QWidget*, MessageKind, const QString&, const QString& text, MessageAnswered answered) override {
        shown.push_back(text);
        if (answered) answered(MessageAnswer::Ok);
    }
    std::vector<QString> shown;
};

}  // namespace kavra::testing
