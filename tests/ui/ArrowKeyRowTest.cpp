// The row Up and Down select in the pages' lists, worked out before the list moves.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/ArrowKeyRow.h"
#include "platform/ui/Notify.h"
#include "tests/support/CaseName.h"

namespace {

using testsupport::PrintTo;

// One key press: the list's state before it and what RowAfterArrowKey should answer. mark is the
// row selected so far, or -1 for none.
struct ArrowCase {
    const char* name;
    WORD key;
    int mark;
    int count;
    EmptyListDown empty;
    bool follows;
    int row;
};

class ArrowKeyRowTest : public testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowKeyRowTest, SelectsTheRowTheListWillMoveTo)
{
    const ArrowCase& c = GetParam();
    // Goes in as the current mark and comes back as the new row.
    int row = c.mark;
    EXPECT_EQ(RowAfterArrowKey(c.key, c.count, c.empty, &row), c.follows);
    // Compared also when the key isn't followed: in UpWithNoMarkFollowsNothing the row has to
    // remain -1.
    EXPECT_EQ(row, c.row);
}

// What Down does when count is 0: kNothing leaves the row at -1, kRowZero gives 0 although no such
// row exists yet.
constexpr EmptyListDown kNothing = EmptyListDown::SelectsNothing;
constexpr EmptyListDown kRowZero = EmptyListDown::SelectsRowZero;

// Both ends are covered: Down on row 2 of 3 stays at 2 and Up on row 0 stays at 0, and both still
// count as followed. The last argument takes each test's name from its case, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowKeyRowTest,
    testing::Values(ArrowCase{"DownFromTheMiddle", VK_DOWN, 1, 3, kNothing, true, 2},
                    ArrowCase{"DownOnTheLastRowStays", VK_DOWN, 2, 3, kNothing, true, 2},
                    ArrowCase{"DownWithNoMarkTakesTheFirstRow", VK_DOWN, -1, 3, kNothing, true, 0},
                    ArrowCase{"DownInAnEmptySourceListSelectsNothing", VK_DOWN, -1, 0, kNothing, true, -1},
                    ArrowCase{"DownInAnEmptyTargetListTakesRowZero", VK_DOWN, -1, 0, kRowZero, true, 0},
                    ArrowCase{"UpFromTheMiddle", VK_UP, 1, 3, kRowZero, true, 0},
                    ArrowCase{"UpOnTheFirstRowStays", VK_UP, 0, 3, kNothing, true, 0},
                    ArrowCase{"UpWithNoMarkFollowsNothing", VK_UP, -1, 3, kRowZero, false, -1}),
    [](const testing::TestParamInfo<ArrowCase>& test) { return std::string(test.param.name); });

}  // namespace
