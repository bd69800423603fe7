// The start's clean-up knows every file the game writes beside its folder, and removes what a kill
// left of each kind of write: the records' rewrites, a download, a recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "net/account/account.h"
#include "net/web/file_download.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/stale_temporary_files.h"
#include "tests/records/records_fakes.h"
#include "ui/extras/news_chat.h"
#include "ui/extras/radio.h"

namespace kavra::files {
namespace {

namespace fs = std::filesystem;

TEST(StartUpSweep, KnowsEveryFileTheGameWritesBesideItsFolder) {
    std::set<std::string, std::less<>> written = {kUserFileName, kRadioStateFile, kRadioServerListFile, kNewsFileName,
                                                  kChatFileName};
    for (int n = 1; n <= web::kLibraryDownloads; ++n) written.insert(web::LibraryFileName(n));
    for (const std::string& name : written) EXPECT_TRUE(OwnedParentFileNames().count(name)) << name;
}

TEST(StartUpSweep, RemovesWhatAKillLeftOfEveryKindOfWrite) {
    const fs::path parent = fs::temp_directory_path() / ("kavra-sweep-" + std::to_string(::getpid()));
    fs::remove_all(parent);
    fs::create_directories(parent / "Kavra" / "History");
    fs::create_directories(parent / "Kavra" / "GIFGame");
    const char* left[] = {"Kavra/Kavra.ini.tmp-a1B2c3",
                          "Kavra/History/Kavra_I0002.hst.tmp-zzzzzz",
                          "Kavra/GIFGame/2026.03.07-09.05.11.gif.Ab12Cd",
                          "ZuZUser.zuz.tmp-000000",
                          "ZuZRadio.ini.tmp-q1w2e3",
                          "ZuZChatZuZ.ini.tmp-XyZ123",
                          "ZuZNewsZuZ.ini.tmp-fresh1",
                          "ZuZCards06A.dll.tmp-abcdef"};
    // Files of the same look that are not the game's own stay.
    const char* kept[] = {"Kavra/notes.txt.tmp-a1B2c3", "Kavra/GIFGame/picture.png.Ab12Cd", "photo.jpg.tmp-abcdef",
                          "Kavra/Kavra.clb"};
    for (const char* name : left) std::ofstream(parent / name) << "x";
    for (const char* name : kept) std::ofstream(parent / name) << "x";
    LocalFileSystem files;
    testing::RecordingUi ui;
    Words words;
    testing::FixedClock clock;
    const RecordsContext records((parent / "Kavra").string(), files, ui, words, clock);
    // A start a minute later: none of them can belong to a copy that is writing now.
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_EQ(RemoveStaleTemporaryFiles(records, now + 61).size(), std::size(left));
    for (const char* name : left) EXPECT_FALSE(fs::exists(parent / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(parent / name)) << name;
    fs::remove_all(parent);
}

}  // namespace
}  // namespace kavra::files
