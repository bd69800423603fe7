// Every game file survives a kill: the write loop (write_loop.cpp) runs the game's real writes and
// is killed with SIGKILL at random moments. After each kill every file must be its old or its new
// version, readable by the game's own loaders, and once the game's start has cleaned up, no
// temporary file may be left. KAVRA_FILE_KILLS sets the number of kills (40 by default; the
// figure in the report comes from KAVRA_FILE_KILLS=1000).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "net/account/account.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/settings.h"
#include "records/stale_temporary_files.h"
#include "records/text_lines.h"
#include "tests/files/write_loop.h"
#include "tests/recording/gif_reader.h"
#include "tests/records/records_fakes.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"
#include "ui/resources/resources.h"

extern char** environ;

namespace kavra::files {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the journal says of one name: the last version written whole, and the versions begun after
// it, each of which a kill may have cut short before or after the write was whole.
struct Written {
    std::optional<long> done;
    std::optional<long> begun;  // the latest of them
    std::set<long> begunSinceDone;
    long doneCount = 0;
    std::set<long> allBegun;
    std::set<long> allDone;
};

std::map<std::string, Written> ReadJournal(const fs::path& path) {
    std::map<std::string, Written> written;
    std::istringstream in(ReadBytes(path));
    std::string name, step;
    long version = 0;
    while (in >> name >> version >> step) {
        Written& w = written[name];
        if (step == kBegin) {
            w.begun = version;
            w.begunSinceDone.insert(version);
            w.allBegun.insert(version);
        } else {
            w.done = version;
            w.begun.reset();
            w.begunSinceDone.clear();
            ++w.doneCount;
            w.allDone.insert(version);
        }
    }
    return written;
}

// The versions a file may hold now: the last whole one (nothing before the first), and those begun
// after it.
std::set<std::optional<long>> Allowed(const Written& w) {
    std::set<std::optional<long>> allowed{w.done};
    for (long v : w.begunSinceDone) allowed.insert(v);
    return allowed;
}

std::string Show(const std::optional<long>& v) { return v ? std::to_string(*v) : std::string("none"); }

std::optional<long> Number(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return std::nullopt;
    return value;
}

// One kill's findings.
struct Findings {
    int checked = 0;
    std::vector<std::string> lost;  // a file that is neither its old nor its new version
    std::vector<std::string> left;  // a file the start should have removed
};

class KillHarness {
public:
    explicit KillHarness(const fs::path& parent) : parent_(parent), app_(parent / "Kavra") {
        fs::create_directories(app_);
        fs::create_directories(parent_ / "tmp");
        fs::copy_file(KAVRA_CLUB_FIXTURE, app_ / kClubFileName);
        server_.Get(R"(/lib/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(LibraryBody(std::stol(request.matches[1].str())), "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QFile song(QStringLiteral(":/MidiSong"));
        if (song.open(QIODevice::ReadOnly)) song_ = song.readAll().toStdString();
    }
    ~KillHarness() {
        server_.stop();
        thread_.join();
    }

    // Starts the loop at the next version, kills it after `delay`, and waits for it.
    void RunAndKill(std::chrono::microseconds delay) {
        const auto journal = ReadJournal(parent_ / kJournalName);
        long next = 1;
        for (const auto& [name, w] : journal)
            if (!w.allBegun.empty()) next = std::max(next, *w.allBegun.rbegin() + 1);
        const std::string parent = parent_.string();
        const std::string first = std::to_string(next);
        const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/lib";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
        env.push_back("TMPDIR=" + (parent_ / "tmp").string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(KAVRA_WRITE_LOOP), const_cast<char*>(parent.c_str()),
                                const_cast<char*>(first.c_str()), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, KAVRA_WRITE_LOOP, nullptr, nullptr, argv.data(), envp.data()), 0);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The loop never stops on its own: anything but the kill is a failed write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write loop ended by itself";
    }

    // Every file against the journal, through the game's loaders.
    Findings Check() {
        Findings f;
        const auto journal = ReadJournal(parent_ / kJournalName);
        const auto expect = [&](const char* name, const std::optional<long>& found, const std::string& what) {
            ++f.checked;
            const auto it = journal.find(name);
            const Written none;
            const Written& w = it == journal.end() ? none : it->second;
            if (Allowed(w).count(found) == 0)
                f.lost.push_back(what + " holds version " + Show(found) + ", written " + Show(w.done) +
                                 (w.begun ? ", cut short up to " + Show(w.begun) : std::string()));
        };
        LocalFileSystem files;
        testing::RecordingUi ui;
        Words words;
        testing::FixedClock clock;
        RecordsContext records(app_.string(), files, ui, words, clock);

        // Settings: a damaged file reads as the defaults, which no version is.
        std::optional<long> settings;
        if (fs::exists(records.SettingsPath())) {
            settings = Number(LoadSettings(files, records.SettingsPath(), words).NetPort);
        }
        expect(kSettingsFile, settings, "the settings");

        // A session: one history record and the member's deals in the club.
        const Written session = journal.count(kSessionFile) ? journal.at(kSessionFile) : Written{};
        // Every session written whole has its record, once; one cut short has it once or not at all.
        std::vector<long> results;
        for (const HistoryFileInfo& file : ListHistoryFiles(records)) {
            for (const HistoryRow& row : ReadHistoryRecords(records, file.number))
                results.push_back(Number(TrimSpaces(row.result)).value_or(-1));
        }
        ++f.checked;
        std::set<long> seen;
        for (long v : results) {
            if (!seen.insert(v).second) f.lost.push_back("session " + std::to_string(v) + " has two history records");
            if (session.allBegun.count(v) == 0)
                f.lost.push_back("a history record of no session: " + std::to_string(v));
        }
        for (long v : session.allDone)
            if (seen.count(v) == 0) f.lost.push_back("the history record of session " + std::to_string(v) + " is lost");
        std::error_code noFolder;
        for (const auto& entry : fs::directory_iterator(records.HistoryFolder(), noFolder))
            if (entry.path().filename().string().find(kDamagedHistoryMark) != std::string::npos)
                f.lost.push_back("a history file was damaged: " + entry.path().filename().string());
        // The two members of the fixture stay; the loop's member joins with its first session.
        std::optional<long> deals;
        int members = 0;
        if (const auto club = files.ReadFile(records.ClubPath()); club && ClubFileFaults(SplitLines(*club)).empty()) {
            for (const MemberPlace& m : ReadClubListing(records).members) {
                if (m.name.find('#') == std::string::npos) ++members;
                if (m.name == kMemberName) deals = Number(TrimSpaces(m.deals));
            }
        } else {
            f.lost.push_back("the club file is damaged");
        }
        expect(kSessionFile, deals, "the club's member");
        ++f.checked;
        const std::set<int> memberCounts = session.done    ? std::set<int>{3}
                                           : session.begun ? std::set<int>{2, 3}
                                                           : std::set<int>{2};
        if (memberCounts.count(members) == 0) f.lost.push_back("the club has " + std::to_string(members) + " members");

        const std::string userPath = UserFilePath(records.AppFolder());
        std::optional<long> user;
        if (files.Exists(userPath)) {
            const auto read = ReadUserFile(files, userPath);
            if (read && read->nick.rfind("User", 0) == 0) user = Number(read->nick.substr(4));
        }
        expect(kUserFile, user, "the user file");

        std::optional<long> radio;
        if (fs::exists(parent_ / kRadioStateFile)) {
            RadioState state = DefaultRadioState();
            ParseRadioState(ReadBytes(parent_ / kRadioStateFile), state);
            if (state.name.rfind("Station ", 0) == 0) radio = Number(state.name.substr(8));
        }
        expect(kRadioFile, radio, "the radio state");

        const QString parentFolder = QString::fromStdString(parent_.string());
        std::optional<long> news;
        if (fs::exists(parent_ / kNewsFileName)) news = ReadLastNewsRead(parentFolder);
        expect(kNewsFile, news, "the news mark");
        std::optional<long> chat;
        if (fs::exists(parent_ / kChatFileName)) chat = LoadChatOptions(parentFolder).lastSeen;
        expect(kChatFile, chat, "the chat marks");

        std::optional<long> library;
        if (fs::exists(parent_ / kLibraryName)) {
            const std::string bytes = ReadBytes(parent_ / kLibraryName);
            const auto v = Number(bytes.substr(8, bytes.find('\n') - 8));
            if (v && bytes == LibraryBody(*v)) library = v;
            else library = -1;
        }
        expect(kLibraryFile, library, "the downloaded library");

        // Recordings: each one finished reads whole; the one under way is whole or absent.
        const Written gif = journal.count(kGifFile) ? journal.at(kGifFile) : Written{};
        for (long v : gif.allBegun) {
            const fs::path path = app_ / GifName(v);
            ++f.checked;
            const bool underWay = gif.allDone.count(v) == 0;
            if (!fs::exists(path)) {
                if (!underWay) f.lost.push_back("recording " + std::to_string(v) + " is missing");
                continue;
            }
            const auto read = testing::ReadAnimatedGif(QString::fromStdString(path.string()));
            if (!read.error.isEmpty() || read.frames.size() != static_cast<std::size_t>(kGifFrames))
                f.lost.push_back("recording " + std::to_string(v) +
                                 " does not read whole: " + read.error.toStdString());
        }

        const fs::path song = parent_ / "tmp" / "temp95_25.mid";
        ++f.checked;
        if (fs::exists(song) && ReadBytes(song) != song_) f.lost.push_back("the song file is not whole");

        // The next start: the game's clean-up, at least a minute after the kill.
        RemoveStaleTemporaryFiles(records, static_cast<std::int64_t>(std::time(nullptr)) + 61);
        for (const auto& entry : fs::recursive_directory_iterator(parent_)) {
            if (!entry.is_regular_file()) continue;
            if (!Known(entry.path())) f.left.push_back(fs::relative(entry.path(), parent_).string());
        }
        return f;
    }

private:
    // A file the game keeps: everything else found after the start is a leftover.
    bool Known(const fs::path& path) const {
        static const std::set<std::string> kept = {kJournalName,     "Kavra.ini",    "Kavra.clb",
                                                   "ZuZUser.zuz",    "ZuZRadio.ini", "ZuZNewsZuZ.ini",
                                                   "ZuZChatZuZ.ini", "ZuZRadio.rad", "temp95_25.mid"};
        const std::string name = path.filename().string();
        if (kept.count(name)) return true;
        const std::string folder = path.parent_path().filename().string();
        if (folder == "History") return name.rfind("Kavra_I", 0) == 0 && name.size() == 15 && name.ends_with(".hst");
        if (folder == "GIFGame") return name.rfind("hand-", 0) == 0 && name.ends_with(".gif") && name.size() == 16;
        return false;
    }

    fs::path parent_;
    fs::path app_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string song_;
};

int KillsToRun() {
    const char* text = std::getenv("KAVRA_FILE_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 40;
}

TEST(FilesSurviveAKill, EveryFileIsOldOrNewAndNoTemporaryFileStays) {
    static int argc = 1;
    static char name[] = "kavra_file_kill_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    InitResources();
    const fs::path parent = fs::temp_directory_path() / ("kavra-kills-" + std::to_string(::getpid()));
    fs::remove_all(parent);
    struct RemoveAtEnd {
        fs::path folder;
        ~RemoveAtEnd() { fs::remove_all(folder); }
    } removeAtEnd{parent};
    KillHarness harness(parent);

    // How long one round of every write takes here: the kills fall anywhere in the first rounds.
    const auto start = Clock::now();
    harness.RunAndKill(std::chrono::milliseconds(1500));
    const auto rounds = ReadJournal(parent / kJournalName)[kSongFile].doneCount;
    const auto round =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / std::max(1L, rounds);
    ASSERT_GT(rounds, 0) << "the write loop wrote nothing in 1.5 s";
    const Findings first = harness.Check();
    for (const std::string& what : first.lost) ADD_FAILURE() << "first kill: " << what;
    for (const std::string& what : first.left) ADD_FAILURE() << "first kill: left after the start: " << what;
    ASSERT_TRUE(first.lost.empty() && first.left.empty());

    const int kills = KillsToRun();
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    // The start of the process (about a round) and two rounds of writes.
    std::uniform_int_distribution<long> delay(0, 3 * round.count());
    int checked = 0, lost = 0, left = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        harness.RunAndKill(std::chrono::microseconds(delay(random)));
        if (HasFatalFailure()) break;
        const Findings f = harness.Check();
        checked += f.checked;
        lost += static_cast<int>(f.lost.size());
        left += static_cast<int>(f.left.size());
        for (const std::string& what : f.lost) ADD_FAILURE() << "kill " << kill << ": " << what;
        for (const std::string& what : f.left) ADD_FAILURE() << "kill " << kill << ": left after the start: " << what;
    }
    const auto written = ReadJournal(parent / kJournalName);
    long versions = 0;
    for (const auto& [what, w] : written) versions += w.doneCount;
    std::printf("kills: %d, files written whole: %ld, checks: %d, lost: %d, temporary files left: %d\n", kills,
                versions, checked, lost, left);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace kavra::files
