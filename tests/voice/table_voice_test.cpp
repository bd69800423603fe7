/*
 * Right-clicking the own seat's first card should play that card's voice in whatever interface
 * language the settings hold at the moment of the click. SpeakingTable builds a dealt table whose
 * application folder has the built voice library linked into its parent. Each language case clears
 * the recorded sounds, clicks, and compares the one played name against the card's stem plus
 * "Voice" plus the language tag.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "engine/cards.h"
#include "engine/random.h"
#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/media/sound_effects.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"

namespace kavra {
namespace {

// As a base class it is built before SpeakingTable's members, so the QApplication exists before
// the view widget is made.
struct ApplicationFirst {
    ApplicationFirst() {
        static int argc = 1;
        static char name[] = "kavra_voice_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// A dealt table whose application folder "Kavra" has the built voice library in its parent.
struct SpeakingTable : ApplicationFirst {
    SpeakingTable() {
        QDir(root.path()).mkpath(QStringLiteral("Kavra"));
        // The library is linked next to the application folder, not inside it.
        QFile::link(QStringLiteral(KAVRA_VOICE_LIBRARY), QDir(root.path()).filePath(QStringLiteral("ZuZCVoice3.dll")));
        pictures.appFolder = QDir(root.path()).filePath(QStringLiteral("Kavra"));
        DecideComputerSeatsBy(game, [](const TableState&, int, Random&) { return kActionCheckCall; });
        game.player = {"Ann", 0, 0};
        game.observer = &view;
        effects.SetQuiet(true);
        view.SetPacing(false);
        view.ApplyWindowSize(LayoutForWindowSize(1, 0, 0));
        view.PrepareTable();
        view.show();
        driver.StartSession();
    }
    QPoint FirstOwnCard() const {
        // The click point is 10 pixels in and 40 down from the top-left of the own hand's
        // rectangle, which lands on the first card.
        const PixelRect hand = view.Geometry().hand[kOwnSeat];
        return {hand.left + 10, hand.top + 40};
    }

    QTemporaryDir root;
    SteppingClock clock{3};
    Game game{clock};
    Driver driver{game};
    Settings settings;
    TablePictures pictures;
    SoundEffects effects;
    TableView view{game, settings, pictures, &effects};
    DriverLoop loop{driver, view};
};

TEST(TableVoice, ARightClickSpeaksTheCardInTheInterfaceLanguageOfTheMoment) {
    SpeakingTable t;
    const QString stem = QString::fromStdString(NameStem(t.game.table.HoleText[kOwnSeat][1]));
    ASSERT_FALSE(stem.isEmpty());
    const struct {
        int language;
        const char* voice;
    } cases[] = {{1, "Rus"}, {8, "Jap"}, {9, "Kor"}, {0, "Eng"}, {42, "Eng"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        t.settings.Language = c.language;
        // Clearing the record before each click means only this click's sound is compared.
        t.effects.ClearPlayed();
        QTest::mouseClick(&t.view, Qt::RightButton, {}, t.FirstOwnCard());
        EXPECT_EQ(t.effects.Played(), QStringList{stem + QStringLiteral("Voice") + QLatin1String(c.voice)});
    }
}

}  // namespace
}  // namespace kavra
