// Looking at the purple design: the main menu and the table with "BGLilu" from the graphics
// library, in the real main window, grabbed offscreen.
//
//   kavra-purple-shot <graphics library> <out-prefix>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "app/game_table.h"
#include "app/main_window.h"
#include "records/file_system.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "session_probe.h"
#include "tests/app/app_fixture.h"
#include "tests/app/screen_shot.h"
#include "ui/windows/player_name_window.h"

namespace {

// Prints records errors and warnings to stderr instead of showing them, so they appear in the
// tool's output.
class QuietUi : public kavra::RecordsUi {
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void ShowWarning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
};

}  // namespace

// Expects the graphics library file and a prefix. The prefix is joined to each picture name as it
// stands, so "out/p_" writes "out/p_purple_menu.png".
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavra-purple-shot <graphics library> <out-prefix>\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    kavra::testing::EnsureApplication();
    kavra::testing::AppFolder folder;
    folder.WriteGoodInstallation();
    // The library is copied into the fresh app folder as ZuZCGraph1.dll. A failed copy stops the
    // tool with 1 before any window exists.
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), QDir(folder.Path()).filePath(QStringLiteral("ZuZCGraph1.dll")))) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    kavra::LocalFileSystem files;
    QuietUi ui;
    const kavra::Words words;
    // The settings are written to the settings file before the main window is made, so the window
    // starts with these designs and window size 3.
    kavra::Settings settings = kavra::DefaultSettings(words);
    settings.MainMenuDesign = 1;
    settings.TableDesign = 1;
    settings.AuxWindowsDesign4 = true;
    settings.WindowSize = 3;
    kavra::SaveSettings(settings, files, folder.File(kavra::kSettingsFileName), words, ui, false);

    kavra::testing::RecordingMessages messages;
    kavra::MainWindow window(folder.Path(), &messages);
    // Makes the music switch do nothing, so no menu music plays while the pictures are taken.
    struct SilentSession : kavra::GameTable {
        using GameTable::GameTable;
        void SetMusicPlaying(bool) override {}
    };
    const auto table = std::make_unique<SilentSession>(window);
    const kavra::TableProbe probe(*table);
    probe.NoPauses();
    window.show();
    // The menu is grabbed only after the first paint is no longer pending.
    kavra::testing::WaitUntil([&] { return !window.FirstPaintPending(); });
    QTest::keyRelease(&window, Qt::Key_Space);
    kavra::testing::Settle();
    window.grab().save(prefix + QStringLiteral("purple_menu.png"));

    window.Menu()->Button(kavra::MenuButton::NewPlayer)->click();
    // If no PlayerNameWindow is the active modal widget right after the click, the form steps are
    // skipped and the tool goes on to the table.
    if (auto* form = qobject_cast<kavra::PlayerNameWindow*>(QApplication::activeModalWidget())) {
        form->NameEdit()->setText(QStringLiteral("Dana"));
        form->PasswordEdit()->setText(QStringLiteral("12345"));
        form->PasswordAgainEdit()->setText(QStringLiteral("12345"));
        // The filled form is grabbed before OkClicked.
        form->grab().save(prefix + QStringLiteral("purple_name_window.png"));
        form->OkClicked();
    }
    QTest::mouseClick(probe.StartFoldButton(), Qt::LeftButton);
    // Ticks until the own seat is to act or the hand is over, at most 200 times, so a game that
    // reaches neither still ends.
    for (int guard = 0; guard < 200 && probe.Turn() != kavra::kProbeOwnSeat && probe.Turn() != kavra::kProbeHandOver;
         ++guard) {
        probe.Tick();
    }
    kavra::testing::Settle();
    window.grab().save(prefix + QStringLiteral("purple_table.png"));
    // Prints every message the window showed during the run to stderr, next to the saved pictures.
    for (const auto& shown : messages.shown) std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 0;
}
