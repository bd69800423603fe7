// Every tab of the options dialog opened from the real main window with the card table attached,
// once in English and once more in another language (run under xvfb-run):
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" kavra-options-shot <folder> [language 0..9]
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/game_table.h"
#include "app/main_window.h"
#include "app/options_effects.h"
#include "app_fixture.h"
#include "screen_shot.h"
#include "ui/media/sound_effects.h"
#include "ui/windows/options_window.h"

using kavra::testing::Shot;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kavra-options-shot <folder> [language]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int language = argc > 2 ? std::atoi(argv[2]) : 0;
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    const auto table = kavra::AttachCardTable(window);
    table->Effects().SetQuiet(true);
    window.show();
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    window.Records().settings.MusicOn = false;
    QTest::keyRelease(&window, Qt::Key_Space);
    window.Options().Open();
    auto* options = window.findChild<kavra::OptionsWindow*>();
    if (!options) return 1;
    if (language != 0) options->LanguageList()->setCurrentIndex(language);
    bool ok = true;
    const QString suffix = language == 0 ? QString() : QStringLiteral("_lang%1").arg(language);
    for (int tab = 0; tab < options->Tabs()->count(); ++tab) {
        options->Tabs()->setCurrentIndex(tab);
        ok = Shot(*options, out + QStringLiteral("options_%1%2.png").arg(tab + 1).arg(suffix)) && ok;
    }
    return ok ? 0 : 1;
}
