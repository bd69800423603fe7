#pragma once
// Finds the words that source code asks for: string literals passed as the key of Word("..."),
// Word("...", row), WordOf("...") and WordIn(language, "..."), and optionally of Text("..."), the
// name that the engine and the main window give their word helpers.

#include <string>
#include <string_view>
#include <vector>

namespace kavra::test {

struct WordCall {
    std::string key;  // the literal's value, escapes decoded, adjacent literals joined
    int line;         // 1-based
};

std::vector<WordCall> FindWordCalls(std::string_view source, bool includeTextCalls);

}  // namespace kavra::test
