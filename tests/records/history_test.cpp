/*
 * Tests history files kept under /app/History/ through the fixture's in-memory files, UI and fixed
 * clock. A record line has 114 bytes: time and date, name, deals, result, rating and a kind letter
 * in fixed columns up to 99, then 15 checksum digits. An end line and a 30-byte total line close
 * each file. The tests cover how AppendHistory creates, extends and rolls over files, and how it
 * moves a damaged file aside before starting a new one. They also check how CheckHistoryLines,
 * ListHistoryFiles and ReadHistoryRecords read the files back.
 */
#include <gtest/gtest.h>

#include "records/history.h"
#include "records/text_lines.h"
#include "records_fakes.h"

namespace kavra {
namespace {

using testing::RecordsFixture;

// Deriving from RecordsFixture makes files, ui and context plain members of each test.
class HistoryTest : public ::testing::Test, protected RecordsFixture {
protected:
    // Paths are the in-memory file keys, in the folder AppendHistory creates.
    std::string Path(int number) { return "/app/History/" + HistoryFileName(number); }
    // A rating of 2.142857 is written with two decimals and a comma, so its column shows "
    // 2,14".
    HisStr Entry(const std::string& name = "Ann", int result = 12) {
        return {name, 7, result, 2.142857, GameKind::Computer};
    }
    // A valid file of `count` records, written without going through AppendHistory.
    void PutFile(int number, int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(
                BuildHistoryRecordLine(Entry(std::string("P").append(std::to_string(i))), "10:00", "01.01.2026"));
        lines.push_back(BuildHistoryEndLine());
        // The total is built over every line before it, the end line included, as the checker
        // expects.
        lines.push_back(BuildHistoryTotalLine(lines));
        files.files[Path(number)] = JoinLines(lines);
    }
    std::vector<std::string> Lines(int number) { return SplitLines(files.files[Path(number)]); }
};

TEST_F(HistoryTest, FirstRecordCreatesFolderAndFileOne) {
    EXPECT_TRUE(AppendHistory(context, {Entry()}));
    EXPECT_TRUE(files.folders.count("/app/History/"));
    const auto lines = Lines(1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 114u);
    EXPECT_EQ(lines[1].size(), 114u);
    EXPECT_EQ(lines[2].size(), 30u);
    // Time and date are packed with no separator: five columns of time, then ten of date.
    EXPECT_EQ(lines[0].substr(0, 15), "09:0507.03.2026");
    EXPECT_EQ(lines[0].substr(15, 51), PadRight("Ann", 51));
    EXPECT_EQ(lines[0].substr(66, 3), "  7");
    EXPECT_EQ(lines[0].substr(69, 10), "        12");
    EXPECT_EQ(lines[0].substr(79, 10), "      2,14");
    // The kind takes one letter, "L" for GameKind::Computer, and '#' pads it out to column 99.
    EXPECT_EQ(lines[0].substr(89, 10), "L#########");
    // The end line is three marker bytes followed by 96 '#'.
    EXPECT_EQ(lines[1].substr(0, 3), "$\xC3}");
    EXPECT_EQ(lines[1].substr(3, 96), std::string(96, '#'));
    // The file ends with CRLF after its last line too.
    EXPECT_EQ(files.files[Path(1)].substr(files.files[Path(1)].size() - 2), "\r\n");
    const HistoryFileState state = CheckHistoryFile(context, 1);
    EXPECT_TRUE(state.valid);
    EXPECT_EQ(state.recordCount, 1);
    // The record holds 07.03.2026 but the state reports 08.03.2026, so CheckHistoryFile does not
    // take the date from the record line.
    EXPECT_EQ(state.date, "08.03.2026");
}

TEST_F(HistoryTest, LineSumsAreOverTheFirst99Columns) {
    const std::string line = BuildHistoryRecordLine(Entry(), "10:00", "01.01.2026");
    long s1 = 0, s2 = 0, s3 = 0;
    // s1 sums columns 1-99, s2 the even columns and s3 every third column, each as five
    // zero-padded digits; at most 99 × 255 = 25245, so five digits always suffice.
    for (int p = 1; p <= 99; ++p) {
        const long b = static_cast<unsigned char>(line[p - 1]);
        s1 += b;
        if (p % 2 == 0) s2 += b;
        if (p % 3 == 0) s3 += b;
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "%05d%05d%05d", int(s1), int(s2), int(s3));
    EXPECT_EQ(line.substr(99), expected);
}

TEST_F(HistoryTest, ColumnsOfRecordLines) {
    struct Case {
        const char* name;
        int deals;
        int result;
        double rating;
        int kind;
        std::size_t column;
        std::size_t width;
        const char* expected;
    };
    const std::string longName(60, 'x');
    const std::string cut(51, 'x');
    // Values that overflow their columns are clipped: 1234 deals become "999", and -2147483647
    // needs eleven columns so it becomes "-999999999". A rating of 123456789.0 becomes
    // "9999999,99", and a 60-letter name is cut to 51. A Cyrillic name takes one 1251 byte per
    // letter.
    const Case cases[] = {
        {"Ann", 7, -35, 0.0, 0, 70, 10, "       -35"},        {"Ann", 1234, 0, 0.0, 0, 67, 3, "999"},
        {"Ann", 5, 2147483647, 0.0, 0, 70, 10, "2147483647"}, {"Ann", 5, -2147483647, 0.0, 0, 70, 10, "-999999999"},
        {"Ann", 5, 0, -99.99, 0, 80, 10, "    -99,99"},       {"Ann", 5, 0, 123456789.0, 2, 80, 10, "9999999,99"},
        {"Ann", 5, 0, 0.0, 1, 90, 10, "A#########"},          {"Ann", 5, 0, 0.0, 2, 90, 10, "T#########"},
        {"Ann", 5, 0, 0.0, 3, 90, 10, "N#########"},          {longName.c_str(), 5, 0, 0.0, 3, 16, 51, cut.c_str()},
        {"Ёжик", 5, 0, 0.0, 0, 16, 4, "\xA8\xE6\xE8\xEA"},
    };
    for (const Case& c : cases) {
        // The kind is given as the number the records keep.
        const HisStr entry{c.name, c.deals, c.result, c.rating, static_cast<GameKind>(c.kind)};
        const std::string line = BuildHistoryRecordLine(entry, "10:00", "01.01.2026");
        ASSERT_EQ(line.size(), 114u);
        // The table uses 1-based columns, hence the minus one.
        EXPECT_EQ(line.substr(c.column - 1, c.width), c.expected);
    }
    // The date is right-aligned in ten columns, and a longer one is cut to its first ten
    // characters.
    EXPECT_EQ(BuildHistoryRecordLine(Entry(), "10:00", "1.1.26").substr(5, 10), "    1.1.26");
    EXPECT_EQ(BuildHistoryRecordLine(Entry(), "10:00", "Thursday, 1 January 2026").substr(5, 10), "Thursday, ");
}

TEST_F(HistoryTest, TimeOfWriting) {
    // The time is right-aligned to five columns and a longer text is cut, so "12:345" gives
    // "12:34".
    const std::pair<const char*, const char*> cases[] = {{"09:05", "09:05"}, {"9:05", " 9:05"}, {"9:5", "  9:5"},
                                                         {"905", "  905"},   {"1905", " 1905"}, {"12:345", "12:34"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(FormatTimeOfWriting(text), expected) << text;
}

TEST_F(HistoryTest, FullFileSendsTheNextRecordToTheNextNumber) {
    PutFile(1, kHistoryRecordsPerFile);
    EXPECT_TRUE(CheckHistoryFile(context, 1).valid);
    EXPECT_TRUE(AppendHistory(context, {Entry()}));
    // 842 lines means the full file's records plus its end and total lines; file 1 is left as it
    // was while the new record starts file 2.
    EXPECT_EQ(Lines(1).size(), 842u);
    EXPECT_EQ(CheckHistoryFile(context, 2).recordCount, 1);
    EXPECT_TRUE(AppendHistory(context, {Entry()}));
    EXPECT_EQ(CheckHistoryFile(context, 2).recordCount, 2);
}

TEST_F(HistoryTest, AppendingKeepsTheRecordsAndRenewsEndAndTotals) {
    PutFile(1, 3);
    const auto before = Lines(1);
    EXPECT_TRUE(AppendHistory(context, {Entry("Bob", -5), Entry("Cid", 6)}));
    const auto after = Lines(1);
    ASSERT_EQ(after.size(), 7u);
    // Existing record lines stay byte for byte; the new records follow them and the end and total
    // lines are rebuilt.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(after[3].substr(15, 3), "Bob");
    EXPECT_EQ(after[4].substr(15, 3), "Cid");
    EXPECT_EQ(CheckHistoryFile(context, 1).recordCount, 5);
}

TEST_F(HistoryTest, DamagedFileIsNotListedAndIsMovedAsideBeforeANewFileStarts) {
    PutFile(1, 4);
    std::string& contents = files.files[Path(1)];
    // Byte 20 is changed to a letter different from whatever was there, so the checksums no longer
    // match.
    contents[20] = contents[20] == 'Q' ? 'R' : 'Q';
    const std::string damaged = contents;
    EXPECT_FALSE(CheckHistoryFile(context, 1).valid);
    // An invalid file 1 is not listed, and nothing after it is listed either.
    EXPECT_TRUE(ListHistoryFiles(context).empty());
    std::string keptAs;
    EXPECT_TRUE(AppendHistory(context, {Entry()}, &keptAs));
    // The kept name adds ".damaged-" plus the fixed clock's date and time.
    EXPECT_EQ(keptAs, Path(1) + ".damaged-20260307-090500");
    EXPECT_EQ(files.files[keptAs], damaged);
    EXPECT_EQ(Lines(1).size(), 3u);
    EXPECT_EQ(CheckHistoryFile(context, 1).recordCount, 1);
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(HistoryTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    const std::string base = Path(1) + ".damaged-20260307-090500";
    files.files[base] = "earlier";
    files.files[base + "-2"] = "earlier too";
    files.files[Path(1)] = "damaged";
    std::string keptAs;
    EXPECT_TRUE(AppendHistory(context, {Entry()}, &keptAs));
    // The stamped name and its "-2" already exist, so the next free suffix "-3" is taken and both
    // earlier files stay untouched.
    EXPECT_EQ(keptAs, base + "-3");
    EXPECT_EQ(files.files[base], "earlier");
    EXPECT_EQ(files.files[base + "-2"], "earlier too");
    EXPECT_EQ(files.files[keptAs], "damaged");
}

TEST_F(HistoryTest, ADamagedFileThatCannotBeMovedAsideIsNotOverwritten) {
    files.files[Path(1)] = "damaged";
    files.failWrites = true;
    std::string keptAs;
    // Because the damaged file cannot be kept aside, AppendHistory gives up rather than overwrite
    // it: one file remains and one error is shown.
    EXPECT_FALSE(AppendHistory(context, {Entry()}, &keptAs));
    EXPECT_TRUE(keptAs.empty());
    EXPECT_EQ(files.files[Path(1)], "damaged");
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_EQ(ui.errors, std::vector<std::string>{"Can't save history!"});
}

TEST_F(HistoryTest, FaultsNameTheirLine) {
    const std::string record = BuildHistoryRecordLine(Entry(), "10:00", "01.01.2026");
    const std::string end = BuildHistoryEndLine();
    const std::string total = BuildHistoryTotalLine({record, record, end});
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{record, record.substr(0, 50), end, total}, 2},
        {{record, record, end}, 4},
        {{record, record, end, "9" + total.substr(1)}, 4},
        {{record, record}, 3},
    };
    for (const auto& [lines, line] : cases) {
        const HistoryCheck check = CheckHistoryLines(lines);
        EXPECT_EQ(check.faultLine, line);
        ASSERT_FALSE(check.faults.empty());
        // rfind at position 0 checks that the message starts with "line N: ".
        EXPECT_EQ(check.faults[0].rfind("line " + std::to_string(line) + ": ", 0), 0u) << check.faults[0];
    }
}

TEST_F(HistoryTest, InvalidFiles) {
    const std::string record = BuildHistoryRecordLine(Entry(), "10:00", "01.01.2026");
    const std::string end = BuildHistoryEndLine();
    const std::string total = BuildHistoryTotalLine({record, end});
    std::string wrongTotal = total;
    // Ten zeros over the first sum make the total wrong, while the 'x' below makes it unreadable.
    wrongTotal.replace(0, 10, 10, '0');
    std::string unreadableTotal = total;
    unreadableTotal[0] = 'x';
    const std::vector<std::vector<std::string>> cases = {
        {},                                   // empty
        {record},                             // no end line
        {record.substr(0, 113), end, total},  // short record line
        {record, end},                        // no total line
        {record, end, total.substr(0, 29)},   // short total line
        {record, end, wrongTotal},            // wrong total
        {record, end, unreadableTotal},       // unreadable total
    };
    for (const auto& lines : cases) EXPECT_FALSE(CheckHistoryLines(lines).valid) << lines.size();
    const HistoryCheck good =
        CheckHistoryLines({record, record, end, BuildHistoryTotalLine({record, record, end}), "more"});
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.recordCount, 2);
    // A file with just an end line and a total line is valid.
    EXPECT_TRUE(CheckHistoryLines({end, BuildHistoryTotalLine({end})}).valid);  // no records at all
}

TEST_F(HistoryTest, ListStopsAtTheFirstMissingOrInvalidFile) {
    PutFile(1, 2);
    PutFile(2, 5);
    // File 3 is missing, so file 4 is never reached and only two files are listed.
    PutFile(4, 1);
    const auto list = ListHistoryFiles(context);
    ASSERT_EQ(list.size(), 2u);
    // A label is "File I", the four-digit number and the file's date.
    EXPECT_EQ(list[0].label, "File I0001 08.03.2026");
    EXPECT_EQ(list[1].label, "File I0002 08.03.2026");
    EXPECT_EQ(list[1].recordCount, 5);
}

TEST_F(HistoryTest, ViewerRowsAreTheColumnsOfEachRecord) {
    EXPECT_TRUE(AppendHistory(context, {{"Ёжик", 10, -35, -1.5, GameKind::OnlineServer}, {"Bob", 3, 4, 0.0, GameKind::Network}}));
    const auto rows = ReadHistoryRecords(context, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, "09:05");
    EXPECT_EQ(rows[0].date, "07.03.2026");
    // The name column holds 1251 bytes, but the row gives UTF-8, so four letters fill eight bytes.
    EXPECT_EQ(rows[0].player.substr(0, 8), "Ёжик");
    EXPECT_EQ(rows[0].games, " 10");
    EXPECT_EQ(rows[0].result, "       -35");
    EXPECT_EQ(rows[0].rating, "     -1,50");
    EXPECT_EQ(rows[0].kind, 'T');
    EXPECT_EQ(rows[0].typeWord, "Tourney");
    EXPECT_EQ(rows[1].typeWord, "Net");
    // File 2 does not exist, so it yields no rows.
    EXPECT_TRUE(ReadHistoryRecords(context, 2).empty());
}

TEST_F(HistoryTest, WriteFailureSaysSoAndKeepsTheOldFile) {
    PutFile(1, 2);
    const std::string before = files.files[Path(1)];
    files.failWrites = true;
    // A failed write leaves file 1 with its old bytes and reports exactly one error.
    EXPECT_FALSE(AppendHistory(context, {Entry()}));
    EXPECT_EQ(ui.errors, std::vector<std::string>{"Can't save history!"});
    EXPECT_EQ(files.files[Path(1)], before);
}

}  // namespace
}  // namespace kavra
