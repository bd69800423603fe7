/*
 * Drives a headless Chromium through its DevTools remote-debugging pipe to load pages and gather
 * what went wrong on them. The constructor makes a temporary profile directory, spawns the browser
 * with two pipes on descriptors 3 and 4, and counts it running once Browser.getVersion answers.
 * Command sends a NUL-terminated JSON message with a fresh id and reads through Receive until the
 * reply with that id comes. Every other message passes to Note, which records the attached tab's
 * console calls, script errors, log warnings, failed loads and HTTP errors. Open attaches a new
 * tab and navigates it, and WaitForLoad reports whether the load event came, with the problems
 * gathered so far.
 */
#include "headless_chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

// Passed to posix_spawn so the browser inherits the test's environment.
extern char** environ;

namespace kavra::test_support {

namespace {

using Clock = std::chrono::steady_clock;
// A command waits this long for its reply; a page waits kLoadTime for its load event.
constexpr auto kCommandTime = std::chrono::seconds(20);
constexpr auto kLoadTime = std::chrono::seconds(20);

bool IsExecutable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

// KAVRA_CHROMIUM is used only when it names an executable file; otherwise /usr/bin/chromium, and
// an empty string means no browser was found.
std::string HeadlessChromium::Executable() {
    if (const char* chosen = std::getenv("KAVRA_CHROMIUM"); chosen && IsExecutable(chosen)) return chosen;
    return IsExecutable("/usr/bin/chromium") ? "/usr/bin/chromium" : std::string();
}

HeadlessChromium::HeadlessChromium(const std::string& executable) {
    // A browser that dies must fail the test, not end it with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // mkdtemp replaces the trailing XXXXXX in place, so on success pattern holds the new
    // directory's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavra-chromium-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    profile_ = pattern;

    int commands[2], replies[2];
    // Close-on-exec keeps the parent's pipe ends out of the browser; dup2 clears the flag on the
    // copies, so only descriptors 3 and 4 survive the exec.
    if (::pipe2(commands, O_CLOEXEC) != 0) return;
    if (::pipe2(replies, O_CLOEXEC) != 0) {
        ::close(commands[0]), ::close(commands[1]);
        return;
    }
    // The DevTools pipe: the browser reads commands on descriptor 3 and writes on 4.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, replies[1], 4);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string log = (profile_ / "chromium.log").string();
    // The browser's stderr goes into the profile directory, so the destructor removes it with the
    // rest.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<std::string> args = {
        executable, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--no-default-browser-check", "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-extensions", "--mute-audio",
        // Only this machine can be reached by name.
        "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
        "--user-data-dir=" + (profile_ / "profile").string(), "--remote-debugging-pipe", "about:blank"};
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(commands[0]);
    ::close(replies[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = replies[0];
    // With pid_ at -1 the destructor neither waits for nor kills a process; the descriptors are
    // still closed there.
    if (rc != 0) {
        pid_ = -1;
        return;
    }
    running_ = !Command("Browser.getVersion", "{}", false).IsNull();
}

HeadlessChromium::~HeadlessChromium() {
    if (running_) {
        CloseTab();
        Command("Browser.close", "{}", false);
    }
    if (toBrowser_ >= 0) ::close(toBrowser_);
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
    // Polls up to 100 times at 50 ms, five seconds in all, then kills and reaps with a blocking
    // wait.
    if (pid_ > 0) {
        bool ended = false;
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!profile_.empty()) std::filesystem::remove_all(profile_, error);
}

// Messages are separated by NUL bytes; one that does not parse is dropped and the next is tried.
// Returns nothing at the deadline, or when the pipe ends, which also marks the browser stopped.
std::optional<JsonValue> HeadlessChromium::Receive(Clock::time_point deadline) {
    while (true) {
        if (const auto end = buffer_.find('\0'); end != std::string::npos) {
            const std::string message = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (auto value = JsonValue::Parse(message)) return value;
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd wait{fromBrowser_, POLLIN, 0};
        // A timeout or interruption loops back, so the time left is computed again and a passed
        // deadline returns.
        if (::poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[65536];
        const ssize_t got = ::read(fromBrowser_, chunk, sizeof chunk);
        if (got <= 0) {
            running_ = false;
            return std::nullopt;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

JsonValue HeadlessChromium::Command(const std::string& method, const std::string& params, bool inTab) {
    const int id = nextId_++;
    std::string message =
        "{\"id\":" + std::to_string(id) + ",\"method\":" + JsonQuote(method) + ",\"params\":" + params;
    if (inTab) message += ",\"sessionId\":" + JsonQuote(sessionId_);
    message += "}";
    message.push_back('\0');
    // Loops over partial writes; a failed write returns a null value without recording a problem.
    for (std::size_t sent = 0; sent < message.size();) {
        const ssize_t wrote = ::write(toBrowser_, message.data() + sent, message.size() - sent);
        if (wrote <= 0) return {};
        sent += static_cast<std::size_t>(wrote);
    }
    const auto deadline = Clock::now() + kCommandTime;
    // Events that arrive while a reply is awaited go to Note, so a load event seen here still
    // counts.
    while (auto reply = Receive(deadline)) {
        if ((*reply)["id"].Number() == id) {
            if (!(*reply)["error"].IsNull())
                problems_.push_back(method + " failed: " + (*reply)["error"]["message"].Text());
            // On an error reply the result field is returned as it stands, after the problem is
            // recorded.
            return (*reply)["result"];
        }
        Note(*reply);
    }
    problems_.push_back(method + ": no answer from the browser");
    return {};
}

void HeadlessChromium::Note(const JsonValue& event) {
    // Ignores events of other sessions, and every event while no tab is attached.
    if (event["sessionId"].Text() != sessionId_ || sessionId_.empty()) return;
    const std::string& method = event["method"].Text();
    const JsonValue& params = event["params"];
    if (method == "Page.loadEventFired") {
        loaded_ = true;
    } else if (method == "Runtime.consoleAPICalled") {
        const auto& args = params["args"].Items();
        problems_.push_back("console." + params["type"].Text() + ": " +
                            (args.empty() ? std::string() : args[0]["value"].Text()));
    } else if (method == "Runtime.exceptionThrown") {
        problems_.push_back("script error: " + params["exceptionDetails"]["text"].Text());
    } else if (method == "Log.entryAdded") {
        const JsonValue& entry = params["entry"];
        if (entry["level"].Text() == "error" || entry["level"].Text() == "warning")
            problems_.push_back(entry["source"].Text() + " " + entry["level"].Text() + ": " + entry["text"].Text() +
                                " " + entry["url"].Text());
    } else if (method == "Network.loadingFailed") {
        // Canceled loads are not counted as problems.
        if (!params["canceled"].Boolean())
            problems_.push_back("failed to load: " + params["errorText"].Text() + " " + params["blockedReason"].Text());
    } else if (method == "Network.responseReceived") {
        const JsonValue& response = params["response"];
        if (response["status"].Number() >= 400)
            problems_.push_back("HTTP " + std::to_string(static_cast<int>(response["status"].Number())) + " " +
                                response["url"].Text());
    }
}

HeadlessChromium::Load HeadlessChromium::WaitForLoad() {
    const auto deadline = Clock::now() + kLoadTime;
    // loaded_ may already be true if the load event came during a Command; then this returns at
    // once.
    while (!loaded_) {
        const auto event = Receive(deadline);
        if (!event) break;
        Note(*event);
    }
    // Problems go to the caller and are cleared, so the next load starts empty.
    Load load{loaded_, problems_};
    problems_.clear();
    return load;
}

void HeadlessChromium::CloseTab() {
    if (targetId_.empty()) return;
    Command("Target.closeTarget", "{\"targetId\":" + JsonQuote(targetId_) + "}", false);
    targetId_.clear();
    sessionId_.clear();
}

HeadlessChromium::Load HeadlessChromium::Open(const std::string& url, int width, int height,
                                              const std::string& acceptLanguage) {
    CloseTab();
    problems_.clear();
    // The tab starts blank so its domains and emulation are in place before the real navigation,
    // catching that page's events and headers.
    targetId_ = Command("Target.createTarget", "{\"url\":\"about:blank\"}", false)["targetId"].Text();
    sessionId_ = Command("Target.attachToTarget", "{\"targetId\":" + JsonQuote(targetId_) + ",\"flatten\":true}",
                         false)["sessionId"]
                     .Text();
    for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"})
        Command(domain, "{}", true);
    // Widths below 600 are emulated as a phone: 390 gives mobile true, 1280 gives false.
    const bool phone = width < 600;
    Command("Emulation.setDeviceMetricsOverride",
            "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
                ",\"deviceScaleFactor\":1,\"mobile\":" + (phone ? "true" : "false") + "}",
            true);
    // An empty acceptLanguage leaves the browser's own header.
    if (!acceptLanguage.empty())
        Command("Network.setExtraHTTPHeaders", "{\"headers\":{\"Accept-Language\":" + JsonQuote(acceptLanguage) + "}}",
                true);
    // Reset before navigating, since the load event may arrive while the navigate reply is
    // awaited.
    loaded_ = false;
    Command("Page.navigate", "{\"url\":" + JsonQuote(url) + "}", true);
    return WaitForLoad();
}

// For an expression that makes the page navigate; loaded_ is reset first so an earlier load does
// not count.
HeadlessChromium::Load HeadlessChromium::FollowWith(const std::string& expression) {
    loaded_ = false;
    Evaluate(expression);
    return WaitForLoad();
}

std::string HeadlessChromium::Evaluate(const std::string& expression) {
    const JsonValue result =
        Command("Runtime.evaluate", "{\"expression\":" + JsonQuote(expression) + ",\"returnByValue\":true}", true);
    const JsonValue& value = result["result"];
    // Strings come back as they are, booleans as "true" or "false", numbers cut to an integer (2.7
    // gives "2"), anything else as an empty string.
    switch (value["value"].type()) {
        case JsonValue::Type::String:
            return value["value"].Text();
        case JsonValue::Type::Boolean:
            return value["value"].Boolean() ? "true" : "false";
        case JsonValue::Type::Number:
            return std::to_string(static_cast<long long>(value["value"].Number()));
        default:
            return {};
    }
}

}  // namespace kavra::test_support
