// The network table's four-line message strip.
#include <gtest/gtest.h>

#include "net/lan/message_strip.h"

namespace kavra::lan {
namespace {

// Collects each slot's text in order, so a whole strip can be checked with one comparison.
std::vector<std::string> Texts(const MessageStrip& strip) {
    std::vector<std::string> texts;
    for (const auto& line : strip.lines()) texts.push_back(line.text);
    return texts;
}

TEST(MessageStrip, FillsThenScrollsWithTheSendersColours) {
    MessageStrip strip;
    strip.Add(1, "one");
    strip.Add(2, "two");
    // The strip always has four slots; messages fill from the top and unused slots stay empty.
    EXPECT_EQ(Texts(strip), (std::vector<std::string>{"one", "two", "", ""}));
    strip.Add(3, "three");
    strip.Add(4, "four");
    strip.Add(2, "five");
    // The fifth message pushes out the oldest ("one"), and the rest move up one slot.
    EXPECT_EQ(Texts(strip), (std::vector<std::string>{"two", "three", "four", "five"}));
    const StripColour navy{0, 0, 128}, green{0, 128, 0}, olive{128, 128, 0};
    // Colours move with their lines: "two" came from sender 2, which is navy, as is "five".
    EXPECT_EQ(strip.lines()[0].colour, navy);
    EXPECT_EQ(strip.lines()[1].colour, green);
    EXPECT_EQ(strip.lines()[2].colour, olive);
    EXPECT_EQ(strip.lines()[3].colour, navy);
    // A sender that is no player leaves the slot's colour: slot 4 keeps what it had.
    strip.Add(0, "notice");
    EXPECT_EQ(strip.lines()[3].text, "notice");
    EXPECT_EQ(strip.lines()[3].colour, navy);
    EXPECT_EQ(SenderColour(1, {}), (StripColour{128, 0, 0}));
    // Clear empties every text but keeps four slots.
    strip.Clear();
    EXPECT_EQ(Texts(strip), (std::vector<std::string>{"", "", "", ""}));
}

TEST(MessageStrip, LongLinesAreShortenedToTheWidth) {
    struct Case {
        const char* what;
        double unitsPerCharacter;
        const char* text;
        const char* shown;
    };
    // Each cut keeps whole characters and adds "..."; at 100 units per character, "fifteen
    // letters" still keeps "fif".
    const Case cases[] = {
        {"fits", 5, "fifteen letters", "fifteen letters"},
        {"three too many", 7, "fifteen letters", "fifteen lett..."},
        {"at most twelve cut", 100, "fifteen letters", "fif..."},
        {"wide letters are cut whole", 10, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖ..."},
    };
    for (const Case& c : cases) {
        MessageStrip strip;
        strip.measure = [&](std::string_view text) {
            int characters = 0;
            // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so each two-byte
            // Ж weighs one character.
            for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;
            return characters * c.unitsPerCharacter;
        };
        strip.Add(2, c.text);
        EXPECT_EQ(strip.lines()[0].text, c.shown) << c.what;
        // The whole line stays for reading in full.
        EXPECT_EQ(strip.lines()[0].whole, c.text) << c.what;
    }
}

}  // namespace
}  // namespace kavra::lan
