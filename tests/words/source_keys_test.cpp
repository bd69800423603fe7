// Every word that code in the repository asks for by a literal key must be in the table, so a
// misspelt or forgotten word shows here instead of as an English key in a translated window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "source_scan.h"
#include "words/words.h"

namespace kavra::test {
namespace {

namespace fs = std::filesystem;

// Reduces the found calls to their keys, so one EXPECT_EQ compares the whole ordered list and
// prints it on failure.
std::vector<std::string> Keys(const std::vector<WordCall>& calls) {
    std::vector<std::string> keys;
    for (const WordCall& call : calls) keys.push_back(call.key);
    return keys;
}

TEST(SourceScan, FindsLiteralKeysOfWordCalls) {
    const std::string source =
        "auto a = words.Word(\"Exit\");\n"
        "auto b = words->Word( \"Result: \" , 2);\n"
        "auto c = WordIn(Language(settings, {1, 2}), \"Game\");\n"
        "auto d = Word(\"has incorrect attributes!\\n\\r\"\n"
        "              \"The work\");\n"
        "auto e = Word(kConstant);           // not a literal: not checked here\n"
        "bool f = Words::HasWord(\"absent\");  // a question, not a use\n"
        "label->setText(\"plain\");\n"
        "auto g = Text(\"Fold\");\n"
        "auto h = Word(u8\"\\\"Fly\\\" cards\");\n"
        "auto i = Word(\"caf\\303\\251\");\n";
    // With Text calls left out, the scan gives six keys. e passes an identifier. f's name is
    // HasWord, which is not one of Word, WordOf, WordIn or Text. setText is not a listed name, and
    // g's Text call is excluded.
    const std::vector<WordCall> calls = FindWordCalls(source, false);
    const std::vector<std::string> expected = {
        "Exit", "Result: ", "Game", "has incorrect attributes!\n\rThe work", "\"Fly\" cards", "caf\xC3\xA9"};
    EXPECT_EQ(Keys(calls), expected);
    ASSERT_EQ(calls.size(), expected.size());
    EXPECT_EQ(calls[3].line, 4);
    // Turning Text calls on puts "Fold" right after the first four keys, at index 4.
    EXPECT_EQ(Keys(FindWordCalls(source, true)).at(4), "Fold");
}

TEST(SourceKeys, EveryLiteralKeyInTheRepositoryIsAWord) {
    const fs::path root = KAVRA_SOURCE_DIR;
    const std::vector<std::string> folders = {"engine", "records", "net", "ui", "app", "tools", "tests", "bench"};
    // Folders under ui/words and tests/words are pruned, not just passed over. This keeps sample
    // calls in those tests, such as Word("No such word"), from being reported as missing.
    const std::vector<fs::path> skipped = {root / "ui" / "words", root / "tests" / "words"};
    std::string missing;
    int checked = 0;
    for (const std::string& folder : folders) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path& path = it->path();
            if (it->is_directory() && std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
                // Keeps the iterator from descending into the directory it has just reached.
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = path.extension().string();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".cc" && ext != ".hpp")) continue;
            std::ifstream file(path, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            // Text calls are included here, so a Text("...") literal anywhere in these folders
            // must also be a table word.
            for (const WordCall& call : FindWordCalls(text.str(), true)) {
                ++checked;
                if (!Words::HasWord(call.key)) {
                    missing += fs::relative(path, root).string() + ":" + std::to_string(call.line) + ": \"" + call.key +
                               "\"\n";
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "words asked for but not in assets/words.tsv:\n" << missing;
    // Records how many keys were checked, so a scan that quietly finds nothing shows as zero in
    // the report.
    RecordProperty("checked_keys", checked);
}

}  // namespace
}  // namespace kavra::test
