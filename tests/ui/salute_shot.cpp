// Looking at the burst and the purple options dialog on a real screen (run under xvfb-run):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" kavra-salute-shot <graphics library> <out folder>
//
// writes salute_button.png (the options dialog's "Ok" pressed), salute_card.png (the table's call
// button pressed mid-hand), both caught a third of the way through the burst, and design_options_4_<tab>.png
// for every tab of the options dialog in the purple design.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/render/fonts.h"
#include "ui/resources/resources.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"
#include "ui/windows/options_window.h"

namespace {

// Alternates event processing with 20 ms sleeps so that paints, timers and window-system replies
// are handled; the default of 15 rounds waits about 300 ms.
void Settle(int rounds = 15) {
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Presses `button` with the pointer on it and holds the burst at its middle frame.
void PressAndHold(QAbstractButton* button, kavra::TouchSalute& salute) {
    // The pointer is put on the button's centre and given three rounds to register before the
    // click, so the screenshot shows the button under the cursor.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    Settle(3);
    button->click();
    // Stopping the timer freezes the burst; frames are then stepped by hand until Frame reaches
    // kTouchFrames / 3.
    salute.Timer().stop();
    while (salute.Frame() < kavra::kTouchFrames / 3) salute.NextFrame();
    Settle(5);
}

// Runs ImageMagick's import on the root window, cropped to a WIDTHxHEIGHT+X+Y geometry; returns
// true only when the command exits with 0.
bool ScreenShot(const QRect& area, const QString& path) {
    return QProcess::execute(
               QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                path}) == 0;
}

}  // namespace

// Exits with 2 on wrong arguments, with 1 when the library cannot be copied or any picture failed
// to save, and with 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavra-salute-shot <graphics library> <out folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    kavra::InitResources();
    kavra::InstallFontSubstitutes();
    kavra::CardsButton::SetCaptionSettleMs(0);
    QTemporaryDir folder;
    // The dialog and the table are given folder.path(), so they see the library under this fixed
    // file name.
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), QDir(folder.path()).filePath(QStringLiteral("ZuZCGraph1.dll")))) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    bool ok = true;

    kavra::Words words;
    kavra::Settings settings;
    settings.AuxWindowsDesign4 = true;
    settings.SaluteOnButtons = true;
    const kavra::AuxLook look = kavra::AuxLookOf(settings, folder.path());
    {
        // Indexed by tab number, so the names have to follow the dialog's tab order.
        static constexpr const char* kTabNames[] = {"general", "cards",     "decks", "game",  "fonts",
                                                    "bg",      "savegames", "dll",   "design"};
        kavra::OptionsWindow options(words, settings, folder.path(), nullptr, look);
        options.move(60, 60);
        options.show();
        Settle();
        for (int tab = 0; tab < options.Tabs()->count(); ++tab) {
            options.Tabs()->setCurrentIndex(tab);
            Settle(5);
            // The save comes before "&& ok", so every tab is still saved after an earlier failure.
            ok = options.grab().save(
                     out.filePath(QStringLiteral("design_options_4_%1.png").arg(QLatin1String(kTabNames[tab])))) &&
                 ok;
        }
        options.Tabs()->setCurrentIndex(0);
        Settle(5);
        PressAndHold(options.OkButton(), options.Salute());
        // The burst reaches past the window's edge: the shot takes a margin around the window.
        ok = ScreenShot(options.frameGeometry().adjusted(-10, -10, 60, 60),
                        out.filePath(QStringLiteral("salute_button.png"))) &&
             ok;
        // Ends the held burst before the dialog goes out of scope.
        options.Salute().Finish();
    }
    {
        kavra::SteppingClock clock{2024};
        kavra::Game game{clock};
        kavra::Driver driver{game};
        kavra::TablePictures pictures;
        pictures.appFolder = folder.path();
        kavra::SoundEffects effects;
        effects.SetQuiet(true);
        game.player = {"Dana", 11, 120};
        // Computer seats raise on street 3 when nothing has been bet and otherwise check or call,
        // so the hand reaches the point where the own seat faces a bet on street 3.
        kavra::DecideComputerSeatsBy(game, [](const kavra::TableState& t, int, kavra::Random&) {
            return t.Street == 3 && t.CurBet == 0 ? kavra::kActionBetRaise : kavra::kActionCheckCall;
        });
        kavra::TableView view(game, settings, pictures, &effects);
        kavra::DriverLoop loop(driver, view);
        game.observer = &view;
        view.SetPacing(false);
        view.ApplyWindowSize(kavra::LayoutForWindowSize(1, 1280, 1024));
        view.move(0, 0);
        view.show();
        view.PrepareTable();
        driver.StartSession();
        // Kept off while the hand is played, so the calls on the way do not start bursts; it is
        // switched back on just before the captured press.
        settings.SaluteOnButtons = false;
        loop.PressStartFold();
        // At most 400 steps. The own seat calls whenever it is its turn, and otherwise the loop
        // ticks the computer seats.
        for (int guard = 0; guard < 400; ++guard) {
            if (game.table.Street == 3 && game.table.Turn == kavra::kOwnSeat && game.table.CurBet > 0) break;
            if (game.table.Turn == kavra::kOwnSeat) loop.PressCall();
            else loop.Tick();
        }
        Settle();
        settings.SaluteOnButtons = true;
        PressAndHold(view.CallButton(), view.Salute());
        ok = ScreenShot(QRect(view.mapToGlobal(QPoint(0, 0)), view.size()),
                        out.filePath(QStringLiteral("salute_card.png"))) &&
             ok;
        view.Salute().Finish();
    }
    return ok ? 0 : 1;
}
