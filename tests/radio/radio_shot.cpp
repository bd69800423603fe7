// The main menu with the radio on its shelf and the radio window, from the real main window with
// the radio files the build makes (run under xvfb-run):
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-radio-shot <folder>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "app/main_window.h"
#include "app/menu_actions.h"
#include "tests/app/app_fixture.h"
#include "tests/app/offline_services.h"
#include "tests/app/screen_shot.h"
#include "ui/extras/radio.h"
#include "ui/windows/radio_stations_window.h"

using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kavra-radio-shot <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    kavra::testing::EnsureApplication();
    kavra::testing::UseOfflineServices();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    for (const char* name : {kavra::kRadioLibraryFile, kavra::kRadioListFile}) {
        QFile::copy(QStringLiteral(KAVRA_RADIO_DOWNLOADS) + "/" + name, folder.Parent() + "/" + name);
    }
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    window.Records().settings.MusicOn = false;
    window.Records().settings.RadioListFromServerFirst = false;
    window.Records().settings.WindowSize = 4;
    window.Extras().InternetRadio()->Init(false, {}, {});
    QTest::keyRelease(&window, Qt::Key_Space);
    QTest::mouseClick(window.Extras().RadioPicture(), Qt::LeftButton);
    bool ok = Shot(window, out + "radio_menu.png");
    window.Actions().ShowRadio();
    auto* radio = window.findChild<kavra::RadioStationsWindow*>();
    if (!radio) return 1;
    radio->Countries()->setCurrentIndex(16);
    emit radio->Countries()->activated(16);
    radio->Stations()->setCurrentRow(1);
    ok = Shot(*radio, out + "radio_window.png") && ok;
    radio->close();
    // The same window in the ribbon and the dark designs, whose pictures come from the graphics library.
    QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY), folder.Path() + "/ZuZCGraph1.dll");
    for (const int design : {3, 4}) {
        window.Records().settings.AuxWindowsDesign4 = design == 4;
        window.Records().settings.AuxWindowsDesign = design == 4 ? 1 : design;
        window.Actions().ShowRadio();
        kavra::RadioStationsWindow* shown = nullptr;
        for (auto* candidate : window.findChildren<kavra::RadioStationsWindow*>()) {
            if (candidate->isVisible()) shown = candidate;
        }
        if (!shown) return 1;
        ok = Shot(*shown, out + QStringLiteral("radio_window_design%1.png").arg(design)) && ok;
        shown->close();
    }
    return ok ? 0 : 1;
}
