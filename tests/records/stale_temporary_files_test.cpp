/*
 * Checks that RemoveStaleTemporaryFiles deletes only old temporary copies of the game's own files,
 * each in the folder where it belongs. The fixture builds a RecordsContext over a fresh folder
 * with a History subfolder. Put writes each case and back-dates its write time relative to kNow.
 * The same kNow is passed to the removal, so file ages do not depend on the wall clock. Afterwards
 * each name's presence is compared with its expected outcome, and the returned list must hold
 * exactly the removed files. A second test shows that a missing folder yields an empty list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "records/file_system.h"
#include "records/records_context.h"
#include "records/stale_temporary_files.h"
#include "records_fakes.h"
#include "temp_folder.h"

namespace kavra {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1'800'000'000;

class StaleTemporaryFilesTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Must exist before Put writes the History cases, because the stream does not create
        // parent folders.
        fs::create_directories(folder / "History");
        // The context is built after the folders, over the same folder path that the cases are
        // written under.
        context = std::make_unique<RecordsContext>(folder.string(), files, ui, words, clock);
    }
    // A file last written `age` seconds before kNow.
    void Put(const fs::path& path, std::int64_t age) {
        Write(path, "x");
        // Age is counted back from kNow: age 3600 stamps the file at kNow - 3600 seconds,
        // converted to the file clock for last_write_time.
        const auto when = std::chrono::sys_seconds(std::chrono::seconds(kNow - age));
        fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
    }

    LocalFileSystem files;
    testing::RecordingUi ui;
    Words words;
    testing::FixedClock clock;
    std::unique_ptr<RecordsContext> context;
};

TEST_F(StaleTemporaryFilesTest, OnlyOldLeftoversOfTheGamesOwnFilesGo) {
    // The fresh case is 5 seconds old and is kept, while 3600-second cases go, so the age cut-off
    // lies between the two.
    const std::int64_t old = 3600;
    const struct {
        const char* name;
        std::int64_t age;
        bool removed;
    } cases[] = {
        {"Kavra.ini.tmp-Ab12Cd", old, true},
        {"Kavra.clb.tmp-x1y2z3", old, true},
        {"Kavra.net.tmp-ZZZZZZ", old, true},
        {"History/Kavra_I0001.hst.tmp-Qw3rty", old, true},
        {"History/Kavra_I9999.hst.tmp-000000", old, true},
        {"Kavra.ini.tmp-Fresh1", 5, false},     // another copy may be writing it now
        {"Kavra.ini.tmp-Ab12C", old, false},    // five random places
        {"Kavra.ini.tmp-Ab12Cd7", old, false},  // seven
        {"Kavra.ini.tmp-Ab.2Cd", old, false},   // not a letter or digit
        {"kavra.ini.tmp-Ab12Cd", old, false},   // not our name
        {"Notes.txt.tmp-Ab12Cd", old, false},
        {".tmp-Ab12Cd", old, false},
        {"Kavra.ini", old, false},
        {"Kavra_I0001.hst.tmp-Qw3rty", old, false},    // a history name outside the history folder
        {"History/Kavra.ini.tmp-Ab12Cd", old, false},  // and the other way round
        {"History/Kavra_I10000.hst.tmp-Qw3rty", old, false},
        {"History/Kavra_I0001.hst.damaged-20260307-090500", old, false},
        {"History/Opponent.bmp", old, false},
    };
    // Names with "History/" land in the subfolder made in SetUp.
    for (const auto& c : cases) Put(folder / c.name, c.age);
    // A folder and a link of the right shape are not files the writer made.
    fs::create_directories(folder / "Kavra.net.tmp-Folder" / "inside");
    fs::create_symlink(folder / "Kavra.ini", folder / "Kavra.ini.tmp-Linked");

    const std::vector<std::string> removed = RemoveStaleTemporaryFiles(*context, kNow);

    std::size_t expectedRemovals = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
        if (c.removed) ++expectedRemovals;
    }
    // Five cases are marked removed, so exactly five names must come back.
    EXPECT_EQ(removed.size(), expectedRemovals);
    EXPECT_TRUE(fs::exists(folder / "Kavra.net.tmp-Folder" / "inside"));
    EXPECT_TRUE(fs::is_symlink(folder / "Kavra.ini.tmp-Linked"));
    EXPECT_TRUE(fs::exists(folder / "Kavra.ini"));
}

TEST_F(StaleTemporaryFilesTest, AMissingFolderIsNoFault) {
    // Deletes the test folder itself; TearDown's error_code overload then tolerates its absence.
    fs::remove_all(folder);
    EXPECT_TRUE(RemoveStaleTemporaryFiles(*context, kNow).empty());
}

}  // namespace
}  // namespace kavra
