// The page's split and trackmason-cli's split of the same sources write the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"
#include "platform/ui/TestDriver.h"
#include "res/Resource.h"
#include "tests/polypage/PageFixture.h"
#include "tests/support/BextBody.h"
#include "tests/support/OutputTrees.h"

namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Splits the same generated sources twice, once through the page's Convert button and once through
// the command-line program, and compares the two output trees file by file. Each SplitCase names
// its sources, WriteSource puts them into one shared folder, and both ways write into an output
// folder of their own. The trees are maps from path to bytes, so a missing, an extra and a
// differing file all fail the test.
struct SourceFile {
    std::string name;
    WaveFormat format;
    uint32_t frames;
    bool withChunks;  // a bext of our size, an iXML before the samples and a chunk of its own after them
};

// The name becomes the end of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct SplitCase {
    const char* name;
    std::vector<SourceFile> sources;
};

// GoogleTest prints the parameter through this function, by name instead of as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

void WriteSource(const std::string& folder, const SourceFile& source)
{
    WaveBuilder wave;
    if (source.withChunks) {
        // The order of the calls is the order in the file: these two stand before the format and
        // the samples, umid after them, so the split meets chunks on both sides of the data.
        wave.Chunk("bext", testsupport::BextBody("sSCENE=7\r\nsTAKE=2\r\n", 0))
            .Chunk("iXML", testsupport::BytesOf("<BWFXML><SCENE>7</SCENE></BWFXML>"));
    }
    wave.Fmt(source.format).DataFrames(source.frames);
    if (source.withChunks) wave.Chunk("umid", std::vector<uint8_t>(24, 0x5A));
    ASSERT_TRUE(wave.WriteTo(folder + "/" + source.name));
}

class AppMatchesCliSplitTest : public polypage::PageTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(AppMatchesCliSplitTest, ThePagesConvertAndTheCommandLineWriteTheSameFiles)
{
    const std::string sources = temp.MakeFolder("sources");
    const std::string appOut = temp.MakeFolder("app");
    const std::string cliOut = temp.MakeFolder("cli");
    std::vector<std::string> arguments{"split", "--quiet", "--out", cliOut};
    for (const SourceFile& source : GetParam().sources) {
        WriteSource(sources, source);
        arguments.push_back(sources + "/" + source.name);
    }
    // Has to stand before Convert, so that a box raised by the page is counted.
    ui::test::MessageBoxRecorder boxes;

    // The page gets the folder and takes all of it, while the command line got each path by
    // itself. The folder therefore must hold nothing but the sources.
    page.ShowFolder(sources.c_str());
    Click(IDC_BUTTON_ALL);
    ui::test::TypeText(page.m_editOutFolder, appOut.c_str());
    Click(IDC_BUTTON_CONVERT);
    const int status = testsupport::RunProgram(TM_CLI_PATH, arguments);

    EXPECT_TRUE(boxes.Requests().empty());
    ASSERT_EQ(status, 0);
    const auto app = testsupport::TreeBytes(appOut);
    const auto cli = testsupport::TreeBytes(cliOut);
    // Two empty trees would be equal, so at least one file is required.
    EXPECT_FALSE(app.empty());
    for (const auto& [path, bytes] : cli) {
        ASSERT_TRUE(app.count(path)) << path << " written by the command line only";
        EXPECT_TRUE(app.at(path) == bytes) << path << " differs";
    }
    // The loop has found each command-line file in the page's tree, so equal counts rule out files
    // that only the page wrote.
    EXPECT_EQ(app.size(), cli.size());
}

// The frame counts leave the last block open: 1999 frames of 24 bits are 5997 bytes per channel,
// short of 6144, so the fill after the samples is compared too.
INSTANTIATE_TEST_SUITE_P(
    Sources, AppMatchesCliSplitTest,
    testing::Values(SplitCase{"TwoPlainSources",
                              {{"scene1.wav", WaveFormat::Pcm(2, 16, 48000), 3000, false},
                               {"scene2.wav", WaveFormat::Pcm(4, 24, 48000), 1999, false}}},
                    SplitCase{"EightChannelsWithMetadata", {{"take.wav", WaveFormat::Pcm(8, 24, 96000), 5000, true}}},
                    SplitCase{"FloatSamples", {{"float.wav", WaveFormat::Float(3, 44100), 777, true}}}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

}  // namespace
