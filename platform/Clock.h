// Local date and time from one replaceable clock.
#pragma once

namespace platform {

struct LocalTime {
    int year;  // e.g. 2007
    int month;  // 1..12
    int day;  // 1..31
    int hour;  // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};

using ClockFunction = LocalTime (*)();

LocalTime GetLocalTimeNow();

// Replaces the clock (tests); nullptr restores the system clock.
void SetClockFunction(ClockFunction clock);

}  // namespace platform
