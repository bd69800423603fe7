// Pictures of the help window for a look by eye: kavra-help-shot OUTPUT_FOLDER writes
// help_<language>_<chapter>.png for the first four pages of every manual.
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <cstdio>

#include "tests/windows/windows_fixture.h"
#include "ui/windows/help_window.h"

// Writes one PNG per chapter shown, for the first four chapters of each language that has a manual
// of its own. The exit code is 2 for a wrong call, 1 when any picture failed to save and 0
// otherwise.
int main(int argc, char** argv) {
    using namespace kavra;
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavra-help-shot OUTPUT_FOLDER\n");
        return 2;
    }
    testing::StartApplication();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    // Language indexes 0 to 9 are the interface languages that the manual tests also walk.
    for (int language = 0; language < 10; ++language) {
        // Skips a language whose manual folder is another language's (the English fallback), so no
        // manual is shot twice.
        if (ManualFolderFor(language) != ManualLanguageCode(language)) continue;
        HelpWindow window(Words(language), AuxLook{}, nullptr);
        window.show();
        for (int row : {0, 1, 2, 3}) {
            // A manual with fewer than four chapters gets fewer pictures.
            if (row >= window.Chapters().size()) continue;
            window.Contents()->setCurrentRow(row);
            // The name is made from the folder and the chapter file up to its first dot, e.g.
            // folder "en" with "index.html" gives help_en_index.png.
            const QString name = QStringLiteral("help_%1_%2.png")
                                     .arg(window.Folder(), window.Chapters()[row].file.section(QLatin1Char('.'), 0, 0));
            if (!window.grab().save(out.filePath(name))) ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
