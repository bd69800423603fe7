#pragma once
// Local date and time through an interface, so that tests can fix them.
#include <cstdint>
#include <string>

namespace kavra {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // A file time (seconds since 1970, UTC) in local time.
    virtual LocalDateTime FromFileTime(std::int64_t secondsSinceEpoch) const = 0;
};

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override;
    LocalDateTime FromFileTime(std::int64_t secondsSinceEpoch) const override;
};

// The short date format of the records: "dd.mm.yyyy".
std::string ShortDate(const LocalDateTime& when);

// "hh:nn".
std::string HoursMinutes(const LocalDateTime& when);

}  // namespace kavra
