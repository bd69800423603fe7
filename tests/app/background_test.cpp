// The table background chosen on the options dialog: every cloth of the background library shows,
// survives a restart, and falls back to the built-in baize with one message only when the library
// is missing or damaged.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTest>
#include <algorithm>

#include "app/main_window.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/settings.h"
#include "ui/windows/options_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

const QString kLibrary = QStringLiteral("ZuZBackG03.dll");

// Reads the whole library file the build names in KAVRA_BACKGROUND_LIBRARY_FILE. An unreadable
// file gives an empty array, which the size check in the first test then rejects.
QByteArray LibraryBytes() {
    QFile file(QStringLiteral(KAVRA_BACKGROUND_LIBRARY_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mean colour of a picture, from a sparse grid of its pixels.
QColor MeanColour(const QImage& picture) {
    // Every seventh pixel is sampled in both directions, so a 700×500 picture gives 100 × 72 =
    // 7200 samples. A picture with no pixels leaves count at zero and returns an invalid QColor,
    // so nothing is divided by zero.
    long red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            const QColor colour = picture.pixelColor(x, y);
            red += colour.red();
            green += colour.green();
            blue += colour.blue();
            ++count;
        }
    }
    return count == 0 ? QColor() : QColor(red / count, green / count, blue / count);
}

// Only messages whose text exactly names the missing library are counted, so other messages the
// run shows cannot change the expected counts of 0 and 2.
int LibraryMessages(const RecordingMessages& messages) {
    return static_cast<int>(std::count_if(messages.shown.begin(), messages.shown.end(), [](const auto& message) {
        return message.text == QStringLiteral("Can't find the file ") + kLibrary;
    }));
}

// Each window a test starts reports into the one `messages` recorder, and every window runs with
// the offline services set up in the constructor.
class BackgroundChoice : public ::testing::Test {
protected:
    BackgroundChoice() { testing::UseOfflineServices(); }
    // Shows a main window over the folder, waits for its first paint, then releases Space to reach
    // the menu. The EXPECTs only record failures, so the window is returned even if a step went
    // wrong.
    std::unique_ptr<MainWindow> StartToMenu(const AppFolder& folder) {
        auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_TRUE(window->MenuMode());
        return window;
    }
    // Clicks the menu's Options button and looks for the dialog among the window's children. The
    // result is null when no dialog was made, which callers assert against.
    OptionsWindow* OpenOptions(MainWindow& window) {
        window.Menu()->Button(MenuButton::Options)->click();
        return window.findChild<OptionsWindow*>();
    }

    RecordingMessages messages;
};

TEST_F(BackgroundChoice, ShowsSurvivesARestartAndFallsBackOnlyWithoutAWholeLibrary) {
    const QByteArray library = LibraryBytes();
    // Over 100000 bytes means half the file, the cut-short case, is still a non-empty file rather
    // than the same as no file.
    ASSERT_GT(library.size(), 100000);
    const struct {
        const char* name;
        bool inParent;
        QByteArray bytes;  // empty: no file
        bool kept;
    } cases[] = {
        {"library beside the game", false, library, true},
        {"library in the parent folder", true, library, true},
        {"no library", false, {}, false},
        {"library cut short", false, library.left(library.size() / 2), false},
        {"not a library", false, QByteArray("MZ not a resource file"), false},
    };
    // Each case gets a fresh folder and an empty recorder. An empty byte array writes no file at
    // all; otherwise the bytes go beside the game or into its parent folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder folder;
        folder.WriteGoodInstallation();
        messages.shown.clear();
        if (!c.bytes.isEmpty()) {
            QFile file(QDir(c.inParent ? folder.Parent() : folder.Path()).filePath(kLibrary));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        {
            // This block closes the first window before the restart below, so the second start
            // sees only what the first one saved.
            auto window = StartToMenu(folder);
            OptionsWindow* options = OpenOptions(*window);
            ASSERT_NE(options, nullptr);
            // "Carpet" in "Yellow": a cloth no built-in picture has.
            options->BackgroundList()->setCurrentIndex(4);
            options->ColourList()->setCurrentIndex(3);
            const Settings& settings = window->Records().settings;
            // The stored Background is the list index plus one, so index 4 stores 5. A failed
            // choice falls back to Background 2 with variant 0, which the lists show as indexes 1
            // and 0.
            EXPECT_EQ(settings.Background, c.kept ? 5 : 2);
            EXPECT_EQ(settings.BackgroundVariant, c.kept ? 3 : 0);
            EXPECT_EQ(options->BackgroundList()->currentIndex(), c.kept ? 4 : 1);
            EXPECT_EQ(options->ColourList()->currentIndex(), c.kept ? 3 : 0);
            // One message per failed choice: the picture and then the colour.
            EXPECT_EQ(LibraryMessages(messages), c.kept ? 0 : 2);
            // The mean red being above the mean green is what tells the chosen cloth from the
            // fallback. On failure the colour measured is printed.
            const QColor shown = MeanColour(window->Background());
            EXPECT_EQ(shown.red() > shown.green(), c.kept) << shown.name().toStdString();
            options->close();
            EXPECT_TRUE(window->close());
        }
        // The recorder is cleared so the count below covers only the restart, which must show no
        // library message even in the cases where the library is missing.
        messages.shown.clear();
        auto again = StartToMenu(folder);
        EXPECT_EQ(again->Records().settings.Background, c.kept ? 5 : 2);
        EXPECT_EQ(again->Records().settings.BackgroundVariant, c.kept ? 3 : 0);
        EXPECT_EQ(LibraryMessages(messages), 0);
        const QColor shown = MeanColour(again->Background());
        EXPECT_EQ(shown.red() > shown.green(), c.kept) << shown.name().toStdString();
    }
}

// Every picture and colour of the library loads and covers the window.
TEST_F(BackgroundChoice, EveryClothOfTheLibraryLoads) {
    AppFolder folder;
    folder.WriteGoodInstallation();
    // The file is closed before the window starts, so all its bytes are on disk before the game
    // reads them.
    QFile file(QDir(folder.Path()).filePath(kLibrary));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LibraryBytes());
    file.close();
    auto window = StartToMenu(folder);
    OptionsWindow* options = OpenOptions(*window);
    ASSERT_NE(options, nullptr);
    const Settings& settings = window->Records().settings;
    // Each shown picture is reduced to a hash of its raw bytes. Two choices that gave the same
    // picture would share a hash, and the count below would then fall short.
    QSet<size_t> seen;
    for (int picture = 0; picture < options->BackgroundList()->count(); ++picture) {
        for (int colour = 0; colour < options->ColourList()->count(); ++colour) {
            SCOPED_TRACE(::testing::Message() << "picture " << picture + 1 << " colour " << colour);
            options->BackgroundList()->setCurrentIndex(picture);
            options->ColourList()->setCurrentIndex(colour);
            // Each picture index i must be stored as Background i + 1, and the colour index must
            // be stored unchanged. This proves that no choice fell back to the built-in cloth.
            EXPECT_EQ(settings.Background, picture + 1);
            EXPECT_EQ(settings.BackgroundVariant, colour);
            const QImage& shown = window->Background();
            // Each cloth is sized to the table area of the window's layout, whatever the size of
            // the picture in the library.
            EXPECT_EQ(shown.size(), QSize(window->Layout().TableW, window->Layout().TableH));
            seen.insert(qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes())));
        }
    }
    // Seventy different cloths, not one picture under seventy names.
    EXPECT_EQ(seen.size(), options->BackgroundList()->count() * options->ColourList()->count());
    // A whole library must not give even one message across all the choices.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace kavra
