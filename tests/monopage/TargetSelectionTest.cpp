// The target list and what follows its selection: the Convert File box, the lamps and "Convert",
// by clicks, arrow keys, the other keys that move a list's selection, folder changes and tab switches.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <filesystem>
#include <functional>

#include "monotopoly/FindMonoStems.h"
#include "platform/ui/TestDriver.h"
#include "tests/monopage/PageFixture.h"

namespace monopage {
namespace {

using monopage::PrintTo;

TEST_F(MonoPageTest, StartsWithAnEmptyListLampsOffTheFirstLayoutAndConvertDisabled)
{
    auto* table = dynamic_cast<QTableWidget*>(List().GetWidget());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text().toStdString(), "Target File");
    EXPECT_EQ(table->columnWidth(0), 150);
    EXPECT_EQ(List().GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(ShowsNothing(false));
    EXPECT_EQ(Button(IDC_RADIO_VDBWF1).GetCheck(), BST_CHECKED);
    EXPECT_EQ(Button(IDC_RADIO_VDBWF2).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Button(IDC_RADIO_VDBWF3).GetCheck(), BST_UNCHECKED);
}

// The lamps stand for exactly the channel files that exist, gaps and all.
class PresentChannelsTest : public MonoPageTest, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(PresentChannelsTest, LampsLightForExactlyTheChannelFilesThatExist)
{
    const std::vector<int>& channels = GetParam();
    Lamps expected{};
    for (int channel : channels) {
        WriteSet(src, "take", {channel});
        expected[channel - 1] = 1;
    }
    WriteSet(src, "other", {1, 2, 3, 4, 5, 6, 7, 8});  // another set's files light nothing here
    page.ShowFolder(src.c_str());

    ui::test::ClickListRow(List(), RowOf("take"));

    EXPECT_TRUE(ShowsRow(RowOf("take"), expected));
}

INSTANTIATE_TEST_SUITE_P(Sets, PresentChannelsTest,
                         testing::Values(std::vector<int>{1, 2, 4}, std::vector<int>{3}, std::vector<int>{2, 5},
                                         std::vector<int>{8}, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}),
                         [](const testing::TestParamInfo<std::vector<int>>& test) {
                             std::string name = "Channels";
                             for (const int channel : test.param) name += std::to_string(channel);
                             return name;
                         });

// Four sets with distinct first letters and distinct channels, so a row's lamps name its set.
class FourSetsTest : public MonoPageTest {
protected:
    void SetUp() override
    {
        MonoPageTest::SetUp();
        WriteSet(src, "alpha", {1});
        WriteSet(src, "bravo", {2, 3});
        WriteSet(src, "charlie", {4});
        WriteSet(src, "delta", {5, 8});
        page.ShowFolder(src.c_str());
        ASSERT_EQ(List().GetItemCount(), 4);
    }

    static Lamps LampsOf(const std::string& stem)
    {
        if (stem == "alpha") return Lit({1});
        if (stem == "bravo") return Lit({2, 3});
        if (stem == "charlie") return Lit({4});
        if (stem == "delta") return Lit({5, 8});
        return Lamps{};
    }

    testing::AssertionResult ShowsSetOfRow(int row) { return ShowsRow(row, LampsOf(List().GetItemText(row, 0))); }
};

TEST_F(FourSetsTest, ListHoldsTheFoldersStemsInTheOrderTheScanGivesThem)
{
    EXPECT_EQ(Rows(), FindMonoStems(src.c_str()));
    EXPECT_TRUE(ShowsNothing(false));
}

struct ClickCase {
    const char* name;
    bool rightButton;
};

class ClickTest : public FourSetsTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClickOnARowShowsItsSetAndOnEmptySpaceShowsNone)
{
    ui::test::ClickListRow(List(), 2, GetParam().rightButton);
    EXPECT_TRUE(ShowsSetOfRow(2));

    ui::test::ClickListEmpty(List(), GetParam().rightButton);
    EXPECT_TRUE(ShowsNothing(false));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickTest, testing::Values(ClickCase{"Left", false}, ClickCase{"Right", true}),
                         CaseName());

class SelectionMoveTest;

// A way of moving the selection from a row selected by a click, and the row it must end on.
struct MoveCase {
    const char* name;
    int startRow;  // -1: the last row
    std::function<void(CListCtrl&)> move;
    std::function<int(SelectionMoveTest&)> expectedRow;
};

class SelectionMoveTest : public FourSetsTest, public testing::WithParamInterface<MoveCase> {
public:
    int LastRow() { return List().GetItemCount() - 1; }
    int RowStartingWith(char letter)
    {
        for (int row = 0; row < List().GetItemCount(); ++row) {
            if (List().GetItemText(row, 0)[0] == letter) return row;
        }
        return -1;
    }
};

TEST_P(SelectionMoveTest, LampsAndBoxMoveWithTheSelection)
{
    const MoveCase& c = GetParam();
    ui::test::ClickListRow(List(), c.startRow == -1 ? LastRow() : c.startRow);

    c.move(List());

    const int expected = c.expectedRow(*this);
    ASSERT_NE(expected, -1);
    EXPECT_TRUE(ShowsSetOfRow(expected));
}

auto Key(WORD key)
{
    return [key](CListCtrl& list) { ui::test::PressKey(list, key); };
}
auto Row(int row)
{
    return [row](SelectionMoveTest&) { return row; };
}
int LastRow(SelectionMoveTest& test)
{
    return test.LastRow();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SelectionMoveTest,
    testing::Values(MoveCase{"DownFromTheFirstRow", 0, Key(VK_DOWN), Row(1)},
                    MoveCase{"UpFromTheThirdRow", 2, Key(VK_UP), Row(1)},
                    // Keys that the arrow handling does not follow: the selection change itself is followed.
                    MoveCase{"End", 0, Key(VK_END), LastRow}, MoveCase{"Home", -1, Key(VK_HOME), Row(0)},
                    MoveCase{"PageDown", 0, Key(VK_NEXT), LastRow}, MoveCase{"PageUp", -1, Key(VK_PRIOR), Row(0)},
                    MoveCase{"TypingAName", 0, [](CListCtrl& list) { ui::test::TypeText(list, "ch"); },
                             [](SelectionMoveTest& fixture) { return fixture.RowStartingWith('c'); }}),
    CaseName());

TEST_F(MonoPageTest, DownInAnEmptyListEnablesConvertWhichThenAsksForATarget)
{
    BoxRecorder boxes;
    page.ShowFolder(src.c_str());

    ui::test::PressKey(List(), VK_DOWN);

    EXPECT_TRUE(ShowsNothing(true));
    ui::test::Click(Button(IDC_BUTTON_CONVERT));
    ASSERT_EQ(boxes.Boxes().size(), 1u);  // the page's own refusal, and no job that could add its own
    const MessageBoxRequest& box = boxes.Boxes()[0].request;
    EXPECT_EQ(box.text, "Please select target file first.");
    EXPECT_EQ(box.caption, "Trackmason");
    EXPECT_EQ(box.icon, MessageBoxIcon::Exclamation);
    EXPECT_FALSE(box.raisedOffUiThread);
}

// Up with no selection mark selects nothing of its own accord; the list itself then moves to its
// first row when it has one, and the page follows that.
struct UpCase {
    const char* name;
    bool withSet;
};

class UpWithoutMarkTest : public MonoPageTest, public testing::WithParamInterface<UpCase> {};

TEST_P(UpWithoutMarkTest, PageFollowsOnlyWhatTheListSelects)
{
    if (GetParam().withSet) WriteSet(src, "take", {1, 3});
    page.ShowFolder(src.c_str());
    ASSERT_EQ(List().GetSelectionMark(), -1);

    ui::test::PressKey(List(), VK_UP);

    if (GetParam().withSet) {
        EXPECT_TRUE(ShowsRow(0, Lit({1, 3})));
    } else {
        EXPECT_TRUE(ShowsNothing(false));  // unlike Down, which enables "Convert"
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, UpWithoutMarkTest,
                         testing::Values(UpCase{"EmptyList", false}, UpCase{"NeverSelected", true}), CaseName());

// An arrow key at the list's end keeps the row and probes its channel files again.
struct EdgeCase {
    const char* name;
    bool lastRow;
    WORD key;
};

class EdgeRowTest : public MonoPageTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeRowTest, ArrowPastTheEndSelectsTheSameRowAndProbesAgain)
{
    WriteSet(src, "first", {1});
    WriteSet(src, "second", {1});
    page.ShowFolder(src.c_str());
    const int row = GetParam().lastRow ? 1 : 0;
    const std::string stem = List().GetItemText(row, 0);
    ui::test::ClickListRow(List(), row);
    ASSERT_TRUE(ShowsRow(row, Lit({1})));
    WriteSet(src, stem, {6});  // a channel file that came after the last probe

    ui::test::PressKey(List(), GetParam().key);

    EXPECT_TRUE(ShowsRow(row, Lit({1, 6})));
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeRowTest,
                         testing::Values(EdgeCase{"DownOnTheLastRow", true, VK_DOWN},
                                         EdgeCase{"UpOnTheFirstRow", false, VK_UP}),
                         CaseName());

// A folder change empties list, box and lamps; "Convert", the layout and the output folder stay.
struct FolderChangeCase {
    const char* name;
    bool selectFirst;
};

class FolderChangeTest : public MonoPageTest, public testing::WithParamInterface<FolderChangeCase> {};

TEST_P(FolderChangeTest, NewFolderEmptiesListBoxAndLampsAndKeepsConvertLayoutAndOutput)
{
    WriteSet(src, "take", {1, 2});
    const std::string other = temp.MakeFolder("other");
    WriteSet(other, "scene", {3});
    page.ShowFolder(src.c_str());
    if (GetParam().selectFirst) ui::test::ClickListRow(List(), 0);
    ui::test::Click(Button(IDC_RADIO_VDBWF2));
    OutputEdit().SetWindowText(out.c_str());

    page.ShowFolder(other.c_str());

    EXPECT_EQ(Rows(), std::vector<std::string>{"scene"});
    EXPECT_TRUE(ShowsNothing(GetParam().selectFirst));
    EXPECT_EQ(Button(IDC_RADIO_VDBWF2).GetCheck(), BST_CHECKED);
    EXPECT_EQ(OutputEdit().GetWindowText(), out);
}

INSTANTIATE_TEST_SUITE_P(States, FolderChangeTest,
                         testing::Values(FolderChangeCase{"AfterASelection", true},
                                         FolderChangeCase{"BeforeAnySelection", false}),
                         CaseName());

// The main window hides the page, lists the tree's folder and shows it again.
struct TabSwitchCase {
    const char* name;
    std::vector<std::string> otherStems;
    bool rowRemains;
};

class TabSwitchTest : public MonoPageTest, public testing::WithParamInterface<TabSwitchCase> {};

TEST_P(TabSwitchTest, ShowingThePageAgainSelectsTheRememberedRowOfTheRebuiltList)
{
    WriteSet(src, "a", {1});
    WriteSet(src, "b", {1});
    const std::string other = temp.MakeFolder("other");
    for (const std::string& stem : GetParam().otherStems) WriteSet(other, stem, {2, 7});
    page.ShowFolder(src.c_str());
    ui::test::ClickListRow(List(), 1);

    page.ShowWindow(SW_HIDE);
    page.ShowFolder(other.c_str());
    page.ShowWindow(SW_SHOW);

    if (GetParam().rowRemains) {
        EXPECT_TRUE(ShowsRow(1, Lit({2, 7})));
    } else {
        // The index no longer names a row: nothing to show, yet "Convert" was enabled by it.
        EXPECT_TRUE(ShowsNothing(true));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, TabSwitchTest,
                         testing::Values(TabSwitchCase{"RowStillThere", {"x", "y", "z"}, true},
                                         TabSwitchCase{"FewerRows", {"x"}, false}),
                         CaseName());

}  // namespace
}  // namespace monopage
