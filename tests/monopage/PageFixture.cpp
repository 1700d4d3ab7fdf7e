// The page fixture: mono sets written with the wave builder, the page created and shown on them.
#include "tests/monopage/PageFixture.h"

#include <sstream>

#include "platform/ui/Notify.h"
#include "dialogs/ProgressDlg.h"
#include "tests/support/FileBytes.h"

namespace monopage {

// Appends one sample per frame, two bytes each in this 16-bit mono format, so 1500 frames give
// 3000 bytes. Channel numbers start at 1; a 0 would wrap to 65535 in the cast.
std::vector<uint8_t> ChannelSamples(int channel, uint32_t frames)
{
    std::vector<uint8_t> bytes;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const std::vector<uint8_t> sample = testsupport::PatternSample(kMono16, frame,
                                                                       static_cast<uint16_t>(channel - 1));
        bytes.insert(bytes.end(), sample.begin(), sample.end());
    }
    return bytes;
}

void WriteSet(const std::string& folder, const std::string& stem, std::initializer_list<int> channels, uint32_t frames)
{
    for (int channel : channels) {
        const std::string path = folder + "/" + stem + "_" + std::to_string(channel) + ".wav";
        // A failed ASSERT leaves only this function: the remaining channels go unwritten, yet the
        // calling test carries on with the failure recorded.
        ASSERT_TRUE(testsupport::WaveBuilder().Fmt(kMono16).Data(ChannelSamples(channel, frames)).WriteTo(path));
    }
}

void MonoPageTest::SetUp()
{
    // A failure here keeps the test body from running, but a derived SetUp that called this one
    // still continues with its own steps.
    ASSERT_TRUE(page.Create(CMonoToPolyDlg::IDD));
    page.ShowWindow(SW_SHOW);
}

std::string MonoPageTest::MakeFile(const std::string& name)
{
    const std::string path = temp.File(name);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(testsupport::WriteFileBytes(path, testsupport::BytesOf("not a folder")));
    return path;
}

MonoPageTest::Folders MonoPageTest::OutputCandidates()
{
    Folders folders{out, temp.File("missing"), MakeFile("notes.txt"), ""};
    // The 1 is for the slash between folder and name. With a limit of 100 and a temp path of 20,
    // the name would get 79 letters: 20 + 1 + 79 = 100.
    const std::size_t room = platform::kMaxPath - temp.Path().size() - 1;
    folders.longest = temp.MakeFolder(std::string(room, 'd'));
    EXPECT_EQ(folders.longest.size(), platform::kMaxPath);
    return folders;
}

Lamps MonoPageTest::LampStates()
{
    Lamps lamps{};
    // Any non-zero state becomes 1, so the array compares directly with one built by Lit.
    for (int k = 0; k < 8; ++k) lamps[k] = Lamp(k).GetState() != 0 ? 1 : 0;
    return lamps;
}

int MonoPageTest::RowOf(const std::string& stem)
{
    for (int row = 0; row < List().GetItemCount(); ++row) {
        // Compares the stem's bytes, not the displayed text, which differs for names that are not
        // UTF-8.
        if (List().GetItemBytes(row) == stem) return row;
    }
    return -1;
}

std::vector<std::string> MonoPageTest::Rows()
{
    std::vector<std::string> rows;
    for (int row = 0; row < List().GetItemCount(); ++row) rows.push_back(List().GetItemBytes(row));
    return rows;
}

namespace {

std::string Describe(const Lamps& lamps)
{
    std::ostringstream text;
    for (int lamp : lamps) text << lamp;
    return text.str();
}

}  // namespace

// Checks run in turn and the first mismatch is the one reported. The box is compared with the
// row's displayed text, not its bytes.
testing::AssertionResult MonoPageTest::ShowsRow(int row, const Lamps& lamps)
{
    const std::string stem = List().GetItemText(row, 0);
    if (SelectedRow() != row)
        return testing::AssertionFailure() << "row " << SelectedRow() << " is selected, not " << row;
    if (BoxText() != stem)
        return testing::AssertionFailure() << "the box shows \"" << BoxText() << "\", not \"" << stem << "\"";
    if (LampStates() != lamps) {
        return testing::AssertionFailure() << "lamps " << Describe(LampStates()) << " instead of " << Describe(lamps);
    }
    if (!ConvertEnabled()) return testing::AssertionFailure() << "Convert is disabled";
    return testing::AssertionSuccess();
}

testing::AssertionResult MonoPageTest::ShowsNothing(bool convertEnabled)
{
    if (SelectedRow() != -1) return testing::AssertionFailure() << "row " << SelectedRow() << " is selected";
    if (!BoxText().empty()) return testing::AssertionFailure() << "the box shows \"" << BoxText() << "\"";
    if (LampStates() != Lamps{}) return testing::AssertionFailure() << "lamps " << Describe(LampStates()) << " are lit";
    if (ConvertEnabled() != convertEnabled) {
        return testing::AssertionFailure() << "Convert is " << (ConvertEnabled() ? "enabled" : "disabled");
    }
    return testing::AssertionSuccess();
}

// The handler runs on the UI thread, so the owner can be looked at while it still exists.
BoxRecorder::BoxRecorder(std::deque<int> answers) : m_answers(std::move(answers))
{
    // The handler captures this, so the recorder must stay in place while installed. The previous
    // handler is kept for the destructor.
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        m_boxes.push_back({request, dynamic_cast<CProgressDlg*>(request.owner) != nullptr});
        // With answers {IDCANCEL}, the first box gets IDCANCEL and later ones IDOK.
        if (m_answers.empty()) return IDOK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

BoxRecorder::~BoxRecorder()
{
    // Nested recorders must end in reverse order, or an older handler would replace the one still
    // in use.
    SetMessageBoxHandler(std::move(m_previous));
}

std::vector<std::string> BoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const RaisedBox& box : m_boxes) texts.push_back(box.request.text);
    return texts;
}

}  // namespace monopage
