// A recording whose disk refuses a stretch: what info and the pages read of it is the failure
// (the offset and the system's reason), never the bytes that were read up to it as content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/JobTexts.h"
#include "job/RecordingInfo.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnreadableStretch.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

struct InfoStretch {
    const char* name;
    const char* chunk;  // the stretch begins at this chunk's ID
};

class RecordingInfoReadError : public testing::TestWithParam<InfoStretch> {};

TEST_P(RecordingInfoReadError, GivesTheFailureAndNoContent)
{
    testsupport::TempFolder temp;
    const std::string path = temp.File("take.wav");
    const std::string ixml = "<BWFXML><SCENE>12A</SCENE><TAKE>3</TAKE></BWFXML>";
    const WaveBuilder wave = WaveBuilder()
                                 .Fmt(WaveFormat::Pcm(2, 24, 48000))
                                 .Chunk("abcd", std::vector<uint8_t>(20000, 1))
                                 .Chunk("iXML", std::vector<uint8_t>(ixml.begin(), ixml.end()))
                                 .DataFrames(1000);
    ASSERT_TRUE(wave.WriteTo(path));
    const int64_t at = wave.PositionOf(GetParam().chunk);

    testsupport::UnreadableStretch bad(path, at, at + 4096);
    RecordingInfo info;
    EXPECT_EQ(ReadRecordingInfo(path.c_str(), &info), 0);
    EXPECT_EQ(info.problem, ReadFailureReason(at, EIO));
    EXPECT_EQ(info.scene, "");
    EXPECT_EQ(info.channels, 0);
    EXPECT_TRUE(info.chunks.empty());
}

INSTANTIATE_TEST_SUITE_P(Stretches, RecordingInfoReadError,
                         testing::Values(InfoStretch{"AtAWalkHeader", "abcd"}, InfoStretch{"AtTheDataHeader", "data"}),
                         [](const testing::TestParamInfo<InfoStretch>& test) { return std::string(test.param.name); });

}  // namespace
