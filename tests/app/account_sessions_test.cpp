#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "app/account_sessions.h"
#include "app/web_services.h"
#include "app_fixture.h"
#include "net/web/curl_transport.h"

namespace kavra {
namespace {

using testing::WaitUntil;

// Answers requests from a queue in order (a missing answer fails) and keeps what was sent.
class ScriptedService : public web::WebTransport {
public:
    std::optional<std::string> PostText(const std::string&, const std::string& body, web::ReadTimeout) override {
        return Answer(body);
    }
    std::optional<std::string> PostForm(const std::string&, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout) override {
        std::string body;
        for (const auto& [name, value] : entries) body += (body.empty() ? "" : "&") + name + "=" + value;
        return Answer(body);
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout) override { return Answer(url); }

    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> sent;

private:
    std::optional<std::string> Answer(const std::string& body) {
        sent.push_back(body);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Hands every job's exchanges to the one scripted service, which the test reads once the job has
// answered.
class Forward : public web::WebTransport {
public:
    explicit Forward(web::WebTransport& to) : to_(to) {}
    std::optional<std::string> PostText(const std::string& url, const std::string& body, web::ReadTimeout t) override {
        return to_.PostText(url, body, t);
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout t) override {
        return to_.PostForm(url, entries, t);
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout t) override {
        return to_.GetBytes(url, t);
    }

private:
    web::WebTransport& to_;
};

class AccountSessionsTest : public ::testing::Test {
protected:
    AccountSessionsTest() {
        testing::EnsureApplication();
        WebServices::SetTransportFactory([this](std::stop_token) { return std::make_unique<Forward>(service); });
        account.AccountState = kRatedGameChosen;
        account.user.Nick = "Vera", account.user.Pw = "pw12", account.user.City = "Oslo";
        account.user.Country1 = "Norway", account.user.Sex = 'W';
        AccountSessions::Hooks hooks;
        hooks.accountUrl = [] { return std::string("http://127.0.0.1:9/account"); };
        hooks.worldUrl = [] { return std::string("http://127.0.0.1:9/world"); };
        hooks.playEffect = [this](const QString& effect) { effects.push_back(effect); };
        hooks.message = [this](MessageKind, const QString& text, MessageAnswered answered) {
            messages.push_back(text);
            MessageAnswer answer = MessageAnswer::Ok;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            if (answered) answered(answer);
        };
        hooks.word = [](const char* key) { return QString::fromLatin1(key); };
        sessions = std::make_unique<AccountSessions>(account, hooks);
        sessions->SetRetryWaits(5, 5);
    }
    ~AccountSessionsTest() override {
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    }
    bool Started() {
        std::optional<bool> result;
        sessions->Start([&](bool started) { result = started; });
        EXPECT_TRUE(WaitUntil([&] { return result.has_value(); }, 2000));
        return result.value_or(false);
    }
    double Ended(int chips, int finalScore) {
        std::optional<double> rating;
        sessions->End(chips, finalScore, [&](double r) { rating = r; });
        EXPECT_TRUE(WaitUntil([&] { return rating.has_value(); }, 2000));
        return rating.value_or(-1e9);
    }

    AccountData account;
    ScriptedService service;
    std::vector<QString> effects, messages;
    std::deque<MessageAnswer> answers;
    std::unique_ptr<AccountSessions> sessions;
};

// Kon Best Rating Sessions KonL Score R1 R2, as the game record is read.
constexpr const char* kFirstRecord = "$0 0 0 0 0 0 0 #$";

TEST_F(AccountSessionsTest, TheFirstSessionIsBookedThenSettled) {
    service.answers = {kFirstRecord, "ok"};
    ASSERT_TRUE(Started());
    EXPECT_EQ(service.sent[1], "nick=Vera&pw=pw12&egfmsschkon=10&best=0&rating=-19.8&ses=0&konl=0&score=0&R1=0&R2=#");
    EXPECT_TRUE(effects.empty());

    service.answers = {"$10 0 -19.8 0 0 0 0 #$", "ok"};
    EXPECT_NEAR(Ended(300, 300), 30.2, 1e-9);
    EXPECT_EQ(service.sent[3], "nick=Vera&pw=pw12&egfmsschkon=10&best=0&rating=30.2&ses=0&konl=10&score=300&R1=0&R2=#");
    EXPECT_EQ(account.game.KonL, 10);
}

TEST_F(AccountSessionsTest, BookingRetriesTwiceOnTimersThenGivesUp) {
    struct Case {
        int failedSaves;
        bool started;
        int wrongSounds;
    };
    for (const Case c : {Case{1, true, 1}, Case{2, true, 2}, Case{3, false, 3}}) {
        SCOPED_TRACE(c.failedSaves);
        effects.clear(), messages.clear(), service.sent.clear();
        account.AccountState = kRatedGameChosen;
        service.answers = {kFirstRecord};
        for (int i = 0; i < c.failedSaves; ++i) service.answers.push_back("error");
        service.answers.push_back("ok");
        EXPECT_EQ(Started(), c.started);
        EXPECT_EQ(static_cast<int>(effects.size()), c.wrongSounds);
        EXPECT_EQ(static_cast<int>(service.sent.size()), 1 + std::min(c.failedSaves + 1, 3));
        EXPECT_EQ(account.AccountState, c.started ? kRatedGameChosen : kNotLoggedIn);
        EXPECT_EQ(messages.size(), c.started ? 0u : 1u);
    }
}

TEST_F(AccountSessionsTest, AFailedReadLogsOut) {
    service.answers = {std::nullopt};
    EXPECT_FALSE(Started());
    EXPECT_EQ(account.AccountState, kNotLoggedIn);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Could not connect to server!");
}

TEST_F(AccountSessionsTest, SettlingAsksToRepeatAndACompletedCycleEarnsPlacePoints) {
    // The fifth session: KonL 40 before it.
    service.answers = {"$40 500 12.5 2 40 150 0 #$", "ok"};
    ASSERT_TRUE(Started());

    // The first save fails: the local record goes back, Yes tries again and the cycle completes.
    answers = {MessageAnswer::Yes};
    service.answers = {"$50 500 10.96 2 0 0 0 #$", "error", "$50 500 10.96 2 0 0 0 #$", "ok", "$1*", "ok", "$37$"};
    Ended(-20, 130);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Could not connect to server!\nRepeat?");
    EXPECT_EQ(account.game.Sessions, 3);
    EXPECT_EQ(account.game.KonL, 0);
    EXPECT_EQ(sessions->LastCyclePlace(), 1);
    const std::size_t n = service.sent.size();
    EXPECT_EQ(service.sent[n - 3], "gid=1115&nick=Vera&city=Oslo&country=Norway&score=130&R7=W&R8=5.7f&R9=#&R10=#*");
    EXPECT_EQ(service.sent[n - 2], "nick=Vera&labelzuzsave=0&R04=25");
    EXPECT_EQ(account.user.R04, 37);
}

}  // namespace
}  // namespace kavra
