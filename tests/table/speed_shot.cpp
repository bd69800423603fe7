// Looking at the speed window: opens it over the table at a window size and in a language and
// saves three grabs, 0.4 s apart, so the flying preview card can be seen moving.
//
//   kavra-speed-shot <window size 1..5> <language 0..9> <out-prefix>   (offscreen or xvfb-run)
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "records/settings.h"
#include "ui/render/fonts.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"
#include "words/words.h"
#ifdef KAVRA_SHOT_RESOURCES
#include "ui/resources/resources.h"
#endif

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavra-speed-shot <window size> <language> <out-prefix>\n");
        return 2;
    }
    QApplication application(argc, argv);
#ifdef KAVRA_SHOT_RESOURCES
    kavra::InitResources();
#endif
    kavra::InstallFontSubstitutes();
    const int windowSize = std::atoi(argv[1]);
    const kavra::Words words(std::atoi(argv[2]));
    const QString prefix = QString::fromLocal8Bit(argv[3]);

    kavra::Settings settings;
    settings.GameSpeed = 1;
    kavra::TablePictures pictures;
    pictures.LoadFaces(settings, kavra::LayoutForWindowSize(windowSize, 1600, 1100));
    const kavra::WordLookup word = [&](std::string_view english) { return words.Word(english); };
    kavra::SpeedWindow speed(settings, pictures, word);
    speed.show();

    int shot = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        speed.grab().save(QStringLiteral("%1-%2.png").arg(prefix).arg(shot));
        if (++shot == 3) application.quit();
    });
    timer.start(400);
    return application.exec();
}
