// The Mono to Poly page on a temporary folder of mono sets, driven by control number, and what it shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "monotopoly/CheckLamp.h"
#include "monotopoly/MonoToPolyDlg.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageBox.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace monopage {

using Lamps = std::array<int, 8>;

// Lamp states with 1 for each channel number given.
inline Lamps Lit(std::initializer_list<int> channels)
{
    Lamps lamps{};
    for (int channel : channels) lamps[channel - 1] = 1;
    return lamps;
}

inline const testsupport::WaveFormat kMono16 = testsupport::WaveFormat::Pcm(1, 16, 48000);

// The samples of channel file n of a set: the pattern's channel n - 1, so every file differs.
std::vector<uint8_t> ChannelSamples(int channel, uint32_t frames);

// Writes <folder>/<stem>_<n>.wav for each channel n, 16-bit mono with frames frames each.
void WriteSet(const std::string& folder, const std::string& stem, std::initializer_list<int> channels,
              uint32_t frames = 64);

class MonoPageTest : public testing::Test {
public:
    // Candidates for the output folder check.
    struct Folders {
        std::string existing;
        std::string missing;
        std::string file;
        std::string longest;  // a folder whose path is exactly as long as a path may be
    };

protected:
    void SetUp() override;

    // A small file at name under the temp folder; returns its path.
    std::string MakeFile(const std::string& name);
    Folders OutputCandidates();

    CListCtrl& List() { return *static_cast<CListCtrl*>(page.GetDlgItem(IDC_LIST_TARGET)); }
    CEdit& OutputEdit() { return *static_cast<CEdit*>(page.GetDlgItem(IDC_EDIT_OUTFOLDER)); }
    CButton& Button(int id) { return *static_cast<CButton*>(page.GetDlgItem(id)); }
    CCheckLamp& Lamp(int index) { return *dynamic_cast<CCheckLamp*>(page.GetDlgItem(IDC_LAMP_CH1 + index)); }

    Lamps LampStates();
    std::string BoxText() { return page.GetDlgItem(IDC_STATIC_TARGET)->GetWindowText(); }
    bool ConvertEnabled() { return Button(IDC_BUTTON_CONVERT).IsWindowEnabled() != 0; }
    int SelectedRow() { return List().GetNextItem(-1, LVNI_SELECTED); }
    // The row that stands for stem (its bytes), -1 when none.
    int RowOf(const std::string& stem);
    // The stems the rows stand for, as bytes.
    std::vector<std::string> Rows();

    // Box, lamps, Convert and the list's selection all stand for row (of the set with lamps).
    testing::AssertionResult ShowsRow(int row, const Lamps& lamps);
    // Nothing selected, box empty, lamps off; Convert as given.
    testing::AssertionResult ShowsNothing(bool convertEnabled);

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
    CMonoToPolyDlg page;
};

// Names each case of a table after its name field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return test.param.name;
    }
};

// Failure output shows a case by its name rather than its bytes.
using testsupport::PrintTo;

// A message box as it was raised, with what its owner was while it still existed.
struct RaisedBox {
    MessageBoxRequest request;
    bool ownedByProgressDialog = false;
};

// Records every message box instead of showing it and answers from a queue (IDOK when empty).
class BoxRecorder {
public:
    explicit BoxRecorder(std::deque<int> answers = {});
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // Read once the boxes' threads are done (after the click that raised them returned).
    const std::vector<RaisedBox>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const;

private:
    MessageBoxHandler m_previous;
    std::deque<int> m_answers;
    std::vector<RaisedBox> m_boxes;
};

}  // namespace monopage
