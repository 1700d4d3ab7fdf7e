// Each mono file's iXML file set names the file itself: its own FILE_UID, its place and the set's count.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/RealRecordings.h"
#include "tests/support/SndfileReader.h"

namespace {

using splittest::ChunksOf;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::ElementValue;
using testsupport::IxmlChunksOf;
using testsupport::PrintTo;

// One recording and what splitting it must give. The name becomes the test's suffix, so it may
// hold only letters, digits and underscores.
struct RealSplitCase {
    const char* name;
    const char* file;  // under the real recordings
    // Its length is also the expected TOTAL_FILES and the number of mono files the test reads.
    std::vector<std::string> indexes;  // FILE_SET_INDEX of mono file 1, 2, ...
    // When false, CURRENT_FILENAME must read back as empty from the mono files: the split does not
    // add the element.
    bool namesItself;  // the source has HISTORY/CURRENT_FILENAME
};

class SplitRealFileSet : public testing::TestWithParam<RealSplitCase> {};

// Splits a copy of the recording, compares each mono file's iXML with the source's, and then
// splits again to see that the result repeats.
TEST_P(SplitRealFileSet, EveryMonoFileHasItsOwnUidAndPlaceInTheTakesFamily)
{
    const RealSplitCase& c = GetParam();
    if (!testsupport::HaveRealRecording(c.file)) {
        GTEST_SKIP() << "no real recording at " << testsupport::RealRecording(c.file);
    }
    SplitHarness h;
    const std::string copy = h.temp.MakeFolder("src") + "/take.WAV";
    ASSERT_TRUE(testsupport::CopyRealRecording(c.file, copy));
    // The mask asks for 16 channels while the listed recordings expect two files. TOTAL_FILES must
    // therefore count the files made, not the bits set.
    ASSERT_EQ(h.Split(copy, 0xFFFF).result, JobResult::Completed);
    const std::vector<uint8_t> source = testsupport::ReadFileBytes(copy);
    // at(0) throws if the file has no iXML chunk, which ends the test as a failure.
    const std::string sourceIxml = IxmlChunksOf(source).at(0);
    const std::string sourceUid = ElementValue(sourceIxml, "FILE_UID");
    // Starts with the source's UID, so the insert below fails both for a mono file that kept it
    // and for two mono files that share one.
    std::set<std::string> uids = {sourceUid};
    std::vector<std::vector<uint8_t>> first;
    for (std::size_t k = 0; k < c.indexes.size(); ++k) {
        const int channel = static_cast<int>(k) + 1;
        SCOPED_TRACE("channel " + std::to_string(channel));
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        // Kept whole for the byte comparison with the second run.
        first.push_back(mono);
        const std::string ixml = IxmlChunksOf(mono).at(0);
        const std::string uid = ElementValue(ixml, "FILE_UID");
        // The new UID has the old one's length, so this edit alone does not change the size of the
        // chunk.
        EXPECT_EQ(uid.size(), sourceUid.size());
        EXPECT_TRUE(uids.insert(uid).second) << uid << " is not the file's own";
        EXPECT_EQ(ElementValue(ixml, "TOTAL_FILES"), std::to_string(c.indexes.size()));
        EXPECT_EQ(ElementValue(ixml, "FILE_SET_INDEX"), c.indexes[k]);
        EXPECT_EQ(ElementValue(ixml, "FAMILY_UID"), ElementValue(sourceIxml, "FAMILY_UID"));
        EXPECT_EQ(ElementValue(ixml, "CURRENT_FILENAME"),
                  c.namesItself ? "take_" + std::to_string(channel) + ".wav" : "");
        // A shorter text keeps the chunk's size: the samples stay where the source has them.
        const auto data = FindEntry(ChunksOf(mono), "data");
        const auto sourceData = FindEntry(ChunksOf(source), "data");
        ASSERT_TRUE(data.has_value() && sourceData.has_value());
        // The position is compared only where the source's samples start past byte 32768; a
        // shorter header is free to move them.
        if (sourceData->position + 8 > 32768) {
            EXPECT_EQ(data->position, sourceData->position);
        }
        testsupport::SndfileAudio audio;
        std::string error;
        // An independent library has to accept the file, so a header that merely satisfies the
        // test's own chunk reader is not enough.
        EXPECT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", channel), &audio, &error)) << error;
    }
    // The same run again gives the same bytes.
    ASSERT_EQ(h.Split(copy, 0xFFFF).result, JobResult::Completed);
    // Equal bytes mean that the new UIDs cannot come from the clock or a random source; they have
    // to follow from the input.
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(h.Mono("take", static_cast<int>(k) + 1), first[k]) << "channel " << k + 1;
    }
}

// The last argument names each case after its recorder, so a failure shows a name instead of a
// number.
INSTANTIATE_TEST_SUITE_P(
    Recorders, SplitRealFileSet,
    testing::Values(
        RealSplitCase{"ZoomF8", "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_TrL_R.WAV", {"A", "B"}, false},
        RealSplitCase{"SoundDevices", "wavinfo/sounddevices/A101_3.WAV", {"A", "B"}, true}),
    [](const testing::TestParamInfo<RealSplitCase>& test) { return std::string(test.param.name); });

// A source without a family: the mono files get one, named by the source's FILE_UID.
TEST(SplitFileSet, AFamilyIsAddedWithTheSourcesUidWhereThereIsNone)
{
    // The set has a count and an index but no FAMILY_UID, and its index is written with two
    // digits.
    const std::string ixml =
        "<BWFXML>\r\n\t<FILE_UID>AB12cd</FILE_UID>\r\n\t<FILE_SET>\r\n\t\t<TOTAL_FILES>1</TOTAL_FILES>\r\n"
        "\t\t<FILE_SET_INDEX>01</FILE_SET_INDEX>\r\n\t</FILE_SET>\r\n</BWFXML>\r\n";
    testsupport::WaveBuilder wave;
    wave.Chunk("iXML", testsupport::BytesOf(ixml)).Fmt(testsupport::WaveFormat::Pcm(3, 16, 48000)).DataFrames(10);
    SplitHarness h;
    // 0x5 selects channels 1 and 3, so two files are made and channel 2 is passed over.
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x5).result, JobResult::Completed);
    // The index follows the channel, not the order of the files: the second file made is "03", in
    // the source's two-digit form, while TOTAL_FILES is 2.
    for (const auto& [channel, index] : std::vector<std::pair<int, std::string>>{{1, "01"}, {3, "03"}}) {
        const std::string mono = IxmlChunksOf(h.Mono("take", channel)).at(0);
        // Searches for the whole run of text, so the new element must also stand first in the set,
        // with the line ends and tabs of its neighbours.
        EXPECT_NE(mono.find(
                      "\t<FILE_SET>\r\n\t\t<FAMILY_UID>AB12cd</FAMILY_UID>\r\n\t\t<TOTAL_FILES>2</TOTAL_FILES>\r\n"
                      "\t\t<FILE_SET_INDEX>" +
                      index + "</FILE_SET_INDEX>"),
                  std::string::npos)
            << mono;
        // The family takes over the source's UID, so the file itself needs another: again six
        // characters, drawn from plain letters and digits.
        const std::string uid = ElementValue(mono, "FILE_UID");
        ASSERT_EQ(uid.size(), 6u);
        EXPECT_NE(uid, "AB12cd");
        EXPECT_EQ(uid.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// A header past the pad's room whose iXML grows in the edit (an INTERLEAVE_INDEX added): the
// filler behind it gives up those bytes, so the first sample stays where the source has it.
TEST(SplitFileSet, AGrownIxmlTakesItsBytesFromTheFillerBehindIt)
{
    // The track has a CHANNEL_INDEX but no INTERLEAVE_INDEX, so the edit has to add an element and
    // the text gets longer.
    const std::string ixml = "<BWFXML><TRACK_LIST><TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX><NAME>BOOM</NAME></TRACK>"
                             "</TRACK_LIST></BWFXML>";
    testsupport::WaveBuilder wave;
    // The filler lies between the iXML and the samples and is large enough to put the first sample
    // past byte 40000.
    wave.Chunk("iXML", testsupport::BytesOf(ixml))
        .Chunk("JUNK", std::vector<uint8_t>(40000, 0))
        .Fmt(testsupport::WaveFormat::Pcm(2, 24, 48000))
        .DataFrames(100);
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x1).result, JobResult::Completed);
    const std::vector<uint8_t> mono = h.Mono("take", 1);
    const auto chunks = ChunksOf(mono);
    const auto data = FindEntry(chunks, "data");
    const auto junk = FindEntry(chunks, "JUNK");
    ASSERT_TRUE(data.has_value() && junk.has_value());
    // The longer iXML would push the samples back by its growth unless the JUNK chunk shrank to
    // match.
    EXPECT_EQ(data->position, static_cast<std::size_t>(wave.PositionOf("data")));
    EXPECT_LT(junk->size, 40000u);
    // Confirms that the text really grew; without the added element the position check would prove
    // nothing.
    EXPECT_EQ(ElementValue(IxmlChunksOf(mono).at(0), "INTERLEAVE_INDEX"), "1");
    testsupport::SndfileAudio audio;
    std::string error;
    // Shrinking one chunk and growing another changes two sizes in the header, and libsndfile has
    // to be able to follow them to the samples.
    EXPECT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", 1), &audio, &error)) << error;
}

}  // namespace
