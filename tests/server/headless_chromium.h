#pragma once
// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (no port to open): a
// fresh empty profile, no background traffic, host names other than localhost unresolvable. A tab
// reports everything a visitor's console would show as a problem: console messages, script errors,
// failed loads and error statuses of the page's own files.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "json_value.h"

namespace kavra::test_support {

class HeadlessChromium {
public:
    // $KAVRA_CHROMIUM, else /usr/bin/chromium; empty when neither is there.
    static std::string Executable();

    explicit HeadlessChromium(const std::string& executable);
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    // Whether the browser started and answers.
    bool Running() const { return running_; }

    struct Load {
        bool loaded = false;
        std::vector<std::string> problems;
    };
    // Opens a new tab of `width` x `height` CSS pixels (a touch phone's below 600) that sends
    // `acceptLanguage` when it is given, and loads `url` in it. Closes the previous tab.
    Load Open(const std::string& url, int width, int height, const std::string& acceptLanguage = {});
    // Runs `expression` in the tab (a click on a link) and waits for the page it leads to.
    Load FollowWith(const std::string& expression);
    // The value of a JavaScript expression in the tab, as text.
    std::string Evaluate(const std::string& expression);

private:
    JsonValue Command(const std::string& method, const std::string& params, bool inTab);
    std::optional<JsonValue> Receive(std::chrono::steady_clock::time_point deadline);
    void Note(const JsonValue& event);
    Load WaitForLoad();
    void CloseTab();

    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    bool running_ = false;
    std::filesystem::path profile_;
    std::string buffer_;
    int nextId_ = 1;
    std::string targetId_, sessionId_;
    bool loaded_ = false;
    std::vector<std::string> problems_;
};

}  // namespace kavra::test_support
