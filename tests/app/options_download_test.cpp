// The options dialog's download buttons in the real game window against our services server on
// loopback: a library the server offers lands in the folder above the game's and its button goes
// off; one it does not offer says so and leaves nothing behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "ui/windows/options_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// Drives one download button per case through the real MainWindow and OptionsWindow, then checks
// the folder above the game's, the button state and the recorded messages.
TEST(OptionsDownloads, ALibraryArrivesInTheParentFolderAndAMissingOneSaysNoConnect) {
    AppFolder folder;
    folder.WriteGoodInstallation();
    // Installs a factory that makes a CurlTransport for each stop token it is handed, so the
    // window's download requests go out to the loopback server started below.
    WebServices::SetTransportFactory([](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    const std::filesystem::path parent = folder.Parent().toStdString();
    const std::filesystem::path offered = parent / "server-downloads";
    std::filesystem::create_directories(offered);
    // 70000 bytes of 'L'; the size check after the download compares against this length, so a
    // truncated copy fails.
    const std::string body(70000, 'L');
    std::ofstream(offered / "ZuZCards06C.dll", std::ios::binary) << body;
    // The server offers files from the "server-downloads" folder, which holds only
    // ZuZCards06C.dll, so ZuZCVoice3.dll is the one it does not offer.
    testing::InProcessServices services(parent / "server-data", {}, false, offered);
    // An empty base means the server did not start, and nothing below could run.
    ASSERT_FALSE(services.Base().empty());
    ::setenv("KAVRA_DIRECTORY", services.Directory().c_str(), 1);

    RecordingMessages messages;
    auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
    window->show();
    // Waits up to 20000 ms for the first paint; the space release that follows leaves the start
    // screen for the menu.
    ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
    QTest::keyRelease(window.get(), Qt::Key_Space);
    window->Menu()->Button(MenuButton::Options)->click();
    auto* options = window->findChild<OptionsWindow*>();
    ASSERT_NE(options, nullptr);

    // library indexes kOptionalLibraries, name is the file that index must hold, and arrives says
    // whether the server offers it.
    struct Case {
        int library;
        const char* name;
        bool arrives;
    } const cases[] = {{2, "ZuZCards06C.dll", true}, {7, "ZuZCVoice3.dll", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table itself: if index 2 or 7 named another file, the case would test the
        // wrong button.
        ASSERT_EQ(kOptionalLibraries[static_cast<std::size_t>(c.library)], std::string(c.name));
        CardsButton* button = options->DownloadButton(c.library);
        ASSERT_TRUE(button->isEnabled()) << "offered while the file is in neither folder";
        // Cleared so only the messages caused by this click are counted.
        messages.shown.clear();
        button->click();
        // Waits up to 15000 ms for the download to finish, whether it succeeds or fails.
        ASSERT_TRUE(WaitUntil([&] { return !options->Downloading(); }, 15000));
        const std::filesystem::path target = parent / c.name;
        EXPECT_EQ(std::filesystem::exists(target), c.arrives);
        // A file that arrived turns its button off; a failed download leaves it on, so it can be
        // tried again.
        EXPECT_EQ(button->isEnabled(), !c.arrives);
        if (c.arrives) {
            EXPECT_EQ(std::filesystem::file_size(target), body.size());
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("No Connect: ZuZCVoice3.dll"));
        }
        // No temporary file is left beside the target either way.
        for (const auto& entry : std::filesystem::directory_iterator(parent)) {
            // Any entry whose name contains the file name plus a dot, such as "ZuZCards06C.dll.",
            // counts as a leftover; the finished target has no trailing dot and passes.
            EXPECT_EQ(entry.path().filename().string().find(c.name + std::string(".")), std::string::npos)
                << entry.path();
        }
    }
    // The window is destroyed before KAVRA_DIRECTORY is removed, so it never runs without it.
    window.reset();
    ::unsetenv("KAVRA_DIRECTORY");
}

}  // namespace
}  // namespace kavra
