// The burst at the pointer: its frames from the graphics library's strip, its end and order, a
// library that is missing or unfit, and the buttons that play it (closing buttons of the secondary
// windows, the options dialog's own buttons, the table's game buttons). Also the window icons that
// run from their window's creation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "engine/table_configuration.h"
#include "records/settings.h"
#include "tests/app/app_fixture.h"
#include "tests/windows/recorded_options_owner.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/render/touch_salute.h"
#include "ui/render/window_pictures.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/options_window.h"

namespace kavra {
namespace {

const QString kLibrary = QStringLiteral("ZuZCGraph1.dll");

// Frame i of the test strip is one solid colour that names it.
QColor FrameColour(int frame) { return QColor(8 * frame, 255 - 8 * frame, 40); }

// A graphics library holding only a "GTouch" strip of `frames` solid frames.
bool MakeTouchLibrary(const QString& folder, int frames) {
    // The strip is kTouchSize tall and kTouchSize wide per frame, with the frames left to right
    // and frame 1 at x = 0. With 3 frames, frame 2 fills x from kTouchSize to 2 × kTouchSize − 1.
    QImage strip(kTouchSize * frames, kTouchSize, QImage::Format_ARGB32);
    QPainter painter(&strip);
    for (int frame = 1; frame <= frames; ++frame) {
        painter.fillRect((frame - 1) * kTouchSize, 0, kTouchSize, kTouchSize, FrameColour(frame));
    }
    // Painting is ended before the image is saved, so every fill is in the image that reaches the
    // file.
    painter.end();
    const QDir dir(folder);
    // Each failed step returns false, so the caller's ASSERT_TRUE stops the test before a salute
    // is built over a half-made folder.
    if (!strip.save(dir.filePath(QStringLiteral("touch.png")))) return false;
    QFile qrc(dir.filePath(QStringLiteral("touch.qrc")));
    if (!qrc.open(QIODevice::WriteOnly)) return false;
    // Prefix "/" plus alias "GTouch" makes the strip readable as ":/GTouch" once the packed
    // library is registered.
    qrc.write("<RCC><qresource prefix=\"/\"><file alias=\"GTouch\">touch.png</file></qresource></RCC>\n");
    qrc.close();
    // Packed as the game's own libraries are: the loader refuses compression it cannot check.
    return QProcess::execute(QStringLiteral(KAVRA_RCC),
                             {QStringLiteral("--binary"), QStringLiteral("--no-compress"), QStringLiteral("-o"),
                              dir.filePath(kLibrary), qrc.fileName()}) == 0;
}

// The application is made before any widget the tests build, and each test gets its own scratch
// folder, removed with the fixture.
struct Salute : ::testing::Test {
    Salute() { testing::EnsureApplication(); }
    QTemporaryDir folder;
};

// The frames are stepped by hand with NextFrame. No event loop runs between the calls, so the
// active timer never fires here and the frame count stays exact.
TEST_F(Salute, ThirtyFramesOfTheStripTwelveMillisecondsApartThenTheWork) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    TouchSalute salute(folder.path());
    int worked = 0;
    salute.Play(QPoint(300, 200), [&] { ++worked; });
    ASSERT_TRUE(salute.Playing());
    ASSERT_NE(salute.Overlay(), nullptr);
    EXPECT_TRUE(salute.Overlay()->isVisible());
    // The overlay's top-left sits half a burst up and left of the pointer: 300 → 250 and 200 →
    // 150.
    EXPECT_EQ(salute.Overlay()->geometry(), QRect(250, 150, kTouchSize, kTouchSize));
    EXPECT_TRUE(salute.Timer().isActive());
    EXPECT_EQ(salute.Timer().interval(), kTouchFrameIntervalMs);
    for (int frame = 1; frame <= kTouchFrames; ++frame) {
        SCOPED_TRACE(frame);
        // Frames count from 1, matching FrameColour(1) for the strip's first tile.
        ASSERT_EQ(salute.Frame(), frame);
        const QImage shown = salute.CurrentImage();
        // Checking two opposite corners catches a strip read at the wrong offset, which would mix
        // two colours in one tile.
        EXPECT_EQ(shown.pixelColor(0, 0), FrameColour(frame));
        EXPECT_EQ(shown.pixelColor(kTouchSize - 1, kTouchSize - 1), FrameColour(frame));
        EXPECT_EQ(worked, 0) << "the work waits for the burst";
        // The call after the last frame is the one that ends the burst.
        salute.NextFrame();
    }
    // Ending hides the overlay, stops the timer and runs the work exactly once.
    EXPECT_FALSE(salute.Playing());
    EXPECT_FALSE(salute.Overlay()->isVisible());
    EXPECT_FALSE(salute.Timer().isActive());
    EXPECT_EQ(worked, 1);
    // A stray step after the end must neither restart the burst nor run the work a second time.
    salute.NextFrame();
    EXPECT_EQ(worked, 1);
}

// Play with no work. The burst is not pushed back inside the screen, so it may start at negative
// coordinates.
TEST_F(Salute, AtTheScreensCornerTheBurstStillCentresOnThePointer) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    TouchSalute salute(folder.path());
    salute.Play(QPoint(0, 0));
    ASSERT_TRUE(salute.Playing());
    EXPECT_EQ(salute.Overlay()->geometry(), QRect(-kTouchSize / 2, -kTouchSize / 2, kTouchSize, kTouchSize));
    // The bottom-right pixel is still frame 1's colour, so the image itself is not shifted to make
    // up for the off-screen part.
    EXPECT_EQ(salute.CurrentImage().pixelColor(kTouchSize - 1, kTouchSize - 1), FrameColour(1));
    // The burst is ended before the salute goes out of scope.
    salute.Finish();
}

// Here qWaitFor runs the event loop, so the salute's own timer steps through every frame. The 5000
// ms limit is only an upper bound on the wait.
TEST_F(Salute, EndsOnItsOwnTimer) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    TouchSalute salute(folder.path());
    QSignalSpy finished(&salute, &TouchSalute::Finished);
    bool worked = false;
    salute.PlayAtPointer([&] { worked = true; });
    EXPECT_TRUE(salute.Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return worked; }, 5000));
    // Finished is emitted once per burst.
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(Salute, LibraryMissingOrUnfitIsQuietAndTheWorkRunsAtOnce) {
    struct Case {
        const char* what;
        std::function<bool(const QString& into)> prepare;
    };
    // Each case prepares a folder the salute must refuse: nothing there, bytes that are not a
    // resource file, or a well-formed library whose strip has only 12 frames.
    const Case cases[] = {
        {"no library", [](const QString&) { return true; }},
        {"damaged library",
         [](const QString& into) {
             QFile file(QDir(into).filePath(kLibrary));
             return file.open(QIODevice::WriteOnly) && file.write("not a resource file") > 0;
         }},
        {"strip with too few frames", [](const QString& into) { return MakeTouchLibrary(into, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case keeps one case's library from being seen by the next.
        QTemporaryDir dir;
        ASSERT_TRUE(c.prepare(dir.path()));
        TouchSalute salute(dir.path());
        int worked = 0;
        salute.Play(QPoint(100, 100), [&] { ++worked; });
        // The work has already run inside Play, with no frame stepped and no event loop run.
        EXPECT_EQ(worked, 1);
        EXPECT_FALSE(salute.Playing());
        // An unfit library may leave no overlay at all or a hidden one; both count as quiet.
        EXPECT_TRUE(salute.Overlay() == nullptr || !salute.Overlay()->isVisible());
    }
}

// A new Play during a burst first finishes the old one, running its work, and then starts over.
TEST_F(Salute, ASecondClickEndsTheFirstBurstSoTheWorkKeepsItsOrder) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    TouchSalute salute(folder.path());
    std::vector<int> work;
    salute.Play(QPoint(100, 100), [&] { work.push_back(1); });
    // The first burst is moved on to frame 2, so the restart to frame 1 checked below is real.
    salute.NextFrame();
    salute.Play(QPoint(400, 300), [&] { work.push_back(2); });
    EXPECT_EQ(work, std::vector<int>{1});
    EXPECT_EQ(salute.Frame(), 1);
    // The new burst centres on its own point: 400 → 350 and 300 → 250.
    EXPECT_EQ(salute.Overlay()->pos(), QPoint(350, 250));
    salute.Finish();
    // The second work runs only when the second burst ends, after the first.
    EXPECT_EQ(work, (std::vector<int>{1, 2}));
}

// The options dialog salutes; its "Ok" closes only when the burst has ended, and Escape at once.
struct SalutingWindow : Salute {
    // The salute flag is set before the look is built from these settings and this test's folder.
    // Fields are built in declaration order, so settings exists when the constructor runs.
    SalutingWindow() {
        settings.SaluteOnButtons = true;
        look = AuxLookOf(settings, folder.path());
    }
    Words words;
    Settings settings;
    AuxLook look;
};

// The three cases show that only "Ok" with the salute on holds the dialog open; turning the salute
// off or pressing Escape closes it at once.
TEST_F(SalutingWindow, ClosingButtonsWaitForTheBurst) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    struct Case {
        const char* what;
        bool saluteOn;
        std::function<void(OptionsWindow&)> close;
        bool waits;
    };
    const Case cases[] = {
        {"Ok with the salute on", true, [](OptionsWindow& d) { d.OkButton()->click(); }, true},
        {"Ok with the salute off", false, [](OptionsWindow& d) { d.OkButton()->click(); }, false},
        {"Escape", true, [](OptionsWindow& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are changed before each case's window is built, and each case builds a new
        // window.
        settings.SaluteOnButtons = c.saluteOn;
        OptionsWindow options(words, settings, folder.path(), {}, look);
        options.show();
        QSignalSpy finished(&options, &QDialog::finished);
        c.close(options);
        EXPECT_EQ(options.Salute().Playing(), c.waits);
        EXPECT_EQ(options.isVisible(), c.waits);
        // For the cases that did not wait, Finish on an idle salute must change nothing. For the
        // waiting case it is what lets the dialog close.
        options.Salute().Finish();
        EXPECT_FALSE(options.isVisible());
        // One finished signal per case: a close that waited is not reported twice.
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(SalutingWindow, OptionsButtonsDoTheirWorkAfterTheBurst) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    int speedOpened = 0;
    testing::RecordedOptionsOwner owner;
    // The owner records the request and returns no dialog, so only the call count is seen.
    owner.showSpeed = [&](QWidget*) -> QDialog* {
        ++speedOpened;
        return nullptr;
    };
    OptionsWindow options(words, settings, folder.path(), &owner, look);
    options.show();
    // The salute is on from the fixture, so the Speed button's work is held back by the burst.
    options.SpeedButton()->click();
    EXPECT_TRUE(options.Salute().Playing());
    EXPECT_EQ(speedOpened, 0);
    options.Salute().Finish();
    EXPECT_EQ(speedOpened, 1);
    // Speed is not a closing button: the dialog stays open after its work.
    EXPECT_TRUE(options.isVisible());
}

// The end-of-game window does not salute. Its buttons act at once even with the library present
// and the salute flag on.
TEST_F(SalutingWindow, WindowsOutsideTheListCloseAtOnce) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    EndGameWindow end(words, 0, 10, GameKind::Computer, false, look, {});
    end.show();
    auto buttons = end.findChildren<CardsButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.first()->click();
    EXPECT_FALSE(end.Salute().Playing());
}

TEST(WindowIcons, EndOfGameAndWorldTopTenRunFromCreationTheOthersFromShowing) {
    testing::EnsureApplication();
    QTemporaryDir folder;
    // The real graphics library is copied in under the name the windows load, because the running
    // icons need their frames.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_GRAPHICS_LIBRARY_FILE), QDir(folder.path()).filePath(kLibrary)));
    Words words;
    Settings settings;
    settings.AuxWindowsDesign4 = true;
    const AuxLook look = AuxLookOf(settings, folder.path());
    EndGameWindow end(words, 0, 10, GameKind::Computer, false, look, {});
    // This timer runs before show(), from the constructor onward.
    EXPECT_TRUE(end.IconTimer().isActive());
    EXPECT_EQ(end.IconTimer().interval(), 60);
    OptionsWindow options(words, settings, folder.path(), {}, look);
    // The options window's icon stays still until it is shown.
    EXPECT_FALSE(options.IconTimer().isActive());
    // The running icon goes on from the frame it has reached when its window appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return end.IconCounter() >= 2; }, 5000));
    end.show();
    // Showing the window does not reset the counter it had already reached.
    EXPECT_GE(end.IconCounter(), 2);
    EXPECT_TRUE(end.IconTimer().isActive());
    options.show();
    EXPECT_TRUE(options.IconTimer().isActive());
    // The options window starts its icon at 0 on show.
    EXPECT_EQ(options.IconCounter(), 0);
    // Without design 4 nothing runs.
    settings.AuxWindowsDesign4 = false;
    // This window is built from a look made after design 4 was turned off.
    EndGameWindow plain(words, 0, 10, GameKind::Computer, false, AuxLookOf(settings, folder.path()), {});
    EXPECT_FALSE(plain.IconTimer().isActive());
}

// A table whose hand has been set up, the "To Begin" button waiting.
struct SalutingTable {
    // SalutingTable is a plain helper built inside the tests. Its members are built in declaration
    // order, so clock, game and driver exist before the view and the loop that refer to them.
    SalutingTable(const QString& folder, bool saluteOn) {
        testing::EnsureApplication();
        settings.SaluteOnButtons = saluteOn;
        // Every computer seat checks or calls, so a hand runs the same way each time.
        DecideComputerSeatsBy(game, [](const TableState&, int, Random&) { return kActionCheckCall; });
        game.player = {"Ann", 0, 0};
        game.observer = &view;
        effects.SetQuiet(true);
        pictures.appFolder = folder;
        // Pacing is off so each step finishes without waiting for animation time.
        view.SetPacing(false);
        view.ApplyWindowSize(LayoutForWindowSize(1, 0, 0));
        view.PrepareTable();
        view.show();
        // The session starts only after the view is prepared and shown, leaving "To Begin"
        // waiting.
        driver.StartSession();
    }
    // Settled returns WaitUntil's result, true once the view is idle and the loop has no step
    // queued.
    bool Settled() {
        return testing::WaitUntil([this] { return !view.Playing() && !loop.StepsWaiting(); });
    }
    SteppingClock clock{3};
    Game game{clock};
    Driver driver{game};
    Settings settings;
    TablePictures pictures;
    SoundEffects effects;
    TableView view{game, settings, pictures, &effects};
    DriverLoop loop{driver, view};
};

TEST_F(Salute, GameButtonStepRunsAfterTheBurst) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    SalutingTable t(folder.path(), true);
    ASSERT_TRUE(t.Settled());
    ASSERT_TRUE(t.view.StartFoldButton()->isEnabled());
    // The phase is recorded before the click to show that the step is held back until the burst
    // ends.
    const HandPhase phase = t.game.table.Phase;
    QSignalSpy done(&t.view, &TableView::FramesDone);
    t.view.StartFoldButton()->click();
    EXPECT_TRUE(t.view.Salute().Playing());
    EXPECT_TRUE(t.view.Playing());
    // The click's step waits in the loop instead of running, so the phase is unchanged.
    EXPECT_TRUE(t.loop.StepsWaiting());
    EXPECT_EQ(t.game.table.Phase, phase);
    // The click shows at once: the button stays down and no button takes a click meanwhile.
    EXPECT_TRUE(t.view.StartFoldButton()->isDown());
    // All three game buttons are disabled, so no second step can be queued during the burst.
    for (CardsButton* button : {t.view.StartFoldButton(), t.view.CallButton(), t.view.RaiseButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    // Ending the burst lets the held step run. The view emits FramesDone and the hand moves on.
    t.view.Salute().Finish();
    EXPECT_GE(done.count(), 1);
    EXPECT_NE(t.game.table.Phase, phase);
    EXPECT_FALSE(t.view.StartFoldButton()->isDown());
    EXPECT_EQ(t.view.StartFoldButton()->text().toStdString(), "Fold");
}

// A click whose step finds nothing to do (here the table closed while the burst played) gives the
// buttons back as they were.
TEST_F(Salute, AClickThatDoesNothingGivesTheButtonsBack) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    SalutingTable t(folder.path(), true);
    ASSERT_TRUE(t.Settled());
    t.view.StartFoldButton()->click();
    ASSERT_FALSE(t.view.StartFoldButton()->isEnabled());
    // Closing the table during the burst leaves the held step with nothing to do.
    t.game.table.TableActive = false;
    t.view.Salute().Finish();
    ASSERT_TRUE(t.Settled());
    EXPECT_TRUE(t.view.StartFoldButton()->isEnabled());
    EXPECT_FALSE(t.view.StartFoldButton()->isDown());
    // The buttons come back as they were: enabled, raised and still reading "To Begin".
    EXPECT_EQ(t.view.StartFoldButton()->text().toStdString(), "To Begin");
}

// The step of "To Begin" waits for its burst, so the button still reads "To Begin" when the second
// click of a double click lands; by the time that click's step runs, seat 4 may be first to act
// and the same button means "Fold". A click does what the button said when it was clicked.
TEST_F(Salute, ADoubleClickOnToBeginDoesNotFoldTheNewHand) {
    ASSERT_TRUE(MakeTouchLibrary(folder.path(), kTouchFrames));
    // The salute stays off while the hands are played out so that each click steps at once.
    SalutingTable t(folder.path(), false);
    ASSERT_TRUE(t.Settled());
    // Hands are played out, calling, until one is dealt in which seat 4 is first to act.
    for (int hand = 0; hand < 8 && t.game.table.FirstToAct != kOwnSeat; ++hand) {
        t.view.StartFoldButton()->click();
        for (int guard = 0; guard < 200 && t.game.table.Turn != kTurnHandOver; ++guard) {
            ASSERT_TRUE(t.Settled());
            // On the own seat's turn the test calls; otherwise a loop tick lets the computer seats
            // act.
            if (t.game.table.Turn == kOwnSeat) t.view.CallButton()->click();
            else t.loop.Tick();
        }
        ASSERT_TRUE(t.Settled());
        t.view.StartFoldButton()->click();  // "Next game"
        ASSERT_TRUE(t.Settled());
    }
    // The rest of the test needs the own seat to act first in the new hand.
    ASSERT_EQ(t.game.table.FirstToAct, kOwnSeat);
    // The salute is turned on only now, so the double click meets a held step.
    t.settings.SaluteOnButtons = true;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    ASSERT_EQ(t.view.StartFoldButton()->text().toStdString(), "To Begin");
    // The second click lands 80 ms later while the first click's step is still held, and the
    // button still reads "To Begin".
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton, {}, QPoint(), 80);
    ASSERT_TRUE(t.Settled());
    // A second hole card that is not kNoCard means the second click did not fold.
    EXPECT_NE(t.game.table.HoleText[kOwnSeat][1], kNoCard) << "the double click folded the new hand";
    ASSERT_EQ(t.game.table.Turn, kOwnSeat);
    ASSERT_EQ(t.view.StartFoldButton()->text().toStdString(), "Fold");
    t.view.StartFoldButton()->click();
    ASSERT_TRUE(t.Settled());
    // Once the button truly reads "Fold", a click on it does fold: the guard pins a click's
    // meaning at the time it was made and does not block folding.
    EXPECT_EQ(t.game.table.HoleText[kOwnSeat][1], kNoCard) << "a click on \"Fold\" folds";
}

TEST_F(Salute, GameButtonWithTheSaluteOffOrTheLibraryMissingStepsAtOnce) {
    struct Case {
        const char* what;
        bool saluteOn;
        bool library;
    };
    // Each case gets its own folder, so the "library missing" case really has none.
    for (const Case& c : {Case{"salute off", false, true}, Case{"library missing", true, false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        if (c.library) {
            ASSERT_TRUE(MakeTouchLibrary(dir.path(), kTouchFrames));
        }
        SalutingTable t(dir.path(), c.saluteOn);
        ASSERT_TRUE(t.Settled());
        const HandPhase phase = t.game.table.Phase;
        t.view.StartFoldButton()->click();
        EXPECT_FALSE(t.view.Salute().Playing());
        EXPECT_FALSE(t.loop.StepsWaiting());
        // With no burst, the step runs inside the click itself: nothing is queued and the phase
        // has already moved.
        EXPECT_NE(t.game.table.Phase, phase);
    }
}

}  // namespace
}  // namespace kavra
