// A damaged history file on disk meets the end of a session: its bytes must survive.
#include <gtest/gtest.h>

#include <memory>

#include "records/file_system.h"
#include "records/history.h"
#include "records/session_end.h"
#include "records/text_lines.h"
#include "records_fakes.h"
#include "temp_folder.h"

namespace kavra {
namespace {

namespace fs = std::filesystem;

class DamagedHistoryTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        context = std::make_unique<RecordsContext>(folder.string(), files, ui, words, clock);
    }
    SessionEndOutcome EndSession(int chips) {
        // A rated account game leaves the club file alone, so none is needed here.
        SessionEndInput input;
        input.Chips = chips;
        input.HandsInSession = 10;
        input.HandNo = 20;
        input.PlayerName = "Ёжик";
        input.PlayerSlot = kAccountGameSlot;
        input.Ac = GameKind::RatedAccount;
        input.AccountRating = 1.5;
        return RecordSessionEnd(*context, input);
    }
    std::string HistoryFile() const { return (folder / "History" / HistoryFileName(1)).string(); }
    std::string DamagedFile() {
        std::vector<std::string> lines;
        for (const char* name : {"Ann", "Bob", "Cid"})
            lines.push_back(BuildHistoryRecordLine({name, 7, 12, 2.5, GameKind::Computer}, "10:00", "01.01.2026"));
        lines.push_back(BuildHistoryEndLine());
        lines.push_back(BuildHistoryTotalLine(lines));
        std::string bytes = JoinLines(lines);
        bytes[20] = '\x1B';
        return bytes;
    }

    LocalFileSystem files;
    testing::RecordingUi ui;
    Words words;
    testing::FixedClock clock;
    std::unique_ptr<RecordsContext> context;
};

TEST_F(DamagedHistoryTest, SessionEndKeepsTheDamagedFileAndStartsAValidOne) {
    fs::create_directories(folder / "History");
    const std::string damaged = DamagedFile();
    Write(HistoryFile(), damaged);

    const SessionEndOutcome outcome = EndSession(-35);
    const std::string keptAs = HistoryFile() + ".damaged-20260307-090500";
    EXPECT_TRUE(outcome.historySaved);
    EXPECT_EQ(outcome.damagedHistoryKeptAs, keptAs);
    EXPECT_EQ(Read(keptAs), damaged);
    const HistoryCheck renewed = CheckHistoryLines(SplitLines(Read(HistoryFile())));
    EXPECT_TRUE(renewed.valid);
    ASSERT_EQ(renewed.recordCount, 1);
    EXPECT_EQ(HistoryRowOfLine(renewed.recordLines[0]).result, "       -35");
    EXPECT_TRUE(ui.errors.empty());

    // The renewed file takes the next record as usual; nothing more is moved aside.
    EXPECT_TRUE(EndSession(4).damagedHistoryKeptAs.empty());
    EXPECT_EQ(CheckHistoryLines(SplitLines(Read(HistoryFile()))).recordCount, 2);

    // A second damage within the same second gets a name of its own.
    Write(HistoryFile(), damaged + "x");
    EXPECT_EQ(EndSession(1).damagedHistoryKeptAs, keptAs + "-2");
    EXPECT_EQ(Read(keptAs), damaged);
    EXPECT_EQ(Read(keptAs + "-2"), damaged + "x");
}

TEST_F(DamagedHistoryTest, AFileThatCannotBeReadIsMovedAsideToo) {
    fs::create_directories(folder / "History");
    // A folder where the file should be: unreadable as a file, yet it must not be lost.
    fs::create_directories(HistoryFile());
    Write(fs::path(HistoryFile()) / "inside", "kept");
    const SessionEndOutcome outcome = EndSession(3);
    EXPECT_TRUE(outcome.historySaved);
    EXPECT_EQ(Read(fs::path(outcome.damagedHistoryKeptAs) / "inside"), "kept");
    EXPECT_TRUE(CheckHistoryLines(SplitLines(Read(HistoryFile()))).valid);
}

}  // namespace
}  // namespace kavra
