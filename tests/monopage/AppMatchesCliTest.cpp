// The page's merge and trackmason-cli's merge of the same mono set write the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "tests/monopage/PageFixture.h"
#include "tests/support/BextBody.h"
#include "tests/support/OutputTrees.h"

namespace {

using monopage::BoxRecorder;
using monopage::CaseName;
using monopage::MonoPageTest;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// radio picks the layout on the page and layout picks it on the command line, so both must mean
// the same one or the outputs are not comparable. channels lists the files to write and may have
// gaps.
struct MergeCase {
    const char* name;
    int radio;
    const char* layout;
    std::vector<int> channels;
    WaveFormat format;
};

using monopage::PrintTo;

// Each channel file carries a bext of our size, so no file depends on the time it was written.
void WriteChannelFile(const std::string& folder, int channel, const WaveFormat& format)
{
    WaveBuilder wave;
    // sTAKE holds the channel number, so the descriptions differ from file to file within a set.
    wave.Chunk("bext", testsupport::BextBody("sSCENE=9\r\nsTAKE=" + std::to_string(channel) + "\r\n", 0))
        .Fmt(format)
        .DataFrames(2503);
    ASSERT_TRUE(wave.WriteTo(folder + "/take_" + std::to_string(channel) + ".wav"));
}

class AppMatchesCliMergeTest : public MonoPageTest, public testing::WithParamInterface<MergeCase> {};

// Both merges read the same files in src but write to separate folders, out and cliOut, which are
// compared as whole trees at the end.
TEST_P(AppMatchesCliMergeTest, ThePagesConvertAndTheCommandLineWriteTheSameFile)
{
    const MergeCase& c = GetParam();
    for (int channel : c.channels) WriteChannelFile(src, channel, c.format);
    const std::string cliOut = temp.MakeFolder("cli");
    // Must exist before Convert is clicked, so that a box raised by the page's merge is recorded
    // and shown in the failure text.
    BoxRecorder boxes;

    page.ShowFolder(src.c_str());
    // The page merges the selected set, so the row is clicked before Convert; the command line
    // gets the same set as src and "take".
    ui::test::ClickListRow(List(), RowOf("take"));
    ui::test::Click(Button(c.radio));
    ui::test::TypeText(OutputEdit(), out.c_str());
    ui::test::Click(Button(IDC_BUTTON_CONVERT));
    const int status = testsupport::RunProgram(TM_CLI_PATH, {"merge", "--quiet", "--layout", c.layout, "--out", cliOut,
                                                             src, "take"});

    EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Texts());
    ASSERT_EQ(status, 0);
    const auto app = testsupport::TreeBytes(out);
    const auto cli = testsupport::TreeBytes(cliOut);
    // Exactly one file per tree: a stray extra output fails here, before the contents are
    // compared.
    ASSERT_EQ(app.size(), 1u);
    ASSERT_EQ(cli.size(), 1u);
    ASSERT_TRUE(app.count("take.wav"));
    // Compared inside EXPECT_TRUE so that a mismatch does not print the files' contents.
    EXPECT_TRUE(app.at("take.wav") == cli.at("take.wav"));
}

// The cases vary layout, sample size and rate together. VdBwf2Gaps writes only take_1, take_3 and
// take_6, so both merges must treat the absent channels alike.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AppMatchesCliMergeTest,
    testing::Values(MergeCase{"VdBwf1", IDC_RADIO_VDBWF1, "1", {1, 2, 3, 4, 5, 6, 7, 8}, WaveFormat::Pcm(1, 24, 48000)},
                    MergeCase{"VdBwf2Gaps", IDC_RADIO_VDBWF2, "2", {1, 3, 6}, WaveFormat::Pcm(1, 16, 44100)},
                    MergeCase{"VdBwf3", IDC_RADIO_VDBWF3, "3", {1, 2}, WaveFormat::Pcm(1, 32, 96000)}),
    CaseName());

}  // namespace
