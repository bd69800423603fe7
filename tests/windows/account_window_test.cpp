// What the account window asks of its owner and tells it: the user file, the points page, the
// profile editor, the transfer's question and the lock while a rated session runs; the profile
// editor's notices.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "tests/windows/recorded_account_owner.h"
#include "ui/windows/account_window.h"
#include "ui/windows/profile_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

class AccountWindowOwner : public ::testing::Test {
protected:
    // One application serves every test of the suite.
    static void SetUpTestSuite() { testing::StartApplication(); }

    // A member logged in with 50 points.
    static AccountData Member() {
        // AccountState is set to kLoggedIn so the Save and Delete buttons can act. PwC is the
        // value the owner should receive when the log-in is kept.
        AccountData account;
        account.AccountState = kLoggedIn;
        account.user.Nick = "Vera";
        account.user.Pw = "secret1";
        account.user.PwC = "ciphered";
        account.user.R04 = 50;
        return account;
    }
    // Lets the reads the window starts at opening answer.
    static void Settle(const AccountWindow& window) {
        // The check uses EXPECT, not ASSERT, so a read that takes longer than 10 s is reported but
        // the test goes on.
        EXPECT_TRUE(testing::WaitUntil([&] { return !window.Busy(); }, 10000));
    }
    QString Word(const char* key) const { return WordText(words, key); }

    Words words{0};
    testing::RecordedAccountOwner owner;
};

TEST_F(AccountWindowOwner, SaveAndDeleteKeepTheLogInThroughTheOwnerAndTheButtonsFollowTheOutcome) {
    const struct {
        bool writable;
        bool kept;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writable);
        // The owner is a fixture member shared by both cases, so its record is cleared each time.
        owner.userFile.reset();
        owner.fileWritable = c.writable;
        AccountData account = Member();
        AccountWindow window(words, account, owner, false, AuxLook{});
        ASSERT_TRUE(window.SaveButton()->isEnabled());
        window.SaveButton()->click();
        // The account's flag and the owner's stored pair both follow whether the file could be
        // written.
        EXPECT_EQ(account.userFile, c.kept);
        EXPECT_EQ(owner.userFile.has_value(), c.kept);
        if (c.kept) {
            // The owner is given the nick and the PwC value, never Pw.
            EXPECT_EQ(*owner.userFile, std::make_pair(std::string("Vera"), std::string("ciphered")));
        }
        // Save and Delete are always opposite: only one of them can act at a time.
        EXPECT_EQ(window.SaveButton()->isEnabled(), !c.kept);
        EXPECT_EQ(window.DeleteButton()->isEnabled(), c.kept);
        // Delete is only tried once a save has succeeded.
        if (!c.kept) continue;
        window.DeleteButton()->click();
        EXPECT_FALSE(account.userFile);
        EXPECT_FALSE(owner.userFile.has_value());
        EXPECT_TRUE(window.SaveButton()->isEnabled());
        EXPECT_FALSE(window.DeleteButton()->isEnabled());
    }
}

// An empty page address emits no PageWanted; instead the owner is given one message.
TEST_F(AccountWindowOwner, AddingPointsOpensTheServicesPageOrSaysThereIsNone) {
    const struct {
        const char* page;
        bool opened;
    } cases[] = {{"", false}, {"https://club.example.org/points", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        owner.messages.clear();
        owner.pointsPage = QString::fromLatin1(c.page);
        AccountData account = Member();
        AccountWindow window(words, account, owner, false, AuxLook{});
        std::vector<QString> opened;
        QObject::connect(&window, &AccountWindow::PageWanted, [&](const QString& url) { opened.push_back(url); });
        window.AddPointsClicked();
        EXPECT_EQ(opened, c.opened ? std::vector<QString>{owner.pointsPage} : std::vector<QString>{});
        EXPECT_EQ(owner.messages,
                  c.opened ? std::vector<QString>{}
                           : std::vector<QString>{Word("This server has no page about earning ZuZs: its operator "
                                                       "grants them.")});
    }
}

TEST_F(AccountWindowOwner, TheProfileEditorReadsTheBestPlayerAgainWhenItClosesUnlessTheWindowIsGone) {
    AccountData account = Member();
    auto window = std::make_unique<AccountWindow>(words, account, owner, false, AuxLook{});
    Settle(*window);
    // The button found on page 4 asks the owner to open the profile editor and hands it a callback
    // for when the editor closes.
    window->Pages()->setCurrentIndex(4);
    window->Pages()->widget(4)->findChild<CardsButton*>()->click();
    ASSERT_EQ(owner.profileEdits, 1);
    ASSERT_TRUE(owner.profileClosed);
    // Calling the close callback starts a fresh read of the best player.
    owner.profileClosed();
    EXPECT_TRUE(window->Busy());  // the read of the best player is under way
    Settle(*window);
    window.reset();
    // After the window is destroyed, the callback must do nothing.
    owner.profileClosed();  // an editor that outlives the account window reads nothing
}

// The owner's confirm answer stands in for the user's reply to the question shown before sending.
TEST_F(AccountWindowOwner, ATransferIsAskedFirstAndOnlyAYesSendsIt) {
    const struct {
        MessageAnswer answer;
        bool sent;
    } cases[] = {{MessageAnswer::No, false}, {MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        owner.messages.clear();
        owner.confirm = c.answer;
        AccountData account = Member();
        AccountWindow window(words, account, owner, false, AuxLook{});
        Settle(window);
        window.TransferAmount()->setValue(20);
        window.TransferRecipient()->setText(QStringLiteral("Anna"));
        window.TransferClicked();
        Settle(window);
        ASSERT_GE(owner.messages.size(), 1u);
        // The question names the recipient in quotes followed by the amount.
        EXPECT_TRUE(owner.messages[0].contains(QStringLiteral("\"Anna\" 20"))) << owner.messages[0].toStdString();
        // The services here never answer: a sent transfer says so.
        EXPECT_EQ(owner.messages.size(), c.sent ? 2u : 1u);
        if (c.sent) {
            EXPECT_EQ(owner.messages.back(), Word("No Connect!"));
        }
        // The balance is unchanged in both cases: "No" sends nothing, and a sent transfer gets no
        // answer.
        EXPECT_EQ(account.user.R04, 50);
    }
}

TEST_F(AccountWindowOwner, ARunningSessionLocksTheAccount) {
    // Each case builds the window with the true flag and an account with only a nick and a
    // password set.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        owner.sessionRunning = running;
        AccountData account;
        account.user.Nick = "Vera";
        account.user.Pw = "secret1";
        AccountWindow window(words, account, owner, true, AuxLook{});
        // While a rated session runs, both the nick field and the log-in button are disabled.
        EXPECT_EQ(window.NickField()->isEnabled(), !running);
        EXPECT_EQ(window.LogInButton()->isEnabled(), !running);
        EXPECT_FALSE(window.SaveButton()->isEnabled());
    }
}

TEST_F(AccountWindowOwner, TheProfileEditorTellsItsNotices) {
    AccountData account = Member();
    ProfileWindow profile(words, account, owner.failing, AuxLook{});
    std::vector<QString> told;
    QObject::connect(&profile, &ProfileWindow::MessageWanted, [&](const QString& text) { told.push_back(text); });
    // A path to a photo that does not exist gives the notice about the required format.
    profile.ChoosePhoto(QStringLiteral("/nonexistent/photo.jpg"));
    // Refreshing with no photo chosen gives the upload failure, the second of the two notices
    // expected below.
    profile.RefreshPhoto();  // nothing chosen: nothing to upload
    EXPECT_EQ(told, (std::vector<QString>{Word("The photo must be in jpg format 200x250 pixels in size!"),
                                          Word("Failed to upload photo to server!")}));
}

}  // namespace
}  // namespace kavra
