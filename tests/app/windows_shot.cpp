// Looking at the windows whose colours and texts must read in every design: the account window's
// pages, the help window, and the chat and guest book windows with long lines and questions, in
// designs 1 to 4, with the graphics library beside a temporary application folder, grabbed
// offscreen.
//
//   kavra-windows-shot <graphics library> <out-prefix> [language 0..9]
#include <QFile>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>

#include "app_fixture.h"
#include "records/clock.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "screen_shot.h"
#include "tests/ui/job_testing.h"
#include "tests/windows/recorded_account_owner.h"
#include "ui/windows/account_data.h"
#include "ui/windows/account_window.h"
#include "ui/windows/chat_window.h"
#include "ui/windows/help_window.h"

namespace {

// Writes records errors and warnings to standard error, one prefixed line each.
class QuietUi : public kavra::RecordsUi {
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void ShowWarning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
};

// A board of a few lines, as the services would answer it.
class ShownBoard : public kavra::ChatWindowOwner {
public:
    // Three messages numbered 12, 11 and 10, one long line each; main waits for exactly three
    // lines before grabbing.
    kavra::Job<std::optional<kavra::ChatLines>> ReadJob() override {
        return [](std::stop_token) -> std::optional<kavra::ChatLines> {
            kavra::ChatLines lines;
            const char* texts[][3] = {
                {"Vera", "Omsk", "Who_plays_tonight?_Table_3_at_20.00,_bring_your_best_bluff_and_a_good_mood!"},
                {"Tom", "Brno", "A_fine_game,_thank_you_for_it!_The_computer_players_bluff_like_people."},
                {"Jan", "Riga", "Is_there_a_cup_this_week?"},
            };
            int number = 12;
            for (const auto& t : texts) {
                kavra::ChatMessage m;
                m.number = number--;
                m.nick = QString::fromUtf8(t[0]);
                m.city = QString::fromUtf8(t[1]);
                m.country = QStringLiteral("1-001");
                m.date = QStringLiteral("20.15_13.12.2026_Kavra");
                m.text = QString::fromUtf8(t[2]);
                lines.push_back(m);
            }
            return lines;
        };
    }
    kavra::Job<bool> PostJob(const QString&) override {
        return [](std::stop_token) { return true; };
    }
    bool PassportValid() const override { return true; }
    QDialog* OpenPassport(QWidget*) override { return nullptr; }
};

}  // namespace

// Exits with 2 on a wrong argument count and 1 when the library cannot be copied. The grabs are
// written as <prefix><name>_<design>.png.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kavra-windows-shot <graphics library> <out-prefix> [language 0..9]\n");
        return 2;
    }
    kavra::testing::AppFolder folder;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    // The library is copied into the folder under the fixed name before the installation is
    // written beside it.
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
    // atoi turns text that is not a number into language 0.
    if (argc == 4) {
        records.settings.Language = std::atoi(argv[3]);
        words.SetLanguage(records.settings.Language);
    }
    ShownBoard board;
    kavra::testing::RecordedAccountOwner owner;
    // Design 4 is stored as its own flag together with design number 2: design 3 gives flag false
    // and number 3, and design 4 gives flag true and number 2.
    for (int design = 1; design <= 4; ++design) {
        records.settings.AuxWindowsDesign4 = design == 4;
        records.settings.AuxWindowsDesign = design == 4 ? 2 : design;
        // A library the look cannot find is reported on standard error, and the run goes on.
        const kavra::AuxLook look = kavra::AuxLookOf(records.settings, folder.Path(), [](const QString& file) {
            std::fprintf(stderr, "missing library %s\n", qPrintable(file));
        });
        kavra::AccountData account;
        kavra::AccountWindow accountWindow(words, account, owner, false, look);
        accountWindow.show();
        // Pages 0 and 3 are saved as account1 and account4; for example, prefix "out/" with design
        // 2 gives out/account4_2.png.
        for (const int page : {0, 3}) {
            accountWindow.Pages()->setCurrentIndex(page);
            kavra::testing::Settle();
            accountWindow.grab().save(QStringLiteral("%1account%2_%3.png").arg(prefix).arg(page + 1).arg(design));
        }
        kavra::HelpWindow help(words, look, nullptr);
        help.show();
        kavra::testing::Settle();
        help.grab().save(QStringLiteral("%1help_%2.png").arg(prefix).arg(design));
        // The chat and the guest book are read from the same board. The wait result is not
        // checked, and the input line is filled without being sent, so its text shows in the
        // picture.
        for (const kavra::ChatBoard which : {kavra::ChatBoard::Chat, kavra::ChatBoard::GuestBook}) {
            kavra::ChatWindow chat(words, board, {}, look, nullptr, which);
            chat.show();
            kavra::testing::WaitUntil([&] { return chat.Lines().size() == 3; }, 5000);
            chat.Input()->setText(QStringLiteral("Thank you for the game?"));
            kavra::testing::Settle();
            const char* name = which == kavra::ChatBoard::Chat ? "chat" : "guestbook";
            chat.grab().save(QStringLiteral("%1%2_%3.png").arg(prefix).arg(QLatin1String(name)).arg(design));
        }
    }
    return 0;
}
