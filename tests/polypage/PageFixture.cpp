// The page fixture: generated poly files, list and box readers, the hosted page.
#include "tests/polypage/PageFixture.h"

#include "platform/ui/TestDriver.h"
#include "res/Resource.h"

namespace polypage {

// Hosts the page in a shown parent window and gives the tests their means to drive and read it.
// Poly files come from the wave builder's pattern, list columns are read as text, channel boxes as
// bit masks, and the page's linked records are walked and checked against its rows. SetUp creates
// the host before the page, which is its child. A test then shows a folder, selects File List rows
// and presses buttons by control id.
std::string WritePoly(const std::string& folder, const std::string& name, uint16_t channels, uint16_t bitsPerSample,
                      uint32_t frames)
{
    testsupport::WaveBuilder wave;
    wave.Fmt(testsupport::WaveFormat::Pcm(channels, bitsPerSample, 48000)).DataFrames(frames);
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(wave.WriteTo(path)) << path;
    return path;
}

std::vector<std::string> ColumnTexts(const CListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column));
    return texts;
}

uint16_t CheckedBoxes(const CPolyToMonoDlg& page)
{
    uint16_t mask = 0;
    for (int k = 0; k < CPolyToMonoDlg::kChannelBoxes; ++k) {
        // Boxes 0 and 2 checked give 1 + 4 = 5.
        if (page.m_checkCh[k].GetCheck() == BST_CHECKED) mask = static_cast<uint16_t>(mask | (1u << k));
    }
    return mask;
}

uint16_t EnabledBoxes(const CPolyToMonoDlg& page)
{
    uint16_t mask = 0;
    for (int k = 0; k < CPolyToMonoDlg::kChannelBoxes; ++k) {
        if (page.m_checkCh[k].IsWindowEnabled()) mask = static_cast<uint16_t>(mask | (1u << k));
    }
    return mask;
}

std::vector<const ChannelSelection*> LinkedRecords(const CPolyToMonoDlg& page)
{
    std::vector<const ChannelSelection*> records;
    // Trails the walk by one record. The first prev must be null, and after the loop it holds the
    // last record, or null for an empty list, which the tail has to match.
    const ChannelSelection* previous = nullptr;
    for (const ChannelSelection* record = page.m_pHead; record != nullptr; record = record->next) {
        EXPECT_EQ(record->prev, previous) << "record " << records.size();
        records.push_back(record);
        previous = record;
    }
    EXPECT_EQ(page.m_pTail, previous);
    const int rows = page.m_listSource.GetItemCount();
    EXPECT_EQ(static_cast<int>(records.size()), rows) << "one record per Source File row";
    // The count check above does not stop the function, so the loop is bounded by both sizes to
    // stay inside records when they differ.
    for (int row = 0; row < rows && row < static_cast<int>(records.size()); ++row) {
        // Each row carries the address of its record, so rows and chain must be in the same order.
        EXPECT_EQ(page.m_listSource.GetItemData(row), reinterpret_cast<DWORD_PTR>(records[row])) << "row " << row;
    }
    return records;
}

PageTest::PageTest() : host(IDD_TRACKMASON_DIALOG)
{
}

void PageTest::SetUp()
{
    ASSERT_TRUE(host.Create(IDD_TRACKMASON_DIALOG));
    host.ShowWindow(SW_SHOW);
    // The page takes the host as its parent, so the host must have been created by now. A failed
    // assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG, &host));
    page.ShowWindow(SW_SHOW);
}

void PageTest::ShowSubfolder(const std::string& name)
{
    page.ShowFolder(temp.File(name).c_str());
}

void PageTest::Click(int controlId)
{
    CWnd* control = page.GetDlgItem(controlId);
    // This ends only the helper; the calling test runs on with the failure noted.
    ASSERT_NE(control, nullptr) << controlId;
    ui::test::Click(*control);
}

void PageTest::SelectFileRows(const std::vector<int>& rows)
{
    // Row -1 means every row, so the old selection is cleared before the wanted rows are set.
    page.m_listFile.SetItemState(-1, 0, LVIS_SELECTED);
    for (int row : rows) page.m_listFile.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

int PageTest::FileRow(const std::string& name) const
{
    for (int row = 0; row < page.m_listFile.GetItemCount(); ++row) {
        // Compares the name's bytes, not the shown text, so a name that is not valid UTF-8 is
        // found as well.
        if (page.m_listFile.GetItemBytes(row) == name) return row;
    }
    return -1;
}

void PageTest::AddFiles(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const int row = FileRow(name);
        // A missing name ends the whole call, so the names after it are not added either.
        ASSERT_GE(row, 0) << name << " is not in the File List";
        SelectFileRows({row});
        Click(IDC_BUTTON_ADD);
    }
}

uint16_t PageTest::SelectedMaskOf(int sourceRow) const
{
    const auto* record = reinterpret_cast<const ChannelSelection*>(page.m_listSource.GetItemData(sourceRow));
    // A row without a record gives 0xFFFF.
    return record != nullptr ? record->selectedMask : uint16_t{0xFFFF};
}

}  // namespace polypage
