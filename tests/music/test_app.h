// The one application object of the music tests (widgets, timers and streams need it).
#pragma once

#include <QApplication>

namespace kavra {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "kavra_music_player_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kavra
