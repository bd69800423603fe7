// The game's writes in a loop, for the kill harness (kill_test.cpp): every file the game writes,
// through the game's own write functions, one version after another, until the process is killed.
// Before and after each write it notes the file and the version in a journal, so that the harness
// knows after a kill which versions each file may hold.
//
// usage: kavra-write-loop PARENT FIRST_VERSION DOWNLOAD_URL
//   PARENT/Kavra/ is the application folder (its club file must exist), PARENT the folder above it;
//   DOWNLOAD_URL + "/" + VERSION answers the library body of that version (write_loop.h).
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/account/account.h"
#include "net/web/file_download.h"
#include "records/clock.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/session_end.h"
#include "tests/files/write_loop.h"
#include "tests/media/fake_audio_streams.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"
#include "ui/media/background_song.h"
#include "ui/recording/gif_encoder.h"
#include "ui/resources/resources.h"

namespace kavra::files {
namespace {

class SilentUi : public RecordsUi {
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void ShowWarning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
};

class Journal {
public:
    explicit Journal(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
    ~Journal() { ::close(fd_); }
    // One write per line: a kill never leaves half a line.
    void Note(const char* file, long version, const char* step) {
        const std::string line = std::string(file) + ' ' + std::to_string(version) + ' ' + step + '\n';
        if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
    }

private:
    int fd_;
};

// The slot of the loop's member in the club; 6 (a new player) before the first session.
int KillerSlot(RecordsContext& records) {
    for (int slot = 1; slot <= kClubMembers; ++slot) {
        if (MemberPlaceOfLine(ReadMemberLine(records, slot)).name == kMemberName) return slot;
    }
    return kClubMembers + 1;
}

void WriteSession(RecordsContext& records, long version) {
    const int slot = KillerSlot(records);
    if (!StartClubSession(records, slot, kMemberName, "pw")) std::abort();
    SessionEndInput input;
    // The history record carries the version as its result.
    input.Chips = static_cast<int>(version);
    input.HandsInSession = 1;
    input.HandNo = static_cast<int>(version);
    input.ScoreAtHandEnd = input.Chips;
    input.PlayerName = kMemberName;
    input.PlayerSlot = slot;
    input.Ac = GameKind::Computer;
    const SessionEndOutcome outcome = RecordSessionEnd(records, input);
    if (!outcome.historySaved || !outcome.clubUpdated) std::abort();
}

bool WriteGif(const std::string& path, long version) {
    constexpr int kWidth = 48, kHeight = 32;
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    std::vector<std::vector<std::uint32_t>> frames;
    for (int f = 0; f < kGifFrames; ++f) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] =
                0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u + version * 97 + f * 7919) & 0xFFFFFF);
        frames.push_back(pixels);
    }
    std::vector<GifPatch> patches;
    for (const auto& frame : frames) patches.push_back({0, 0, kWidth, kHeight, kWidth, frame.data(), 100});
    std::string error;
    return WriteAnimatedGif(path, kWidth, kHeight, patches, &error);
}

int Run(const std::string& parent, long version, const std::string& downloadUrl) {
    const std::string app = parent + "/Kavra/";
    LocalFileSystem files;
    SilentUi ui;
    Words words;
    SystemClock clock;
    RecordsContext records(app, files, ui, words, clock);
    records.Load();
    Journal journal(parent + "/" + kJournalName);
    FakeAudioStreams streams;
    Radio radio(QString::fromStdString(app), streams);
    const QString parentFolder = QString::fromStdString(parent);
    QDir().mkpath(QString::fromStdString(app + kRecordingFolder));

    for (;; ++version) {
        journal.Note(kSettingsFile, version, kBegin);
        records.settings.NetPort = std::to_string(version);
        if (!records.Save()) std::abort();
        journal.Note(kSettingsFile, version, kDone);

        journal.Note(kSessionFile, version, kBegin);
        WriteSession(records, version);
        journal.Note(kSessionFile, version, kDone);

        journal.Note(kUserFile, version, kBegin);
        if (!WriteUserFile(files, UserFilePath(app), UserNick(version), "PwC")) std::abort();
        journal.Note(kUserFile, version, kDone);

        journal.Note(kRadioFile, version, kBegin);
        RadioStation station;
        station.name = StationName(version);
        station.address = "http://127.0.0.1:9/stream";
        station.country = "Norway";
        radio.ChooseStation(station);
        if (!radio.Save()) std::abort();
        journal.Note(kRadioFile, version, kDone);

        journal.Note(kNewsFile, version, kBegin);
        if (!SaveLastNewsRead(parentFolder, static_cast<int>(version))) std::abort();
        journal.Note(kNewsFile, version, kDone);

        journal.Note(kChatFile, version, kBegin);
        ChatOptions chat;
        chat.lastSeen = static_cast<int>(version);
        if (!SaveChatOptions(parentFolder, chat)) std::abort();
        journal.Note(kChatFile, version, kDone);

        journal.Note(kGifFile, version, kBegin);
        if (!WriteGif(app + GifName(version), version)) std::abort();
        journal.Note(kGifFile, version, kDone);

        journal.Note(kLibraryFile, version, kBegin);
        if (!web::DownloadFile(downloadUrl + "/" + std::to_string(version), parent + "/" + kLibraryName).ok)
            std::abort();
        journal.Note(kLibraryFile, version, kDone);

        // The song is copied only when it is missing or not whole.
        journal.Note(kSongFile, version, kBegin);
        QFile::remove(BackgroundSong::SongFilePath());
        BackgroundSong song;
        song.PrepareSong([] { std::abort(); });
        journal.Note(kSongFile, version, kDone);
    }
}

}  // namespace
}  // namespace kavra::files

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavra-write-loop PARENT FIRST_VERSION DOWNLOAD_URL\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    kavra::InitResources();
    return kavra::files::Run(argv[1], std::atol(argv[2]), argv[3]);
}
