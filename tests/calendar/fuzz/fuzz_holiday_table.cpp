// Any bytes as the holiday list source: the reader never fails hard; every date rule it takes is a
// date the calendar can place, and every row it accepts names a known group.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calendar/holiday_table.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const kavra::calendar::HolidayTable table = kavra::calendar::ParseHolidayTable(source);
    if (!table.errors.empty()) return 0;
    for (const auto& row : table.rows) {
        if (!kavra::calendar::ParseDateRule(row.date)) std::abort();
        if (!kavra::calendar::IsHolidayGroup(row.group)) std::abort();
    }
    // Each line alone as a date field too: the rule reader sees every shape the fuzzer makes.
    std::size_t start = 0;
    while (start <= source.size()) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        (void)kavra::calendar::ParseDateRule(source.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
