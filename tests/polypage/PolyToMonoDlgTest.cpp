// The Poly to Mono page driven like a user: collecting sources, the channel boxes and the
// selection that they follow, the output folder, and the keys that must do nothing.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ProgressDlg.h"
#include "platform/ui/TestDriver.h"
#include "res/Resource.h"
#include "tests/polypage/PageFixture.h"

namespace fs = std::filesystem;

namespace {

using polypage::CheckedBoxes;
using polypage::ColumnTexts;
using polypage::EnabledBoxes;
using polypage::LinkedRecords;
using polypage::WritePoly;

using Texts = std::vector<std::string>;

// The defaulted equality lets whole vectors of headers be compared at once, so a missing, extra or
// reordered column fails just like a wrong text or width.
struct ColumnHeader {
    std::string text;
    int width;
    bool operator==(const ColumnHeader&) const = default;
};

// Reads the headers from the Qt table behind the list control. The cast is not checked at run
// time, so the list must really be backed by a QTableWidget. Every column also needs a header
// item: Qt returns null for a column without one, and the loop dereferences it.
std::vector<ColumnHeader> HeadersOf(const CListCtrl& list)
{
    auto* table = static_cast<QTableWidget*>(list.GetWidget());
    std::vector<ColumnHeader> headers;
    for (int column = 0; column < table->columnCount(); ++column) {
        headers.push_back({table->horizontalHeaderItem(column)->text().toStdString(), table->columnWidth(column)});
    }
    return headers;
}

// A folder "a" with files of 2, 4 and 6 channels, so the boxes tell the rows apart.
class PolyPageTest : public polypage::PageTest {
protected:
    // The base fixture goes first because the steps after it use temp and page. The files have to
    // exist before ShowFolder lists them. They end up as rows 0, 1 and 2 with the channel masks
    // 0x3, 0xF and 0x3F, which later tests rely on.
    void SetUp() override
    {
        PageTest::SetUp();
        folder = temp.MakeFolder("a");
        WritePoly(folder, "take2.wav", 2);
        WritePoly(folder, "take4.wav", 4);
        WritePoly(folder, "take6.wav", 6);
        page.ShowFolder(folder.c_str());
    }

    // IsWindowEnabled gives an integer BOOL, hence the comparison with 0 to get a plain bool.
    bool ConvertEnabled() const { return page.GetDlgItem(IDC_BUTTON_CONVERT)->IsWindowEnabled() != 0; }

    // Path of folder "a" without a trailing separator; tests add "/name" to it to build the file
    // paths they expect.
    std::string folder;
};

TEST_F(PolyPageTest, StartsWithBothListsSetUpAndConvertAndTheBoxesDisabled)
{
    const std::vector<ColumnHeader> fileColumns = {
        {"File Name", 145}, {"CH", 35}, {"BIT", 35}, {"FS", 50}, {"Size", 100}};
    const std::vector<ColumnHeader> sourceColumns = {{"No", 30}, {"File Name", 100}, {"File Path", 1000}};
    EXPECT_EQ(HeadersOf(page.m_listFile), fileColumns);
    EXPECT_EQ(HeadersOf(page.m_listSource), sourceColumns);
    for (const CListCtrl* list : {&page.m_listFile, &page.m_listSource}) {
        // Compared for equality and not bit by bit, so an additional extended style on either list
        // fails too.
        EXPECT_EQ(list->GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    }
    EXPECT_EQ(page.m_listSource.GetItemCount(), 0);
    EXPECT_FALSE(ConvertEnabled());
    EXPECT_EQ(EnabledBoxes(page), 0);
    EXPECT_EQ(CheckedBoxes(page), 0);
    // -1 stands for "no source row", the same value that GetNextItem gives when nothing is
    // selected.
    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(page.m_editOutFolder.GetWindowText(), "");
}

// The extension in capitals must be listed and the text file must not, which makes four rows: the
// three from SetUp and the new one.
TEST_F(PolyPageTest, ShowFolderListsTheWaveFilesWithTheirTextsAndChannelMasks)
{
    WritePoly(folder, "Take8.WAV", 8, 24);
    std::ofstream(folder + "/notes.txt") << "not listed";
    // The list is filled when ShowFolder runs, so files written after SetUp need another call to
    // appear.
    page.ShowFolder(folder.c_str());

    ASSERT_EQ(page.m_listFile.GetItemCount(), 4);
    // The row is looked up by name, so the test does not depend on where the new file sorts. The
    // ASSERT that follows stops the test before a failed lookup is used as an index.
    const int row = FileRow("Take8.WAV");
    ASSERT_GE(row, 0);
    const Texts texts = {page.m_listFile.GetItemText(row, 0), page.m_listFile.GetItemText(row, 1),
                         page.m_listFile.GetItemText(row, 2), page.m_listFile.GetItemText(row, 3),
                         page.m_listFile.GetItemText(row, 4)};
    // The size is whole kilobytes rounded down, plus one. A file of 2500 bytes gives 2500 / 1024 +
    // 1 = 3, so "3KB"; one of exactly 2048 bytes gives "3KB" as well, because the one is added
    // even without a remainder.
    const std::string size = std::to_string(fs::file_size(folder + "/Take8.WAV") / 1024 + 1) + "KB";
    EXPECT_EQ(texts, (Texts{"Take8.WAV", "8", "24", "48000", size}));
    // The row's item data holds one bit per channel, starting at bit 0: eight channels give 0xFF
    // and two give 0x3.
    EXPECT_EQ(page.m_listFile.GetItemData(row), 0xFFu);
    EXPECT_EQ(page.m_listFile.GetItemData(FileRow("take2.wav")), 0x3u);
}

TEST_F(PolyPageTest, ShowFolderAgainGivesTheSameRowsUnselectedAndLeavesTheSourcesAlone)
{
    AddFiles({"take4.wav"});
    // The click turns boxes on first. Without it the checks for 0 further down would pass even if
    // ShowFolder left the boxes alone.
    ui::test::ClickListRow(page.m_listSource, 0);
    const Texts before = ColumnTexts(page.m_listFile, 0);
    SelectFileRows({0, 2});

    page.ShowFolder(folder.c_str());

    EXPECT_EQ(ColumnTexts(page.m_listFile, 0), before);
    EXPECT_EQ(page.m_listFile.GetSelectedCount(), 0u);
    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), (Texts{"take4.wav"}));
    // The record behind the source row still has all four channels selected, so clearing the boxes
    // must not write an empty mask back into it.
    EXPECT_EQ(SelectedMaskOf(0), 0xFu);
    EXPECT_EQ(EnabledBoxes(page), 0);  // cleared until a source row is clicked again
    EXPECT_EQ(CheckedBoxes(page), 0);
    EXPECT_TRUE(ConvertEnabled());
}

TEST_F(PolyPageTest, ShowFolderOfAMissingFolderEmptiesTheListSilently)
{
    AddFiles({"take2.wav"});
    // Selecting a source row gives the boxes something to lose, so the zeros below show that a
    // folder that cannot be listed still resets them.
    ui::test::ClickListRow(page.m_listSource, 0);

    page.ShowFolder(temp.File("gone").c_str());  // an unexpected message box fails the test

    EXPECT_EQ(page.m_listFile.GetItemCount(), 0);
    EXPECT_EQ(EnabledBoxes(page), 0);
    EXPECT_EQ(CheckedBoxes(page), 0);
    EXPECT_EQ(page.m_listSource.GetItemCount(), 1);
}

TEST_F(PolyPageTest, ShowFolderOverThePathLimitListsNothingRatherThanACutFolder)
{
    // Cut to 259 bytes this would still name a folder of wave files: "a" and its "./" steps.
    std::string tooLong = folder;
    while (tooLong.size() <= 300) tooLong += "/.";
    // Proves that the file system itself accepts the long path. The empty list can then come only
    // from the page's length limit and not from a folder that does not exist.
    ASSERT_TRUE(fs::is_directory(tooLong));

    page.ShowFolder(tooLong.c_str());

    EXPECT_EQ(page.m_listFile.GetItemCount(), 0);
}

// take4.wav is already a source when it is selected again together with take6.wav. It must be
// skipped without stopping the rest, so take6.wav becomes number 2 and no number is lost to the
// skipped row.
TEST_F(PolyPageTest, AddTakesOnlyTheSelectedRowsNotListedYetNumberingThemOnePastTheLast)
{
    AddFiles({"take4.wav"});
    SelectFileRows({FileRow("take4.wav"), FileRow("take6.wav")});
    Click(IDC_BUTTON_ADD);

    EXPECT_EQ(ColumnTexts(page.m_listSource, 0), (Texts{"1", "2"}));
    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), (Texts{"take4.wav", "take6.wav"}));
    EXPECT_EQ(ColumnTexts(page.m_listSource, 2), (Texts{folder + "/take4.wav", folder + "/take6.wav"}));
    // The records form a chain in the same order as the source rows, so records[1] belongs to
    // take6.wav. Its six channels give 0x3F, both as available and as selected, since a new source
    // starts with all its channels chosen.
    const std::vector<const ChannelSelection*> records = LinkedRecords(page);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->availableMask, 0x3Fu);
    EXPECT_EQ(records[1]->selectedMask, 0x3Fu);
    EXPECT_TRUE(ConvertEnabled());
    // Adding selects nothing and leaves the boxes as they were.
    EXPECT_EQ(page.m_listSource.GetSelectedCount(), 0u);
    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(EnabledBoxes(page), 0);
}

TEST_F(PolyPageTest, AllAddsEveryRowInFileListOrderAndASecondPressAddsNothing)
{
    Click(IDC_BUTTON_ALL);
    const Texts names = ColumnTexts(page.m_listSource, 1);
    Click(IDC_BUTTON_ALL);

    // The names were saved after the first press, so this checks the order of the first copy, and
    // the next line checks that the second press changed nothing.
    EXPECT_EQ(names, ColumnTexts(page.m_listFile, 0));
    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), names);
    EXPECT_EQ(ColumnTexts(page.m_listSource, 0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(LinkedRecords(page).size(), 3u);
    EXPECT_TRUE(ConvertEnabled());
}

// Made in shuffled order, listed by name with ASCII letters lower-cased (ties by the bytes), and
// "All" copies that order, which the batch then runs in.
TEST_F(PolyPageTest, FileListAndAllComeInListingOrder)
{
    const std::string orderFolder = temp.MakeFolder("order");
    // "B.wav" and "b.wav" must become two separate files, so this test needs a file system that
    // tells upper from lower case.
    for (const char* name : {"take_2.wav", "B.wav", "take_10.wav", "a.wav", "Take_1.wav", "b.wav"}) {
        polypage::WritePoly(orderFolder, name, 1);
    }
    page.ShowFolder(orderFolder.c_str());
    // "B.wav" and "b.wav" are equal once lower-cased, so the bytes decide and the capital comes
    // first. "Take_1.wav" precedes "take_10.wav" because '.' sorts before '0', and "take_10.wav"
    // precedes "take_2.wav" because digits are compared one by one and not as numbers.
    const std::vector<std::string> expected = {"a.wav", "B.wav", "b.wav", "Take_1.wav", "take_10.wav", "take_2.wav"};
    EXPECT_EQ(polypage::ColumnTexts(page.m_listFile, 0), expected);
    Click(IDC_BUTTON_ALL);
    EXPECT_EQ(polypage::ColumnTexts(page.m_listSource, 1), expected);
}

TEST_F(PolyPageTest, AllOnAnEmptyFileListAddsNothingAndKeepsConvertDisabled)
{
    page.ShowFolder(temp.MakeFolder("empty").c_str());
    Click(IDC_BUTTON_ALL);  // no message either
    EXPECT_EQ(page.m_listSource.GetItemCount(), 0);
    EXPECT_FALSE(ConvertEnabled());
}

// A source is recognised by its full path and not by its file name. Comparing names alone would
// drop the second take2.wav.
TEST_F(PolyPageTest, TheSameNameFromTwoFoldersGivesTwoRows)
{
    const std::string other = temp.MakeFolder("b");
    WritePoly(other, "take2.wav", 2);
    AddFiles({"take2.wav"});
    page.ShowFolder(other.c_str());
    Click(IDC_BUTTON_ALL);

    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), (Texts{"take2.wav", "take2.wav"}));
    EXPECT_EQ(ColumnTexts(page.m_listSource, 2), (Texts{folder + "/take2.wav", other + "/take2.wav"}));
}

TEST_F(PolyPageTest, FolderGivenWithATrailingSeparatorGivesPathsWithOneSeparator)
{
    // Adds take2.wav through the spelling with a separator at the end. "All" on the plain spelling
    // must then recognise the same file, which works only if both spellings lead to the same
    // stored path, and adds just the other two.
    page.ShowFolder((folder + "/").c_str());
    AddFiles({"take2.wav"});
    page.ShowFolder(folder.c_str());
    Click(IDC_BUTTON_ALL);

    EXPECT_EQ(ColumnTexts(page.m_listSource, 2).front(), folder + "/take2.wav");
    EXPECT_EQ(page.m_listSource.GetItemCount(), 3);  // the same file is not added twice
}

TEST_F(PolyPageTest, RemoveOnRowTwoOfFourRenumbersUnlinksItsRecordAndKeepsConvert)
{
    WritePoly(folder, "take8.wav", 8);
    page.ShowFolder(folder.c_str());
    AddFiles({"take2.wav", "take4.wav", "take6.wav", "take8.wav"});
    // Keeps the addresses of the records before the removal. Later they are only compared, so
    // before[1], which belongs to the removed row, is not read again.
    const std::vector<const ChannelSelection*> before = LinkedRecords(page);
    ui::test::ClickListRow(page.m_listSource, 1);
    // Makes sure that row 1, with its four channels, really is the one selected before Remove is
    // pressed.
    ASSERT_EQ(EnabledBoxes(page), 0xFu);

    Click(IDC_BUTTON_REMOVE);

    EXPECT_EQ(ColumnTexts(page.m_listSource, 0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), (Texts{"take2.wav", "take6.wav", "take8.wav"}));
    // Comparing addresses shows that the remaining rows keep their own records, linked past the
    // removed one, and are not given new ones that would lose the user's channel choices.
    EXPECT_EQ(LinkedRecords(page), (std::vector<const ChannelSelection*>{before[0], before[2], before[3]}));
    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(EnabledBoxes(page), 0);
    EXPECT_EQ(CheckedBoxes(page), 0);
    EXPECT_EQ(page.m_listSource.GetSelectedCount(), 0u);
    EXPECT_TRUE(ConvertEnabled());
}

// Takes out the first record, then the last, then the only one left. These are the cases where the
// head pointer, the tail pointer or both have to change; the removal from the middle is covered by
// the test before.
TEST_F(PolyPageTest, RemovingTheFirstAndTheLastRowFixesHeadAndTailAndTheLastOneDisablesConvert)
{
    AddFiles({"take2.wav", "take4.wav", "take6.wav"});
    const std::vector<const ChannelSelection*> before = LinkedRecords(page);

    ui::test::ClickListRow(page.m_listSource, 0);
    Click(IDC_BUTTON_REMOVE);
    EXPECT_EQ(LinkedRecords(page), (std::vector<const ChannelSelection*>{before[1], before[2]}));
    // After the first removal the rows are take4 and take6, so row 1 is now the last one.
    ui::test::ClickListRow(page.m_listSource, 1);
    Click(IDC_BUTTON_REMOVE);
    EXPECT_EQ(LinkedRecords(page), (std::vector<const ChannelSelection*>{before[1]}));
    EXPECT_TRUE(ConvertEnabled());
    ui::test::ClickListRow(page.m_listSource, 0);
    Click(IDC_BUTTON_REMOVE);

    EXPECT_EQ(page.m_pHead, nullptr);
    EXPECT_EQ(page.m_pTail, nullptr);
    EXPECT_FALSE(ConvertEnabled());
}

TEST_F(PolyPageTest, ClearEmptiesTheSourcesAndTheirRecordsAndDisablesConvert)
{
    Click(IDC_BUTTON_ALL);
    // Selects a row so that m_nSel and the boxes hold something before Clear; otherwise the checks
    // for -1 and 0 would prove nothing.
    ui::test::ClickListRow(page.m_listSource, 2);

    Click(IDC_BUTTON_CLEAR);

    EXPECT_EQ(page.m_listSource.GetItemCount(), 0);
    EXPECT_EQ(page.m_pHead, nullptr);
    EXPECT_EQ(page.m_pTail, nullptr);
    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(EnabledBoxes(page), 0);
    EXPECT_FALSE(ConvertEnabled());
    Click(IDC_BUTTON_ALL);  // the page starts afresh
    EXPECT_EQ(ColumnTexts(page.m_listSource, 0), (Texts{"1", "2", "3"}));
}

// Buttons pressed without the selection they need, and the page's answer.
struct Refusal {
    const char* name;
    int button;
    const char* message;
};

// GoogleTest finds this overload through the parameter's type and uses it to name the case in its
// output, so it has to stay in the same namespace as the struct. The other parameter types below
// have one for the same reason.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

// The fixture supplies the page and its files, and WithParamInterface adds GetParam. The
// parameterised classes below are built the same way.
class PolyPageRefusalTest : public PolyPageTest, public testing::WithParamInterface<Refusal> {};

TEST_P(PolyPageRefusalTest, ButtonWithoutASelectionSaysWhatToSelectAndChangesNothing)
{
    // One source row is present on purpose: Remove then refuses because nothing is selected, and
    // not because the list is empty. The next two lines drop the selection in both lists, so the
    // same setup serves either button.
    AddFiles({"take2.wav"});
    SelectFileRows({});
    ui::test::ClickListEmpty(page.m_listSource);
    // Has to exist before the click, because a message box that nobody expects fails the test. The
    // recorder takes the box and keeps its text, caption, icon and buttons for the checks.
    ui::test::MessageBoxRecorder boxes;

    Click(GetParam().button);

    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, GetParam().message);
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(requests[0].buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(ColumnTexts(page.m_listSource, 1), (Texts{"take2.wav"}));
    EXPECT_TRUE(ConvertEnabled());
}

// The last argument turns the case name into part of the test name. GoogleTest wants such names to
// be unique within the suite and made of letters and digits only, which new cases must respect
// too.
INSTANTIATE_TEST_SUITE_P(Buttons, PolyPageRefusalTest,
                         testing::Values(Refusal{"Add", IDC_BUTTON_ADD, "Please select wave file first."},
                                         Refusal{"Remove", IDC_BUTTON_REMOVE, "Please select source file first."}),
                         [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// One file per case: what its row enables and checks when it is clicked.
struct ChannelCase {
    const char* name;
    // Puts the file into the folder it is given. It should write exactly one, since the test adds
    // everything in the folder and then clicks row 0.
    std::function<void(const std::string& folder)> write;
    uint16_t boxes;  // enabled and checked
    // The mask kept for the row. It can be wider than boxes, which has no bits past the eighth
    // channel.
    uint16_t selectedMask;
};

void PrintTo(const ChannelCase& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageChannelTest : public PolyPageTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(PolyPageChannelTest, ClickedRowEnablesAndChecksExactlyTheChannelsOfItsFile)
{
    // A separate folder keeps the fixture's three files out of the source list, so row 0 is the
    // file of this case.
    const std::string own = temp.MakeFolder("own");
    GetParam().write(own);
    page.ShowFolder(own.c_str());
    Click(IDC_BUTTON_ALL);

    ui::test::ClickListRow(page.m_listSource, 0);

    EXPECT_EQ(EnabledBoxes(page), GetParam().boxes);
    EXPECT_EQ(CheckedBoxes(page), GetParam().boxes);
    EXPECT_EQ(SelectedMaskOf(0), GetParam().selectedMask);
    // The row counts as selected even when its file offers no channels and all boxes stay
    // disabled.
    EXPECT_EQ(page.m_nSel, 0);
}

// Twelve channels set twelve bits, 0x0FFF, of which the boxes can show the lower eight, 0xFF. The
// two cases with zeros are files that are still listed and can be added, but whose rows carry no
// channels.
INSTANTIATE_TEST_SUITE_P(
    Files, PolyPageChannelTest,
    testing::Values(ChannelCase{"FourChannels", [](const std::string& f) { WritePoly(f, "x.wav", 4); }, 0x0F, 0x0F},
                    ChannelCase{"OneChannel", [](const std::string& f) { WritePoly(f, "x.wav", 1, 24); }, 0x01, 0x01},
                    ChannelCase{"EightChannels", [](const std::string& f) { WritePoly(f, "x.wav", 8); }, 0xFF, 0xFF},
                    // Channels beyond the eight boxes are written too, though no box shows them.
                    ChannelCase{"TwelveChannels", [](const std::string& f) { WritePoly(f, "x.wav", 12, 16, 8); }, 0xFF,
                                0x0FFF},
                    ChannelCase{"UnreadableFormat",
                                [](const std::string& f) { std::ofstream(f + "/x.wav") << "not a wave file"; }, 0, 0},
                    ChannelCase{"ExtensionInMixedCase", [](const std::string& f) { WritePoly(f, "x.Wav", 2); }, 0, 0}),
    [](const testing::TestParamInfo<ChannelCase>& param) { return std::string(param.param.name); });

TEST_F(PolyPageTest, AChannelBoxWritesTheSelectedRowsMaskWhichSurvivesRowChanges)
{
    AddFiles({"take4.wav", "take6.wav"});
    ui::test::ClickListRow(page.m_listSource, 0);

    // Index 1 is the second channel, so the mask of the first row goes from 0xF to 0xF without bit
    // 0x2, which is 0xD. Moving to the other row and back must show 0xD again, while the other row
    // stays at 0x3F.
    ui::test::Click(page.m_checkCh[1]);
    ui::test::ClickListRow(page.m_listSource, 1);
    EXPECT_EQ(CheckedBoxes(page), 0x3Fu);
    ui::test::ClickListRow(page.m_listSource, 0, true);  // a right click acts like a left one

    EXPECT_EQ(CheckedBoxes(page), 0xDu);
    EXPECT_EQ(EnabledBoxes(page), 0xFu);
    EXPECT_EQ(SelectedMaskOf(0), 0xDu);
    EXPECT_EQ(SelectedMaskOf(1), 0x3Fu);
    ui::test::Click(page.m_checkCh[1]);
    EXPECT_EQ(SelectedMaskOf(0), 0xFu);
}

// A box click changes its own bit only: the channels past 8 of a wide file, which no box
// shows, keep their bits, and a second click gives the bit back.
struct BoxClickCase {
    const char* name;
    uint16_t channels;
    int box;  // 0-based: CH1 is 0
    // The whole expected mask after one click on a box that was checked, including the bits above
    // the eight boxes.
    uint16_t afterClick;
};

void PrintTo(const BoxClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageBoxClickTest : public PolyPageTest, public testing::WithParamInterface<BoxClickCase> {};

TEST_P(PolyPageBoxClickTest, ChangesOnlyItsOwnBitOfTheMask)
{
    const BoxClickCase& c = GetParam();
    const std::string own = temp.MakeFolder("own");
    WritePoly(own, "wide.wav", c.channels, 16, 8);
    page.ShowFolder(own.c_str());
    Click(IDC_BUTTON_ALL);
    ui::test::ClickListRow(page.m_listSource, 0);
    // Read from the page before the first click, so the second click is compared with what the row
    // really started with.
    const uint16_t all = SelectedMaskOf(0);

    ui::test::Click(page.m_checkCh[c.box]);
    EXPECT_EQ(SelectedMaskOf(0), c.afterClick);
    ui::test::Click(page.m_checkCh[c.box]);
    EXPECT_EQ(SelectedMaskOf(0), all);
}

// Each value is the full mask less one bit. Fourteen channels give 0x3FFF, and box 7 takes away
// 0x80, leaving 0x3F7F. Sixteen give 0xFFFF, and box 4 takes away 0x10, leaving 0xFFEF. Rebuilding
// the mask from the eight boxes alone would lose the upper bits in the first three cases.
INSTANTIATE_TEST_SUITE_P(Files, PolyPageBoxClickTest,
                         testing::Values(BoxClickCase{"FourteenChannelsCh8", 14, 7, 0x3F7F},
                                         BoxClickCase{"FourteenChannelsCh1", 14, 0, 0x3FFE},
                                         BoxClickCase{"SixteenChannelsCh5", 16, 4, 0xFFEF},
                                         BoxClickCase{"FourChannelsCh3", 4, 2, 0x000B}),
                         [](const testing::TestParamInfo<BoxClickCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(PolyPageTest, AClickOnEmptySpaceClearsAndDisablesTheBoxes)
{
    AddFiles({"take4.wav"});
    ui::test::ClickListRow(page.m_listSource, 0);
    ASSERT_EQ(CheckedBoxes(page), 0xFu);

    ui::test::ClickListEmpty(page.m_listSource);

    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(EnabledBoxes(page), 0);
    EXPECT_EQ(CheckedBoxes(page), 0);
    // Unchecking the boxes here only resets what is shown. If it were treated like clicks by the
    // user, the row would lose its channels.
    EXPECT_EQ(SelectedMaskOf(0), 0xFu);
}

// Keys on the Source File list of take2, take4, take6 (rows 0, 1, 2) after a click on a row
// (-1: no click at all), and the row whose channels the boxes then show (-1: none).
struct KeyCase {
    const char* name;
    int clickedRow;
    // A virtual key code, or for a digit its character, since the two have the same value on
    // Windows.
    WORD key;
    int shownRow;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageKeyTest : public PolyPageTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(PolyPageKeyTest, BoxesShowTheRowThatTheKeySelects)
{
    const KeyCase& c = GetParam();
    AddFiles({"take2.wav", "take4.wav", "take6.wav"});
    if (c.clickedRow >= 0) ui::test::ClickListRow(page.m_listSource, c.clickedRow);

    ui::test::PressKey(page.m_listSource, c.key);

    // Indexed by source row: two, four and six channels.
    const uint16_t masks[] = {0x3, 0xF, 0x3F};
    const uint16_t shown = c.shownRow >= 0 ? masks[c.shownRow] : 0;
    // The search begins before the first row and gives -1 when nothing is selected, so it can be
    // compared directly with shownRow. The list's own selection and the page's m_nSel are checked
    // separately because they could drift apart.
    EXPECT_EQ(page.m_listSource.GetNextItem(-1, LVNI_SELECTED), c.shownRow);
    EXPECT_EQ(page.m_nSel, c.shownRow);
    EXPECT_EQ(CheckedBoxes(page), shown);
    EXPECT_EQ(EnabledBoxes(page), shown);
    // A box click then writes into the row the boxes show.
    if (c.shownRow >= 0) {
        ui::test::Click(page.m_checkCh[0]);
        // Box 0 was checked, so the click clears the lowest bit: 0x3F becomes 0x3E for the last
        // row. A page still holding the previously clicked row would change the wrong record.
        EXPECT_EQ(SelectedMaskOf(c.shownRow), shown & ~1u);
    }
}

// At either end the selection stays put instead of wrapping around. With three rows, Page Down and
// Page Up reach the last and the first row. Typing '2' selects the row whose "No" column reads 2,
// which is index 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, PolyPageKeyTest,
    testing::Values(KeyCase{"DownOnTheMiddleRow", 1, VK_DOWN, 2}, KeyCase{"DownOnTheLastRow", 2, VK_DOWN, 2},
                    KeyCase{"UpOnTheMiddleRow", 1, VK_UP, 0}, KeyCase{"UpOnTheFirstRow", 0, VK_UP, 0},
                    KeyCase{"EndFromTheFirstRow", 0, VK_END, 2}, KeyCase{"HomeFromTheLastRow", 2, VK_HOME, 0},
                    KeyCase{"PageDownFromTheFirstRow", 0, VK_NEXT, 2}, KeyCase{"PageUpFromTheLastRow", 2, VK_PRIOR, 0},
                    KeyCase{"TypedRowNumber", 0, '2', 1}, KeyCase{"OtherKeyKeepsTheRow", 1, VK_RIGHT, 1}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(PolyPageTest, DownInAnEmptySourceListShowsNothing)
{
    page.m_listSource.SetFocus();
    ui::test::PressKey(page.m_listSource, VK_DOWN);
    EXPECT_EQ(page.m_nSel, -1);
    EXPECT_EQ(EnabledBoxes(page), 0);
}

TEST_F(PolyPageTest, UpBeforeAnyRowWasSelectedLeavesTheBoxesMatchingTheSelection)
{
    AddFiles({"take2.wav", "take4.wav"});

    // No row has been clicked, so m_nSel is still -1 when the key arrives and there is no row
    // above to move to.
    ui::test::PressKey(page.m_listSource, VK_UP);

    // The key itself names no row to show; the list then selects the first one, and the boxes
    // follow the selection as they do for every other key.
    const int selected = page.m_listSource.GetNextItem(-1, LVNI_SELECTED);
    // The test does not fix which row ends up selected, or whether one does. It asks that the
    // boxes and m_nSel agree with whatever the list reports.
    const uint16_t masks[] = {0x3, 0xF};
    EXPECT_EQ(EnabledBoxes(page), selected >= 0 ? masks[selected] : 0);
    EXPECT_EQ(page.m_nSel, selected);
}

// What the main window does on a tab change: hide the page, show a folder, show the page.
struct TabReturn {
    const char* name;
    // Brings the page to the selection that it should remember, by mouse or by keyboard.
    std::function<void(CPolyToMonoDlg&)> select;
    int rememberedRow;
};

void PrintTo(const TabReturn& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageTabReturnTest : public PolyPageTest, public testing::WithParamInterface<TabReturn> {};

TEST_P(PolyPageTabReturnTest, ShowingThePageAgainSelectsTheRememberedRowAndShowsItsChannels)
{
    AddFiles({"take2.wav", "take4.wav", "take6.wav"});
    GetParam().select(page);
    // The order matters: ShowFolder clears the boxes while the page is hidden, so the page has to
    // restore them when it is shown again.
    page.ShowWindow(SW_HIDE);
    page.ShowFolder(folder.c_str());
    // Confirms that the boxes are empty at this point, so the values checked at the end can only
    // come from showing the page.
    ASSERT_EQ(EnabledBoxes(page), 0);

    page.ShowWindow(SW_SHOW);

    const uint16_t masks[] = {0x3, 0xF, 0x3F};
    EXPECT_EQ(page.m_listSource.GetNextItem(-1, LVNI_SELECTED), GetParam().rememberedRow);
    EXPECT_EQ(CheckedBoxes(page), masks[GetParam().rememberedRow]);
    EXPECT_EQ(EnabledBoxes(page), masks[GetParam().rememberedRow]);
}

// The second case clicks row 0 and then moves to row 2 with End. The remembered row therefore has
// to follow the keyboard as well, and not just the last click.
INSTANTIATE_TEST_SUITE_P(
    Selections, PolyPageTabReturnTest,
    testing::Values(TabReturn{"Clicked", [](CPolyToMonoDlg& p) { ui::test::ClickListRow(p.m_listSource, 1); }, 1},
                    TabReturn{"MovedByEnd",
                              [](CPolyToMonoDlg& p) {
                                  ui::test::ClickListRow(p.m_listSource, 0);
                                  ui::test::PressKey(p.m_listSource, VK_END);
                              },
                              2}),
    [](const testing::TestParamInfo<TabReturn>& param) { return std::string(param.param.name); });

TEST_F(PolyPageTest, ShowingThePageWithoutARememberedRowSelectsNothing)
{
    // The row is added but not selected, so there is nothing to remember, and showing the page
    // must not fall back to the first row.
    AddFiles({"take2.wav"});
    page.ShowWindow(SW_HIDE);
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(page.m_listSource.GetSelectedCount(), 0u);
    EXPECT_EQ(EnabledBoxes(page), 0);
}

// Enter and Escape, on the page itself or in one of its lists.
struct KeyTarget {
    const char* name;
    WORD key;
    bool inFileList;
};

void PrintTo(const KeyTarget& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageDialogKeyTest : public PolyPageTest, public testing::WithParamInterface<KeyTarget> {};

// Enter and Escape usually close a dialog, which for a page inside a host window would leave an
// empty area. The page therefore has to swallow both keys, whether they reach it directly or
// through a list that has the focus.
TEST_P(PolyPageDialogKeyTest, EnterAndEscapeNeitherCloseNorHideThePageOrItsWindow)
{
    AddFiles({"take4.wav"});
    ui::test::ClickListRow(page.m_listSource, 0);
    if (GetParam().inFileList) {
        page.m_listFile.SetFocus();
        // Sent to whatever holds the focus, here the file list, so the key takes the route of real
        // typing instead of going straight to the page.
        ui::test::PressKeyInFocus(GetParam().key);
    } else {
        ui::test::PressKey(page, GetParam().key);
    }

    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_TRUE(host.IsWindowVisible());
    EXPECT_EQ(page.m_listSource.GetItemCount(), 1);
    // The four channels are still checked, so the key did not disturb the selected source row
    // either.
    EXPECT_EQ(CheckedBoxes(page), 0xFu);
}

INSTANTIATE_TEST_SUITE_P(Keys, PolyPageDialogKeyTest,
                         testing::Values(KeyTarget{"EnterOnThePage", VK_RETURN, false},
                                         KeyTarget{"EscapeOnThePage", VK_ESCAPE, false},
                                         KeyTarget{"EnterInTheFileList", VK_RETURN, true},
                                         KeyTarget{"EscapeInTheFileList", VK_ESCAPE, true}),
                         [](const testing::TestParamInfo<KeyTarget>& param) { return std::string(param.param.name); });

// A typed output folder and whether "Convert" starts the progress dialog with it.
struct OutputCase {
    const char* name;
    // A function and not a fixed string, because the temporary folder does not exist yet when the
    // list of cases is built.
    std::function<std::string(const std::string& temp)> path;
    bool accepted;
};

void PrintTo(const OutputCase& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageOutputTest : public PolyPageTest, public testing::WithParamInterface<OutputCase> {};

TEST_P(PolyPageOutputTest, ConvertChecksTheOutputFolderBeforeStartingTheProgressDialog)
{
    // No source rows, so an accepted folder gets nothing written into it.
    page.GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(true);
    const std::string path = GetParam().path(temp.Path());
    page.m_editOutFolder.SetWindowText(path.c_str());
    // Takes the refusal message, which would otherwise fail the test, and also shows that an
    // accepted folder brings up no message.
    ui::test::MessageBoxRecorder boxes;
    bool progressShown = false;
    // Tells "looked and found no dialog" from "has not looked yet"; progressShown is false in both
    // situations.
    bool looked = false;
    // Runs in the progress dialog's modal loop when it starts, else right after the click.
    ui::test::Post([&] {
        // The cast gives null both when no modal dialog is open and when a different one is, so
        // only the progress dialog counts.
        progressShown = dynamic_cast<CProgressDlg*>(ui::test::ActiveModalDialog()) != nullptr;
        looked = true;
    });

    Click(IDC_BUTTON_CONVERT);
    // With a refused folder no modal loop runs during the click, so the posted function may still
    // be waiting. The test lets it run before reading the two flags, which it captures by
    // reference.
    ASSERT_TRUE(ui::test::WaitFor([&] { return looked; }));

    EXPECT_EQ(progressShown, GetParam().accepted);
    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    if (GetParam().accepted) {
        EXPECT_TRUE(requests.empty());
        // Wrapped in a std::string so that the text is compared, and not the address of a
        // character buffer.
        EXPECT_EQ(std::string(page.m_szOutFolder), path);
    } else {
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].text, "Invalid output folder path.");
        EXPECT_EQ(requests[0].caption, "Trackmason");
        EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
    }
}

std::string TooLongFolder(const std::string& temp)
{
    // Each "/." adds two characters but stays in the same directory, so the result still names the
    // existing temporary folder and can be refused only for its length.
    std::string path = temp;
    while (path.size() <= 300) path += "/.";
    return path;
}

// "Missing" names a folder that is not created, while "OverThePathLimit" names one that exists, so
// the two refusals have different causes.
INSTANTIATE_TEST_SUITE_P(
    Folders, PolyPageOutputTest,
    testing::Values(OutputCase{"ExistingFolder", [](const std::string& root) { return root; }, true},
                    OutputCase{"ExistingFile",
                               [](const std::string& root) {
                                   std::ofstream(root + "/file") << "x";
                                   return root + "/file";
                               },
                               true},
                    OutputCase{"RootThroughTheVolumeTest", [](const std::string&) { return std::string("/"); }, true},
                    OutputCase{"Empty", [](const std::string&) { return std::string(); }, false},
                    OutputCase{"Missing", [](const std::string& root) { return root + "/missing"; }, false},
                    OutputCase{"OverThePathLimit", &TooLongFolder, false}),
    [](const testing::TestParamInfo<OutputCase>& param) { return std::string(param.param.name); });

TEST_F(PolyPageTest, SelectOpensTheBrowserOnTheTypedFolderAndKeepsItOpenOnANameThatIsNoFolder)
{
    const std::string start = temp.MakeFolder("out");
    // Lies inside the start folder, so the bare name "takes" typed in the browser has to be
    // resolved against the folder shown there.
    const std::string chosen = temp.MakeFolder("out/takes");
    page.m_editOutFolder.SetWindowText(start.c_str());
    ui::test::MessageBoxRecorder boxes;
    std::string shownFolder, title;
    UINT flags = 0;
    CWnd* owner = nullptr;
    CFolderBrowser* browserSeen = nullptr;
    std::vector<CFolderBrowser::Outcome> outcomes;
    // Runs while the browser is open, during the click on Select. It only collects values, and the
    // checks follow once the browser has closed. Both names are submitted in one session, which
    // shows that a wrong name does not end it.
    ui::test::ScopedFolderBrowser script([&](CFolderBrowser& browser) {
        shownFolder = browser.GetSelection();
        title = browser.GetInfo().title;
        flags = browser.GetInfo().flags;
        owner = browser.GetInfo().owner;
        browserSeen = &browser;
        outcomes.push_back(browser.Submit("no-such-folder"));
        outcomes.push_back(browser.Submit("takes"));
    });

    Click(IDC_BUTTON_SELECT);

    EXPECT_EQ(shownFolder, start);
    EXPECT_EQ(title, "Select Output Folder");
    // BIF_VALIDATE has an effect only together with BIF_EDITBOX: it makes the browser report a
    // typed name that is not valid instead of just closing.
    EXPECT_EQ(flags, BIF_EDITBOX | BIF_VALIDATE);
    EXPECT_EQ(owner, &page);
    EXPECT_EQ(outcomes, (std::vector<CFolderBrowser::Outcome>{CFolderBrowser::Outcome::StaysOpen,
                                                              CFolderBrowser::Outcome::Chosen}));
    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Invalidate folder.");
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::None);
    // The message belongs to the browser and not to the page, so it appears over the window the
    // user is typing in. The pointer is only compared here, as the browser has already closed.
    EXPECT_EQ(requests[0].owner, browserSeen);
    // The choice has to reach both the edit field, which the user sees, and m_szOutFolder, the
    // page's own copy.
    EXPECT_EQ(page.m_editOutFolder.GetWindowText(), chosen);
    EXPECT_EQ(std::string(page.m_szOutFolder), chosen);
}

TEST_F(PolyPageTest, SelectCancelledLeavesTheTypedFolderAsItWas)
{
    page.m_editOutFolder.SetWindowText("typed by hand");
    // A script that returns without submitting a name counts as cancelling the browser.
    ui::test::ScopedFolderBrowser script([](CFolderBrowser&) {});

    Click(IDC_BUTTON_SELECT);

    // The typed text is not an existing folder, yet it must survive unchanged: opening the browser
    // and cancelling it neither corrects nor clears the field.
    EXPECT_EQ(page.m_editOutFolder.GetWindowText(), "typed by hand");
}

}  // namespace
