// The Poly to Mono page inside a host window, over a temp folder of generated poly files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "polytomono/PolyToMonoDlg.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace polypage {

// A PCM poly file of frames frames of the builder's pattern; returns its path.
std::string WritePoly(const std::string& folder, const std::string& name, uint16_t channels,
                      uint16_t bitsPerSample = 16, uint32_t frames = 64);

// The texts of one column of a list, row by row.
std::vector<std::string> ColumnTexts(const CListCtrl& list, int column);

// The eight channel boxes as masks: bit k for box k checked / enabled.
uint16_t CheckedBoxes(const CPolyToMonoDlg& page);
uint16_t EnabledBoxes(const CPolyToMonoDlg& page);

// The records from m_pHead along next; fails the test where a prev link, the tail or a row's
// item data disagrees with the walk.
std::vector<const ChannelSelection*> LinkedRecords(const CPolyToMonoDlg& page);

// The page as the main window has it: a child of a shown window, itself shown.
class PageTest : public testing::Test {
protected:
    PageTest();
    void SetUp() override;

    // Shows folder (a sub-folder of the temp folder) in the File List.
    void ShowSubfolder(const std::string& name);
    void Click(int controlId);
    void SelectFileRows(const std::vector<int>& rows);
    // The File List row that stands for name (its bytes); -1 when none.
    int FileRow(const std::string& name) const;
    // "Add" once per name, in this order, each with only its File List row selected.
    void AddFiles(const std::vector<std::string>& names);
    // The selectedMask of a Source File row's record.
    uint16_t SelectedMaskOf(int sourceRow) const;

    testsupport::TempFolder temp;
    CDialog host;
    CPolyToMonoDlg page;
};

}  // namespace polypage
