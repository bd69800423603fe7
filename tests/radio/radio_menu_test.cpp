// The radio in the main window: the shelf picture on the menu, its clicks, and the radio left on
// at the last run taking the place of the menu song.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/main_window.h"
#include "tests/app/app_fixture.h"
#include "tests/app/offline_services.h"
#include "ui/extras/radio.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// Each test builds a fresh application folder and a real main window, so settings written by one
// test never reach the next.
class RadioMenu : public ::testing::Test {
protected:
    RadioMenu() {
        testing::UseOfflineServices();
        folder_.WriteGoodInstallation();
    }

    // The state bytes are the seven CRLF lines the radio reads back: name, address, country, logo,
    // a playing flag, the volume and the country position. Library and list go to the parent of
    // the application folder, which is where the radio looks for them.
    void InstallRadio(const QByteArray& state) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_RADIO_LIBRARY_FILE), folder_.Parent() + "/" + kRadioLibraryFile));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_RADIO_LIST_FILE), folder_.Parent() + "/" + kRadioListFile));
        QFile file(folder_.Parent() + "/" + kRadioStateFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(state);
    }

    // The window after its start-up work, with the radio read from disk whatever the settings say.
    std::unique_ptr<MainWindow> Start(int windowSize) {
        auto window = std::make_unique<MainWindow>(folder_.Path(), &messages_);
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        // These settings change after the first paint, and the Init call below then reads the
        // radio from disk again with them in force, so no server list is fetched.
        window->Records().settings.RadioListFromServerFirst = false;
        window->Records().settings.WindowSize = windowSize;
        window->Extras().InternetRadio()->Init(false, {}, {});
        return window;
    }

    AppFolder folder_;
    RecordingMessages messages_;
};

TEST_F(RadioMenu, ARadioLeftOnSwitchesTheMusicOffWhenTheIntroIsLeft) {
    // The fifth line, "1", is the playing flag. Leaving the intro must start the radio and turn
    // the menu music off in its place.
    InstallRadio("Bayern 3\r\nhttp://127.0.0.1:9/br3\r\nDeutschland\r\nRRADIO_LOGO_BAYERN3\r\n1\r\n40\r\n16\r\n");
    auto window = Start(kSmallWindowSize);
    window->Records().settings.MusicOn = true;
    // Releasing Space leaves the intro for the menu, which is the moment a radio left on starts.
    QTest::keyRelease(window.get(), Qt::Key_Space);
    ASSERT_TRUE(window->MenuMode());
    EXPECT_FALSE(window->Records().settings.MusicOn);
    EXPECT_TRUE(window->Extras().InternetRadio()->Playing());
}

TEST_F(RadioMenu, ARadioLeftOffLeavesTheMusicAlone) {
    // This is the same state with the playing flag "0", so the menu music setting must stay on.
    InstallRadio("Bayern 3\r\nhttp://127.0.0.1:9/br3\r\nDeutschland\r\nRRADIO_LOGO_BAYERN3\r\n0\r\n40\r\n16\r\n");
    auto window = Start(kSmallWindowSize);
    window->Records().settings.MusicOn = true;
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_TRUE(window->Records().settings.MusicOn);
}

TEST_F(RadioMenu, TheShelfShowsOnlyInLargeWindowsAndItsClicksWork) {
    // An empty state file leaves the radio on its default station, which the tooltip then names.
    InstallRadio("");
    // Window size 4 gives a scale at or above kRadioIconMinScale, as the assertion below checks,
    // and the shelf picture shows only then.
    auto window = Start(4);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    ASSERT_TRUE(window->MenuMode());
    RadioIcon* icon = window->Extras().RadioPicture();
    ASSERT_GE(window->Layout().ScaleK, kRadioIconMinScale);
    ASSERT_TRUE(icon->isVisibleTo(window.get()));
    EXPECT_EQ(icon->LampName(), "GRadioR");
    EXPECT_TRUE(icon->toolTip().endsWith(QString::fromStdString(": " + DefaultRadioState().name)));
    // A left click turns the radio on and changes the lamp picture. A right click opens the radio
    // window as a dialog. Neither click shows a message.
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_TRUE(window->Extras().InternetRadio()->Playing());
    EXPECT_EQ(icon->LampName(), "GRadioG");
    QTest::mouseClick(icon, Qt::RightButton);
    EXPECT_NE(window->findChild<QDialog*>(), nullptr) << "right click opens the radio window";
    EXPECT_TRUE(messages_.shown.empty());

    // Dropping to the small size and refreshing the menu must rescale the layout below the minimum
    // and hide the picture again.
    window->Records().settings.WindowSize = kSmallWindowSize;
    window->RefreshMenu(0);
    EXPECT_LT(window->Layout().ScaleK, kRadioIconMinScale);
    EXPECT_FALSE(icon->isVisibleTo(window.get()));
}

TEST_F(RadioMenu, WithoutItsFilesTheRadioSaysWhatIsMissing) {
    // InstallRadio is not called here, so neither the library nor the list exists. The picture
    // still shows, with its own lamp, and each button answers with exactly one message naming both
    // files.
    auto window = Start(4);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    RadioIcon* icon = window->Extras().RadioPicture();
    ASSERT_TRUE(icon->isVisibleTo(window.get()));
    EXPECT_EQ(icon->LampName(), "GRadioB");
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        messages_.shown.clear();
        QTest::mouseClick(icon, button);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_TRUE(messages_.shown[0].text.endsWith("ZuZRadio.rad + ZuZRadio02.dll"))
            << messages_.shown[0].text.toStdString();
    }
    EXPECT_FALSE(window->Extras().InternetRadio()->Playing());
}

}  // namespace
}  // namespace kavra
