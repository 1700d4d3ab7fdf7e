// The replaceable clock.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"

namespace {

// Swaps the platform clock for a function that returns one fixed moment, reads the time through
// it, then puts the system clock back and reads again. A second test holds the system clock
// against the C library's own local time.
platform::LocalTime FixedClock()
{
    return platform::LocalTime{2007, 3, 14, 15, 9, 26};
}

TEST(Clock, ReplacementIsUsedUntilRestored)
{
    platform::SetClockFunction(FixedClock);
    platform::LocalTime replaced = platform::GetLocalTimeNow();
    // Null brings the system clock back, and it happens before the checks so the fixed time does
    // not outlive this test.
    platform::SetClockFunction(nullptr);
    platform::LocalTime restored = platform::GetLocalTimeNow();

    EXPECT_EQ(replaced.year, 2007);
    EXPECT_EQ(replaced.month, 3);
    EXPECT_EQ(replaced.day, 14);
    EXPECT_EQ(replaced.hour, 15);
    EXPECT_EQ(replaced.minute, 9);
    EXPECT_EQ(replaced.second, 26);
    EXPECT_NE(restored.year, 2007);
}

TEST(Clock, SystemClockGivesLocalCalendarFields)
{
    std::time_t before = std::time(nullptr);
    platform::LocalTime now = platform::GetLocalTimeNow();
    std::tm expected{};
    localtime_r(&before, &expected);

    // Month is 1-based and the year is the full year, not the tm offsets.
    EXPECT_EQ(now.year, expected.tm_year + 1900);
    EXPECT_EQ(now.month, expected.tm_mon + 1);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.second, 59);
}

}  // namespace
