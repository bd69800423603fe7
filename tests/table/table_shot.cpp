// Looking at the table: plays a seeded hand to a chosen moment on a real window and takes a
// screenshot of the screen.
//
//   xvfb-run -a -s "-screen 0 1600x1100x24" kavra-table-shot <window size 1..5> <moment> <out.png>
// Moments: bets, showdown, speed, deck34; allfold (the computer seats fold to the player's big
// blind); capja (in Japanese, every round raised to the cap, at the hand's end).
#include <QApplication>
#include <QProcess>
#include <QThread>
#include <cstdio>

#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/media/sound_effects.h"
#include "ui/render/fonts.h"
#include "ui/table/driver_loop.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_view.h"
#include "words/words.h"
#ifdef KAVRA_SHOT_RESOURCES
#include "ui/resources/resources.h"
#endif

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavra-table-shot <window size> <bets|showdown> <out.png>\n");
        return 2;
    }
    QApplication application(argc, argv);
#ifdef KAVRA_SHOT_RESOURCES
    kavra::InitResources();
#endif
    kavra::InstallFontSubstitutes();
    const int windowSize = std::atoi(argv[1]);
    const QString moment = QString::fromLatin1(argv[2]);

    kavra::SteppingClock clock{2024};
    kavra::Game game{clock};
    kavra::Driver driver{game};
    kavra::Settings settings;
    kavra::TablePictures pictures;
    kavra::SoundEffects effects;
    effects.SetQuiet(true);
    game.player = {"Dana", 11, 120};
    // The computer seats bet the flop and call everything else, so the table shows stakes.
    kavra::DecideComputerSeatsBy(game, [moment](const kavra::TableState& t, int, kavra::Random&) {
        if (moment == QLatin1String("allfold")) return kavra::kActionFold;
        if (moment == QLatin1String("capja")) return kavra::kActionBetRaise;
        return t.Street == 3 && t.CurBet == 0 ? kavra::kActionBetRaise : kavra::kActionCheckCall;
    });
    const kavra::Words japanese(8);
    if (moment == QLatin1String("capja")) {
        game.word = [&japanese](std::string_view key) { return japanese.Word(key); };
    }
    kavra::TableView view(game, settings, pictures, &effects);
    kavra::DriverLoop loop(driver, view);
    game.observer = &view;
    view.setWindowTitle(QStringLiteral("Kavra"));
    view.SetPacing(false);
    view.ApplyWindowSize(kavra::LayoutForWindowSize(windowSize, 1600, 1100));
    view.move(0, 0);
    view.show();
    view.PrepareTable();
    driver.StartSession();
    loop.PressStartFold();
    auto runUntil = [&](auto stop) {
        for (int guard = 0; guard < 400 && !stop(); ++guard) {
            if (game.table.Turn == kavra::kOwnSeat) loop.PressCall();
            else loop.Tick();
        }
    };
    if (moment == QLatin1String("deck34")) {
        // Hands played through to the 34th, whose number the deck panel shows.
        for (int guard = 0; guard < 100000 && game.table.HandsInSession < 34; ++guard) {
            const kavra::TableState& t = game.table;
            if (t.Phase == kavra::HandPhase::kDealt || t.Turn == kavra::kTurnHandOver) loop.PressStartFold();
            else if (t.Turn == kavra::kOwnSeat) loop.PressCall();
            else loop.Tick();
        }
        runUntil([&] { return game.table.Turn == kavra::kOwnSeat; });
    } else if (moment == QLatin1String("bets")) {
        runUntil([&] { return game.table.Street == 3 && game.table.Turn == kavra::kOwnSeat && game.table.CurBet > 0; });
    } else {
        runUntil([&] { return game.table.Turn == kavra::kTurnHandOver; });
    }
    QWidget* shown = &view;
    kavra::SpeedWindow speed(settings, pictures, {}, &view);
    if (moment == QLatin1String("speed")) {
        speed.move(view.mapToGlobal(QPoint(190, 120)));
        speed.show();
    }
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const int status = QProcess::execute(
        QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
         QStringLiteral("%1x%2+0+0").arg(shown->width()).arg(shown->height()), QString::fromLocal8Bit(argv[3])});
    return status == 0 ? 0 : 1;
}
