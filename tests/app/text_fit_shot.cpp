// Pictures of every window of the text-fit tour in the languages named (Russian, Japanese, German
// and Czech unless told), the main menu and the card table at window sizes 1 and 5, grabbed
// offscreen:
//
//   kavra-text-fit-shot <folder> <tag> [language 0..9 ...]
//
// Each picture is <folder>/<tag>_<language>_<size or "any">_<window>.png.
#include <QDir>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "window_tour.h"

int main(int argc, char** argv) {
    // Without a folder and a tag the program exits with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: kavra-text-fit-shot <folder> <tag> [language 0..9 ...]\n");
        return 2;
    }
    kavra::testing::EnsureApplication();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]);
    std::vector<int> languages;
    // A language that is not a number reads as 0; with no languages given, the four defaults are
    // used.
    for (int i = 3; i < argc; ++i) languages.push_back(std::atoi(argv[i]));
    if (languages.empty()) languages = {1, 8, 2, 7};
    QDir().mkpath(folder);
    kavra::testing::WindowTour tour;
    int saved = 0;
    // The flag sized decides whether the file name carries tour.Size() or "any"; the visit
    // captures folder, tag, tour and saved by reference.
    const auto saving = [&](bool sized) {
        return [&, sized](QWidget* shown, const QString& name, const std::vector<kavra::testing::ShownPicture>&) {
            QString slug = name.toLower();
            // Every run of other characters becomes one dash: "Options / Sound" turns into
            // "options-sound".
            slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
            const QString file =
                QStringLiteral("%1/%2_%3_%4_%5.png")
                    .arg(folder, tag, QString::fromLatin1(kavra::testing::kLanguageNames[tour.Language()]).toLower(),
                         sized ? QString::number(tour.Size()) : QStringLiteral("any"), slug);
            // Only pictures that were written are counted.
            if (shown->grab().save(file)) ++saved;
        };
    };
    for (const int language : languages) {
        // The language is set before the size each time, then both are kept for the visit.
        for (const int size : {kavra::kSmallWindowSize, kavra::testing::kLargeWindowSize}) {
            tour.SetLanguage(language);
            tour.SetSize(size);
            tour.MainMenu(saving(true));
        }
    }
    for (const int language : languages) {
        // The options dialog takes the language itself; the secondary windows are shown once per
        // language, which is why their files say "any".
        tour.OptionsDialog(saving(false), language);
        tour.SetLanguage(language);
        tour.SecondaryWindows(saving(false));
    }
    for (const int language : languages) {
        for (const int size : {kavra::kSmallWindowSize, kavra::testing::kLargeWindowSize}) {
            tour.SetLanguage(language);
            tour.SetSize(size);
            tour.CardTable(saving(true));
        }
    }
    std::printf("%d pictures in %s\n", saved, qPrintable(folder));
    // Exits with 1 when no picture could be saved.
    return saved > 0 ? 0 : 1;
}
