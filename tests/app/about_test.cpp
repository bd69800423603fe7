// The about window: the build's list of free sources read as it is written, the sites of the
// services in use, and the menu item that opens the window.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <algorithm>

#include "app/about.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "offline_services.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

TEST(Credits, ReadsFourFieldLinesAndSkipsTheRest) {
    const QByteArray text =
        "# a comment\n"
        "kind\twork\tsource\tlicence\n"
        "Fonts\tDejaVu\tfonts-dejavu-core\tBitstream-Vera\n"
        "\n"
        "Sounds\tonly three\tfields\n"
        "Voices\tCard names\tespeak-ng\tGPL-3.0-or-later\textra\n"
        "Voices\t Card names \t espeak-ng \t GPL-3.0-or-later \r\n";
    const std::vector<Credit> credits = ReadCredits(text);
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[0].work, QStringLiteral("DejaVu"));
    EXPECT_EQ(credits[1].kind, QStringLiteral("Voices"));
    EXPECT_EQ(credits[1].licence, QStringLiteral("GPL-3.0-or-later"));
    EXPECT_TRUE(ReadCredits(QByteArray()).empty());
}

// The list built into the program names a source and a licence for every kind of asset.
TEST(Credits, TheBuiltInListCoversEveryKindOfAsset) {
    testing::EnsureApplication();
    const std::vector<Credit> credits = BuiltInCredits();
    for (const char* kind : {"Pictures", "Fonts", "Sounds", "Music", "Voices"}) {
        SCOPED_TRACE(kind);
        const auto count = std::count_if(credits.begin(), credits.end(),
                                         [kind](const Credit& credit) { return credit.kind == QLatin1String(kind); });
        EXPECT_GT(count, 0);
    }
    for (const Credit& credit : credits) {
        EXPECT_FALSE(credit.source.isEmpty()) << credit.work.toStdString();
        EXPECT_FALSE(credit.licence.isEmpty()) << credit.work.toStdString();
    }
}

TEST(Credits, ServiceSitesAreDistinctWebOrigins) {
    const std::vector<std::string> addresses = {"http://127.0.0.1:8080/account",
                                                "http://127.0.0.1:8080/world?x=1",
                                                "",
                                                "not an address",
                                                "ftp://user:pw@files.example.org/up",
                                                "https://kavra.example.org/tour",
                                                "http://someone:secret@127.0.0.1:8080/news"};
    EXPECT_EQ(ServiceSites(addresses),
              (QStringList{QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("https://kavra.example.org")}));
}

// The pop-up menu's "About" opens the window with this build's facts and the list.
TEST(AboutWindow, TheMenuItemOpensItWithTheFactsAndTheList) {
    testing::UseOfflineServices();
    AppFolder folder;
    folder.WriteGoodInstallation();
    RecordingMessages messages;
    MainWindow window(folder.Path(), &messages);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return !window.FirstPaintPending(); }));
    QTest::keyRelease(&window, Qt::Key_Space);
    QAction* item = nullptr;
    for (QAction* action : window.Popups().Main()->actions()) {
        if (action->text() == QStringLiteral("About")) item = action;
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* about = window.findChild<AboutWindow*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    const QString list = about->ListText();
    EXPECT_TRUE(list.contains(QStringLiteral("espeak-ng")));
    EXPECT_TRUE(list.contains(QStringLiteral("famfamfam-flag-png")));
    const AboutFacts facts = AboutFactsOf(window.Records(), window.Web().AccountUrl());
    EXPECT_EQ(facts.licence, QStringLiteral("GPL-3.0-or-later"));
    EXPECT_FALSE(facts.version.isEmpty());
    EXPECT_EQ(facts.buildDate.size(), 10);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace kavra
