#include <gtest/gtest.h>

#include "words/words.h"

namespace kavra {
namespace {

// A key missing from the words table shows as an empty caption on the table.
TEST(TableWords, EveryTextTheTableShowsIsInTheWordsTable) {
    for (const char* key : {"To Begin", "Check", "Call", "Raise", "Bet", "Fold", "Next game", "Exit to menu", "Game",
                            "Please, wait...", "Choice of speed", "Select a flight speed of cards:", "Speed", "Ok",
                            "Can`t find the file", "Can`t create music file!", "I take the bank!"}) {
        EXPECT_TRUE(Words::HasWord(key)) << key;
    }
}

}  // namespace
}  // namespace kavra
