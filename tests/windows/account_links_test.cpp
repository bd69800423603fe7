// The best player's web addresses on the account window's last page: a click opens only the web's
// addresses, never a file share or a program's own scheme.
#include <gtest/gtest.h>

#include "tests/windows/recorded_account_owner.h"
#include "ui/windows/account_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

TEST(AccountLinks, AClickOpensOnlyWebAddresses) {
    testing::StartApplication();
    constexpr int kWebSiteRow = 3;
    constexpr int kYouTubeRow = 11;
    struct Case {
        int row;
        const char* value;
        const char* opened;  // nothing opens for nullptr
    };
    const Case cases[] = {
        {kWebSiteRow, "https://example.org/vera", "https://example.org/vera"},
        {kWebSiteRow, "example.org", "http://example.org"},
        {kWebSiteRow, "file:///etc/passwd", nullptr},
        {kWebSiteRow, "smb://fileserver/share", nullptr},
        {kYouTubeRow, "javascript:alert(1)", nullptr},
        {kYouTubeRow, "youtube.com/@vera", "http://youtube.com/@vera"},
    };
    const Words words(0);
    for (const Case& c : cases) {
        AccountData account;
        account.bestProfile.WebSite = c.value;
        account.bestProfile.YouTube = c.value;
        std::vector<QString> opened;
        testing::RecordedAccountOwner owner;
        AccountWindow window(words, account, owner, false, AuxLook{});
        QObject::connect(&window, &AccountWindow::PageWanted, [&opened](const QString& url) { opened.push_back(url); });
        window.PresidentRowClicked(c.row);
        const std::vector<QString> expected = c.opened ? std::vector<QString>{c.opened} : std::vector<QString>{};
        EXPECT_EQ(opened, expected) << c.value;
    }
}

}  // namespace
}  // namespace kavra
