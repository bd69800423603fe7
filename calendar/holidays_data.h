#pragma once
// The holiday list compiled in from assets/holidays.tsv (generated; checked at build time).
#include <array>
#include <cstddef>
#include <string_view>

namespace kavra::calendar::holidays_data {

struct RawHoliday {
    std::string_view date;
    std::string_view group;
    std::string_view picture;
    std::array<std::string_view, 10> names;  // interface language order
};

extern const RawHoliday kHolidays[];
extern const std::size_t kHolidayCount;

}  // namespace kavra::calendar::holidays_data
