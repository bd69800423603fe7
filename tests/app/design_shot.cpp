// Looking at the window designs: the club's top ten, the history viewer, the speed window, the end
// of game, the general score, the passport, the world top ten and the options in designs 1 to 4, with
// the graphics library beside a temporary application folder, grabbed offscreen.
//
//   kavra-design-shot <graphics library> <out-prefix> [language 0..9]
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app_fixture.h"
#include "records/clock.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "screen_shot.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_pictures.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/history_window.h"
#include "ui/windows/options_window.h"
#include "ui/windows/passport_window.h"
#include "ui/windows/player_name_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace {

// Errors and warnings are printed to standard error instead of being shown in dialogs, so the tool
// runs without anyone at the screen.
class QuietUi : public kavra::RecordsUi {
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void ShowWarning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
};

}  // namespace

// Builds a records context over a temporary application folder, with the given library copied in
// under the name the windows load. For each design 1 to 4 it shows each window, lets it settle and
// saves it as `<prefix><window>_<design>.png`.
int main(int argc, char** argv) {
    // Two or three arguments: the library, the prefix put before every picture name, and an
    // optional language number.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kavra-design-shot <graphics library> <out-prefix> [language 0..9]\n");
        return 2;
    }
    kavra::testing::AppFolder folder;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    // If the source cannot be copied, the tool stops with 1 before writing any picture.
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")))) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    folder.WriteGoodInstallation();
    kavra::LocalFileSystem files;
    QuietUi ui;
    kavra::Words words;
    kavra::SystemClock clock;
    kavra::RecordsContext records(folder.Path().toStdString(), files, ui, words, clock);
    // The language goes into the settings, which the windows read, and into the word table, which
    // translates their text. std::atoi turns text that is not a number into 0.
    if (argc == 4) {
        records.settings.Language = std::atoi(argv[3]);
        words.SetLanguage(records.settings.Language);
    }
    // Eight games are added to the history so the top ten and history windows have rows to show.
    const std::vector<kavra::HisStr> games = {
        {"Vera", 50, 212, 3.25, kavra::GameKind::Computer}, {"Boris", 50, -48, -1.5, kavra::GameKind::Computer},
        {"Anna", 50, 131, 2.0, kavra::GameKind::Network},          {"Vera", 50, 17, 0.25, kavra::GameKind::Computer},
        {"Oleg", 50, -92, -2.75, kavra::GameKind::RatedAccount},   {"Anna", 50, 64, 1.0, kavra::GameKind::Computer},
        {"Boris", 50, 305, 4.5, kavra::GameKind::Network},         {"Vera", 50, -12, -0.25, kavra::GameKind::Computer},
    };
    kavra::AppendHistory(records, games);
    int selected = 0;
    for (int design = 1; design <= 4; ++design) {
        // Design 4 is stored as the flag over design 2; designs 1 to 3 clear the flag. The look is
        // computed again on each pass, and a missing library is only reported on standard error.
        records.settings.AuxWindowsDesign4 = design == 4;
        records.settings.AuxWindowsDesign = design == 4 ? 2 : design;
        const kavra::AuxLook look = kavra::AuxLookOf(records.settings, folder.Path(), [](const QString& file) {
            std::fprintf(stderr, "missing library %s\n", qPrintable(file));
        });
        kavra::ClubTopTenWindow topTen(records, look);
        topTen.show();
        kavra::testing::Settle();
        topTen.grab().save(QStringLiteral("%1topten_%2.png").arg(prefix).arg(design));
        // The history window starts with `selected`, which is 0.
        kavra::HistoryWindow history(records, selected, look);
        history.show();
        kavra::testing::Settle();
        history.grab().save(QStringLiteral("%1history_%2.png").arg(prefix).arg(design));
        kavra::TablePictures pictures;
        pictures.appFolder = folder.Path();
        kavra::SpeedWindow speed(records.settings, pictures,
                                 [&words](std::string_view english) { return words.Word(english); });
        speed.show();
        kavra::testing::Settle();
        speed.grab().save(QStringLiteral("%1speed_%2.png").arg(prefix).arg(design));
        kavra::EndGameWindow end(words, 2, 180, kavra::GameKind::Computer, false, look, {});
        end.show();
        kavra::testing::Settle();
        end.grab().save(QStringLiteral("%1endgame_%2.png").arg(prefix).arg(design));
        // The score fields are given as ready-made text, with commas as decimal marks.
        const kavra::TCount count{QStringLiteral("1250"), QStringLiteral("37"),   QStringLiteral("120"),
                                  QStringLiteral("164"),  QStringLiteral("2210"), QStringLiteral("1,25"),
                                  QStringLiteral("1,50")};
        kavra::CountWindow general(words, QStringLiteral("Vera"), count, look);
        general.show();
        kavra::testing::Settle();
        general.grab().save(QStringLiteral("%1count_%2.png").arg(prefix).arg(design));
        // Whatever index the passport asks about, it gets the same two countries.
        kavra::PassportWindow passport(
            words, records.settings,
            [](int) {
                return std::vector<std::string>{"Italy", "Spain"};
            },
            look);
        passport.show();
        kavra::testing::Settle();
        passport.grab().save(QStringLiteral("%1passport_%2.png").arg(prefix).arg(design));
        // A full score table with the player's own result below it.
        struct : kavra::WorldTopTenOwner {
            kavra::Job<kavra::WorldTable> ReadTableJob(int, char) override {
                return kavra::testing::Answering([] {
                    const char* nicks[] = {"Corsair", "Lunatica", "Valet", "Olga_K", "Pierrot",
                                           "Nadir",   "Matador",  "Zorro", "Irbis",  "Quinta"};
                    kavra::WorldTable table;
                    table.rows.emplace();
                    for (int i = 0; i < 10; ++i) {
                        // Each row scores 131 less than the one before, so row 1 has 2460 and row
                        // 10 has 2460 − 9 × 131 = 1281. Rows with i = 0, 3, 6 and 9 are 'W' and
                        // the rest are 'M'.
                        table.rows->push_back({i + 1, nicks[i], "Oslo", "Norway", "1-035", i % 3 ? 'M' : 'W',
                                               std::to_string(2460 - 131 * i)});
                    }
                    table.size = 4817;
                    table.own = kavra::WorldRows{{212, "Dana", "Riga", "Latvia", "1-026", 'W', "640", true}};
                    return table;
                });
            }
            kavra::WorldRows ClubTable(int) override { return {}; }
            void OpenPassportOver(QWidget*, std::function<void()>) override {}
        } service;
        kavra::WorldTopTenWindow world(words, service, 3, look);
        // Waits for the job's answer before showing the window, so the grab shows the filled table
        // and not the loading state.
        kavra::testing::WaitUntil([&] { return !world.Loading(); });
        world.show();
        kavra::testing::Settle();
        world.grab().save(QStringLiteral("%1worldtopten_%2.png").arg(prefix).arg(design));
        kavra::OptionsWindow options(words, records.settings, folder.Path(), nullptr, look);
        options.show();
        kavra::testing::Settle();
        options.grab().save(QStringLiteral("%1options_%2.png").arg(prefix).arg(design));
    }
    // The tool returns 0 once all four designs have been shot.
    return 0;
}
