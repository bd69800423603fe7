#pragma once
// The compiled-in words table. The definition is generated at build time from assets/words.tsv by
// kavra-words-gen (generate_words.cpp); nothing reads the table file at run time.

#include <array>
#include <cstddef>
#include <string_view>

namespace kavra::words_data {

inline constexpr int kLanguageCount = 10;

struct RawWord {
    std::string_view key;
    std::array<std::string_view, kLanguageCount> texts;
    bool fixedRussian;  // always shown from the Russian slot
    int otherRow;       // index of the other row of a two-row entry, -1 for a one-row word
    bool secondRow;     // this is row 2 of a two-row entry
};

extern const RawWord kWords[];
extern const std::size_t kWordCount;

}  // namespace kavra::words_data
