// The account window's owner in tests: every request of the account service fails at once, as
// with no network, the messages and the user file's writes are recorded, and the other questions
// are answered from these members.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/windows/account_window.h"

namespace kavra::testing {

// The account service with nothing behind it: every job answers "failed".
class FailingAccountRequests : public AccountRequests {
public:
    Job<AccountPages> ReadPages(const AccountLogin&, std::vector<AccountPart>, const std::string&) const override {
        return [](std::stop_token) { return AccountPages{}; };
    }
    Job<AccountRegistration> Register(const protocol::web::TZuZUser&) const override {
        return [](std::stop_token) { return AccountRegistration{}; };
    }
    Job<AccountLogIn> LogIn(const AccountLogin&, const std::string&) const override {
        return [](std::stop_token) { return AccountLogIn{}; };
    }
    Job<std::optional<int>> ReadPoints(const AccountLogin&) const override {
        return [](std::stop_token) { return std::optional<int>(); };
    }
    Job<AccountTransfer> Transfer(const AccountLogin&, const std::string&, int) const override {
        return [](std::stop_token) { return AccountTransfer{}; };
    }
    Job<std::optional<protocol::web::TInfo14>> SaveProfile(const std::string&, const std::string&,
                                                           const protocol::web::TInfo14&) const override {
        return [](std::stop_token) { return std::optional<protocol::web::TInfo14>(); };
    }
    Job<std::optional<std::string>> UploadPhoto(const std::string&, const std::string&,
                                                const std::string&) const override {
        return [](std::stop_token) { return std::optional<std::string>(); };
    }
};

struct RecordedAccountOwner : public AccountOwner {
    FailingAccountRequests failing;
    // The requests the window gets; the failing ones unless a test sets others.
    const AccountRequests* requests = &failing;
    std::vector<QString> messages;
    // Answers every confirmation; nothing leaves it unanswered.
    std::optional<MessageAnswer> confirm;
    // The user file as the owner keeps it: the nick and ciphered password, or nothing.
    std::optional<std::pair<std::string, std::string>> userFile;
    bool fileWritable = true;
    int profileEdits = 0;
    std::function<void()> profileClosed;
    QString pointsPage;
    bool sessionRunning = false;

    const AccountRequests& Requests() const override { return *requests; }
    bool KeepLogIn(const std::string& nick, const std::string& cipheredPassword) override {
        if (!fileWritable) return false;
        userFile.emplace(nick, cipheredPassword);
        return true;
    }
    bool ForgetLogIn() override {
        if (!fileWritable || !userFile) return false;
        userFile.reset();
        return true;
    }
    std::string Today() const override { return "14.12.2026"; }
    void Message(MessageKind kind, const QString& text, MessageAnswered answered) override {
        messages.push_back(text);
        if (kind == MessageKind::Confirmation && confirm && answered) answered(*confirm);
    }
    void EditProfile(std::function<void()> closed) override {
        ++profileEdits;
        profileClosed = std::move(closed);
    }
    QString PointsPage() const override { return pointsPage; }
    bool SessionRunning() const override { return sessionRunning; }
};

}  // namespace kavra::testing
