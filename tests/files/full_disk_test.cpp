// A full disk and a read-only folder: every write of the game fails, with the game's message where
// the game shows one, and every old file stays as it was, with no temporary file beside it. As root
// the folder is a small tmpfs of its own, filled up or mounted read-only (root writes into any
// folder). Elsewhere the disk is "full" by a file size limit of zero bytes (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so a write fails with EFBIG as on a full disk) and the folders lose their write
// permission.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "net/account/account.h"
#include "net/web/file_download.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/session_end.h"
#include "tests/files/write_loop.h"
#include "tests/media/fake_audio_streams.h"
#include "tests/records/records_fakes.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"
#include "ui/media/background_song.h"
#include "ui/recording/gif_encoder.h"
#include "ui/resources/resources.h"

namespace kavra::files {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "filler") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

bool WriteGif(const std::string& path) {
    std::vector<std::uint32_t> pixels(32 * 24, 0xFF336699u);
    std::string error;
    return WriteAnimatedGif(path, 32, 24, {{0, 0, 32, 24, 32, pixels.data(), 100}}, &error);
}

class FailingDisk : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kavra_file_durability_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        InitResources();
        parent_ = fs::temp_directory_path() / ("kavra-disk-" + std::to_string(::getpid()));
        fs::create_directories(parent_);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", parent_.c_str(), "tmpfs", 0, "size=2m") == 0;
        app_ = parent_ / "Kavra";
        fs::create_directories(app_ / "GIFGame");
        fs::create_directories(parent_ / "tmp");
        fs::copy_file(KAVRA_CLUB_FIXTURE, app_ / kClubFileName);
        oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", (parent_ / "tmp").c_str(), 1);
        server_.Get("/lib", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(LibraryBody(2), "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        records_ = std::make_unique<RecordsContext>(app_.string(), files_, ui_, words_, clock_);
        radio_ = std::make_unique<Radio>(QString::fromStdString(app_.string()), streams_);
        // Every file once, as a game that has run before leaves them.
        ASSERT_TRUE(WriteAll());
        ASSERT_TRUE(ui_.errors.empty());
    }
    void TearDown() override {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        if (oldTmp_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        if (parent_.empty()) return;
        if (mounted_) ::umount2(parent_.c_str(), MNT_DETACH);
        for (const fs::path& folder : Folders()) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(parent_);
    }

    // Every write of the game; true when each one succeeded.
    bool WriteAll() {
        const std::map<std::string, bool> results = WriteEach();
        for (const auto& [what, ok] : results)
            if (!ok) return false;
        return true;
    }
    // The menu song is copied only when it is missing; `song` removes it first.
    std::map<std::string, bool> WriteEach(bool song = true) {
        std::map<std::string, bool> ok;
        ++version_;
        records_->settings.NetPort = std::to_string(version_);
        ok["settings"] = records_->Save();
        StartClubSession(*records_, kClubMembers + 1, kMemberName, "pw");
        SessionEndInput input;
        input.Chips = 5;
        input.HandsInSession = 1;
        input.HandNo = version_;
        input.PlayerName = kMemberName;
        input.PlayerSlot = kClubMembers + 1;
        const std::size_t errors = ui_.errors.size();
        const SessionEndOutcome outcome = RecordSessionEnd(*records_, input);
        ok["history"] = outcome.historySaved;
        ok["club"] = std::find(ui_.errors.begin() + static_cast<std::ptrdiff_t>(errors), ui_.errors.end(),
                               words_.Word("Error of disk writing!")) == ui_.errors.end();
        ok["user file"] = WriteUserFile(files_, UserFilePath(records_->AppFolder()), UserNick(version_), "PwC");
        RadioStation station;
        station.name = StationName(version_);
        radio_->ChooseStation(station);
        ok["radio"] = radio_->Save();
        const QString parent = QString::fromStdString(parent_.string());
        ok["news"] = SaveLastNewsRead(parent, version_);
        ChatOptions chat;
        chat.lastSeen = version_;
        ok["chat"] = SaveChatOptions(parent, chat);
        ok["recording"] = WriteGif((app_ / GifName(1)).string());
        ok["library"] =
            web::DownloadFile("http://127.0.0.1:" + std::to_string(port_) + "/lib", (parent_ / kLibraryName).string())
                .ok;
        if (song) ok["song"] = WriteSong();
        return ok;
    }
    bool WriteSong() {
        bool written = true;
        QFile::remove(BackgroundSong::SongFilePath());
        BackgroundSong().PrepareSong([&] { written = false; });
        return written;
    }

    std::vector<fs::path> Folders() const {
        std::vector<fs::path> folders{parent_};
        std::error_code none;
        for (const auto& entry : fs::recursive_directory_iterator(parent_, none))
            if (entry.is_directory()) folders.push_back(entry.path());
        return folders;
    }

    // Fills what is left of the disk, a page at a time; without a disk of its own, no file may grow.
    void Fill() {
        if (!mounted_) {
            if (limited_) return;
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
            rlimit none = oldLimit_;
            none.rlim_cur = 0;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0) << std::strerror(errno);
            limited_ = true;
            return;
        }
        std::ofstream filler(parent_ / "filler", std::ios::binary | std::ios::app);
        const std::string page(4096, 'x');
        while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {}
    }

    // Every write fails, the records show their messages, and nothing on disk changes.
    void ExpectEveryWriteFails() {
        const auto before = Snapshot(parent_);
        ui_.errors.clear();
        for (const auto& [what, ok] : WriteEach(false)) EXPECT_FALSE(ok) << what;
        for (const char* message : {"Can`t save options!", "Cann`t save history!", "Error of disk writing!"}) {
            EXPECT_NE(std::find(ui_.errors.begin(), ui_.errors.end(), words_.Word(message)), ui_.errors.end())
                << message;
        }
        const auto after = Snapshot(parent_);
        for (const auto& [path, bytes] : before) {
            const auto found = after.find(path);
            ASSERT_NE(found, after.end()) << path << " is gone";
            EXPECT_TRUE(found->second == bytes) << path << " changed";
        }
        for (const auto& [path, bytes] : after) EXPECT_TRUE(before.count(path)) << path << " was left behind";
    }

    // Every folder loses its write permission, or the whole disk is mounted read-only as root.
    void MakeReadOnly() {
        if (mounted_) {
            ASSERT_EQ(::mount(nullptr, parent_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
            return;
        }
        for (const fs::path& folder : Folders())
            fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }

    fs::path parent_, app_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit oldLimit_{};
    std::string oldTmp_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    LocalFileSystem files_;
    testing::RecordingUi ui_;
    Words words_;
    testing::FixedClock clock_;
    std::unique_ptr<RecordsContext> records_;
    FakeAudioStreams streams_;
    std::unique_ptr<Radio> radio_;
    int version_ = 0;
};

TEST_F(FailingDisk, AFullDiskFailsEveryWriteAndKeepsTheOldFiles) {
    Fill();
    ExpectEveryWriteFails();
    // The menu song, once its copy is gone: the message, and no half song under its name.
    fs::remove(parent_ / "tmp" / "temp95_25.mid");
    Fill();
    EXPECT_FALSE(WriteSong());
    EXPECT_TRUE(fs::is_empty(parent_ / "tmp"));
}

TEST_F(FailingDisk, AReadOnlyFolderFailsEveryWriteAndKeepsTheOldFiles) {
    if (!mounted_ && ::geteuid() == 0) GTEST_SKIP() << "root writes into any folder, and no tmpfs could be mounted";
    MakeReadOnly();
    ExpectEveryWriteFails();
}

}  // namespace
}  // namespace kavra::files
