// Looking at the picture libraries on the table: one hand played to the flop bets with three
// different face sets, back sets and cloths, each grabbed from the real table window.
//
//   kavra-libraries-shot <library folder> <window size 1..5> <out prefix>
// writes <out prefix>1.png .. 3.png (offscreen or under xvfb-run).
#include <QApplication>
#include <QThread>
#include <cstdio>

#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/media/sound_effects.h"
#include "ui/render/fonts.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"
#ifdef KAVRA_SHOT_RESOURCES
#include "ui/resources/resources.h"
#endif

namespace {

struct Look {
    int face;
    int back;
    int background;
    int colour;
};
// A wide set from library A, a narrow one from B and a wide one from C, each with its own backs.
constexpr Look kLooks[] = {{3, 11, 3, 0}, {36, 12, 4, 1}, {45, 9, 8, 4}};

bool Shoot(const Look& look, const QString& libraries, int windowSize, const QString& out) {
    kavra::SteppingClock clock{2024};
    kavra::Game game{clock};
    kavra::Driver driver{game};
    kavra::Settings settings;
    settings.CardFace = look.face;
    settings.CardBack = look.back;
    settings.Background = look.background;
    settings.BackgroundVariant = look.colour;
    kavra::TablePictures pictures;
    pictures.appFolder = libraries;
    bool missing = false;
    pictures.showMissingLibrary = [&](const QString& file) {
        std::fprintf(stderr, "missing library %s\n", qPrintable(file));
        missing = true;
    };
    kavra::SoundEffects effects;
    effects.SetQuiet(true);
    game.player = {"Dana", 11, 120};
    kavra::DecideComputerSeatsBy(game, [](const kavra::TableState& t, int, kavra::Random&) {
        return t.Street == 3 && t.CurBet == 0 ? kavra::kActionBetRaise : kavra::kActionCheckCall;
    });
    kavra::TableView view(game, settings, pictures, &effects);
    kavra::DriverLoop loop(driver, view);
    game.observer = &view;
    view.SetPacing(false);
    view.ApplyWindowSize(kavra::LayoutForWindowSize(windowSize, 1600, 1100));
    view.show();
    view.PrepareTable();
    driver.StartSession();
    loop.PressStartFold();
    for (int guard = 0; guard < 400; ++guard) {
        if (game.table.Street == 3 && game.table.Turn == kavra::kOwnSeat && game.table.CurBet > 0) break;
        if (game.table.Turn == kavra::kOwnSeat) loop.PressCall();
        else loop.Tick();
    }
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return !missing && view.grab().save(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavra-libraries-shot <library folder> <window size> <out prefix>\n");
        return 2;
    }
    QApplication application(argc, argv);
#ifdef KAVRA_SHOT_RESOURCES
    kavra::InitResources();
#endif
    kavra::InstallFontSubstitutes();
    int shot = 0;
    for (const Look& look : kLooks) {
        const QString out = QString::fromLocal8Bit(argv[3]) + QString::number(++shot) + QStringLiteral(".png");
        if (!Shoot(look, QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), out)) return 1;
    }
    return 0;
}
