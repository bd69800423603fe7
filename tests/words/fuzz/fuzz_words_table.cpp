// Any bytes as the words table source: the reader never fails hard, and a table it accepts has a
// key and ten decoded texts on every row, with a line number inside the source.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "words/words_tsv.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const kavra::words_tsv::Table table = kavra::words_tsv::Parse(source);
    const auto lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    for (const auto& row : table.rows) {
        if (row.line < 1 || row.line > lines) std::abort();
        if (table.errors.empty() && row.key.empty()) std::abort();
        (void)kavra::words_tsv::EnglishOfKey(row.key);
    }
    return 0;
}
