// From the page to the poly file: a set selected, a layout chosen, an output folder typed, "Convert";
// the file's chunk order and sample offset per layout, its channels read back with libsndfile, and
// the question before a second merge overwrites it.
#include <gtest/gtest.h>

#include "platform/ui/TestDriver.h"
#include "tests/monopage/PageFixture.h"
#include "tests/monotopoly/MergeJobFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace monopage {
namespace {

using monopage::PrintTo;

constexpr uint32_t kFrames = 1500;  // 3000 bytes a channel: the merged samples need zeros up to 2048 bytes

class MergeFromPageTest : public MonoPageTest {
protected:
    void SetUp() override
    {
        MonoPageTest::SetUp();
        WriteSet(src, "take", {1, 2, 4}, kFrames);
        WriteSet(src, "other", {1, 2, 3, 4, 5, 6, 7, 8}, 10);
        page.ShowFolder(src.c_str());
        ui::test::ClickListRow(List(), RowOf("take"));
        ui::test::TypeText(OutputEdit(), out.c_str());
    }

    std::string OutputPath() const { return out + "/take.wav"; }
    std::vector<uint8_t> Output() const { return testsupport::ReadFileBytes(OutputPath()); }
    std::size_t FirstSampleOffset() const
    {
        const mergetest::ChunkWalkResult walk = mergetest::WalkWritten(Output());
        return mergetest::ChunkNamed(walk, "data").position + 8;
    }
};

struct LayoutCase {
    const char* name;
    int radio;
    std::vector<std::string> chunks;
    std::size_t firstSample;
};

class LayoutFromPageTest : public MergeFromPageTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutFromPageTest, ConvertWritesTheSelectedSetInTheChosenLayout)
{
    const LayoutCase& c = GetParam();
    ui::test::Click(Button(c.radio));
    BoxRecorder boxes;

    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Texts());
    const std::vector<uint8_t> file = Output();
    const mergetest::ChunkWalkResult walk = mergetest::WalkWritten(file);
    EXPECT_EQ(mergetest::IdsOf(walk), c.chunks);
    EXPECT_TRUE(walk.endsAtFileEnd);
    EXPECT_EQ(FirstSampleOffset(), c.firstSample);

    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(OutputPath(), &audio, &error)) << error;
    // Channels up to the highest present one; 4 x 3000 sample bytes stored as 12288, so 36 frames of zeros.
    ASSERT_EQ(audio.channels, 4);
    ASSERT_EQ(audio.frames, 1536);
    const std::vector<uint8_t> tail(36 * 2, 0);
    for (int channel = 1; channel <= 4; ++channel) {
        std::vector<uint8_t> expected = channel == 3 ? std::vector<uint8_t>(kFrames * 2, 0)
                                                     : ChannelSamples(channel, kFrames);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(audio.channelBytes[channel - 1], expected) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutFromPageTest,
    testing::Values(
        LayoutCase{"VdBwf1", IDC_RADIO_VDBWF1, {"bext", "fmt ", "cue ", "plst", "LIST", "iXML", "pad ", "data"}, 32768},
        LayoutCase{"VdBwf2", IDC_RADIO_VDBWF2, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST"}, 32768},
        LayoutCase{"VdBwf3", IDC_RADIO_VDBWF3, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST"}, 4096}),
    CaseName());

TEST_F(MergeFromPageTest, AnOutputFolderTypedInAnotherCaseIsWrittenUnderItsRealName)
{
    const std::string real = temp.MakeFolder("Polys");
    OutputEdit().SetWindowText(temp.File("POLYS").c_str());
    BoxRecorder boxes;

    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(testsupport::ReadFileBytes(real + "/take.wav").size() > 0);
    EXPECT_TRUE(testsupport::ReadFileBytes(temp.File("POLYS") + "/take.wav").empty());
}

// The chunks that the lead keeps behind its samples and the merge leaves out are named to the
// user in a box, and the merged file is still written.
TEST_F(MergeFromPageTest, TheLeadsChunksLeftBehindItsSamplesAreNamedInABox)
{
    for (int channel = 1; channel <= 2; ++channel) {
        testsupport::WaveBuilder wave;
        wave.Fmt(kMono16).Data(ChannelSamples(channel, 64)).Chunk("FLLR", std::vector<uint8_t>(10, 'F'));
        wave.Chunk("regn", std::vector<uint8_t>(10, 'r'));
        ASSERT_TRUE(wave.WriteTo(src + "/lead_" + std::to_string(channel) + ".wav"));
    }
    page.ShowFolder(src.c_str());
    ui::test::ClickListRow(List(), RowOf("lead"));
    BoxRecorder boxes;

    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    ASSERT_EQ(boxes.Texts().size(), 1u) << testing::PrintToString(boxes.Texts());
    EXPECT_NE(boxes.Texts()[0].find("were not carried into the merged file: FLLR regn."), std::string::npos)
        << boxes.Texts()[0];
    EXPECT_FALSE(testsupport::ReadFileBytes(out + "/lead.wav").empty());
}

TEST_F(MergeFromPageTest, SecondConvertAsksBeforeOverwritingAndCancelKeepsTheFile)
{
    ui::test::Click(Button(IDC_BUTTON_CONVERT));
    const std::vector<uint8_t> first = Output();
    ASSERT_FALSE(first.empty());

    {
        BoxRecorder boxes({IDCANCEL});
        ui::test::Click(Button(IDC_BUTTON_CONVERT));

        ASSERT_EQ(boxes.Boxes().size(), 1u) << testing::PrintToString(boxes.Texts());
        const RaisedBox& question = boxes.Boxes()[0];
        EXPECT_EQ(question.request.text, OutputPath() + "\r\n\r\nOver write this file ?\r\n"
                                                        "(If you click \"OK\", this file will be deleted.)");
        EXPECT_EQ(question.request.buttons, MessageBoxButtons::OkCancel);
        EXPECT_EQ(question.request.icon, MessageBoxIcon::Exclamation);
        EXPECT_EQ(question.request.caption, "Trackmason");
        EXPECT_TRUE(question.request.raisedOffUiThread);
        EXPECT_TRUE(question.ownedByProgressDialog);
        EXPECT_EQ(Output(), first);
    }

    // OK replaces the file, here with the layout chosen since.
    ui::test::Click(Button(IDC_RADIO_VDBWF3));
    BoxRecorder boxes({IDOK});
    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(FirstSampleOffset(), 4096u);
}

}  // namespace
}  // namespace monopage
