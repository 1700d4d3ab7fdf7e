// The local clock, replaceable by tests.
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {

LocalTime SystemLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // A leap second (tm_sec 60) reads as 59: the fields we write allow 0..59.
    int second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, second};
}

std::atomic<ClockFunction> g_clock{nullptr};

}  // namespace

LocalTime GetLocalTimeNow()
{
    ClockFunction clock = g_clock.load();
    return clock != nullptr ? clock() : SystemLocalTime();
}

void SetClockFunction(ClockFunction clock)
{
    g_clock.store(clock);
}

}  // namespace platform
