/*
 * Turns the system time into local date and time fields, with Now going through FromFileTime, and
 * formats them zero-padded as "dd.mm.yyyy" and "hh:nn".
 */
#include "clock.h"

#include <cstdio>
#include <ctime>

namespace kavra {

LocalDateTime SystemClock::Now() const { return FromFileTime(static_cast<std::int64_t>(std::time(nullptr))); }

LocalDateTime SystemClock::FromFileTime(std::int64_t secondsSinceEpoch) const {
    const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form; tm counts years from 1900 and months from 0.
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ShortDate(const LocalDateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", when.day, when.month, when.year);
    return text;
}

std::string HoursMinutes(const LocalDateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
    return text;
}

}  // namespace kavra
