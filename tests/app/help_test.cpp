// The "Help" item: a compiled help file beside the program is opened as before; without it the
// built-in manual opens in the game's own help window, in the interface language.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTest>

#include "app/main_window.h"
#include "app/side_icons.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "ui/windows/help_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// Stands in for the desktop's viewer of local files.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

class HelpItem : public ::testing::Test {
protected:
    HelpItem() { testing::UseOfflineServices(); }
    std::unique_ptr<MainWindow> StartToMenu(bool russian) {
        auto club = testing::ClubLines();
        // A "1" in column 1 of the club file's last line switches the interface to Russian.
        if (russian) club[16] = "1#####k57#";
        SealClubLines(club);
        folder.WriteClub(kClubFileName, club);
        folder.WriteClub(kNetClubFileName, testing::ClubLines());
        auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_TRUE(window->MenuMode());
        return window;
    }
    void SupplyHelpFile() {
        QFile file(QString::fromStdString(folder.File(kHelpFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }

    AppFolder folder;
    RecordingMessages messages;
    OpenedFiles files;
};

TEST_F(HelpItem, WithoutTheHelpFileTheManualOpensInTheInterfaceLanguage) {
    for (bool russian : {false, true}) {
        SCOPED_TRACE(russian);
        messages.shown.clear();
        auto window = StartToMenu(russian);
        window->Icons().ShowHelp();
        // No apology and no missing-file notice: the player simply gets the manual.
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(files.opened.isEmpty());
        auto* help = window->findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Folder(), russian ? QStringLiteral("ru") : QStringLiteral("en"));
        help->close();
    }
}

TEST_F(HelpItem, ThePresentHelpFileWinsAndOnlyItGetsTheEnglishApology) {
    SupplyHelpFile();
    for (bool russian : {false, true}) {
        SCOPED_TRACE(russian);
        messages.shown.clear();
        files.opened.clear();
        auto window = StartToMenu(russian);
        window->Icons().ShowHelp();
        if (russian) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      QStringLiteral("Sorry!\n\rThe help file is not translated into English."));
        }
        ASSERT_EQ(files.opened.size(), 1);
        EXPECT_EQ(files.opened[0].toLocalFile(), QString::fromStdString(folder.File(kHelpFileName)));
        EXPECT_EQ(window->findChild<HelpWindow*>(), nullptr);
    }
}

}  // namespace
}  // namespace kavra

#include "help_test.moc"
