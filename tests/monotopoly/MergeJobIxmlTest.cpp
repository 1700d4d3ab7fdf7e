// The merged file's iXML track list gathers the channel files' own tracks at their places.
#include <gtest/gtest.h>

#include "polytomono/SplitJob.h"
#include "tests/monotopoly/MergeJobFixture.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/XmlCheck.h"

namespace mergetest {
namespace {

using mergetest::PrintTo;
using testsupport::IxmlChunksOf;
using testsupport::ProbedTrackList;
using testsupport::ProbeTrackList;
using testsupport::RecorderIxml;

// The helpers come in two kinds. WriteTrackFile builds channel files by hand, while SplitTake lets
// the split job make them from one poly file, so a test can run split and merge as a round trip.
// MergedList reads back whatever the merge wrote last.
class MergeIxml : public MergeJobTest {
public:
    // A mono channel file whose iXML names its one track, as a recorder writes it.
    void WriteTrackFile(int number, const std::string& ixml) const
    {
        WaveBuilder wave;
        wave.Chunk("bext", std::vector<uint8_t>(858, 0));
        // An empty string leaves the chunk out altogether instead of writing one of size zero;
        // that is how the tests make a channel file without iXML.
        if (!ixml.empty()) {
            wave.Chunk("iXML", BytesOf(ixml));
        }
        wave.Fmt(kMono16).Data(MonoSamples(kMono16, 300, static_cast<uint16_t>(number - 1)));
        WriteChannel(number, wave);
    }

    ProbedTrackList MergedList() const
    {
        // The chunk is probed only when there is exactly one. A missing or doubled iXML chunk
        // gives a default list, whose lack of tracks then fails the size checks of the calling
        // tests.
        const std::vector<std::string> ixml = IxmlChunksOf(Output());
        return ixml.size() == 1 ? ProbeTrackList(ixml[0]) : ProbedTrackList();
    }

    // Splits poly, written as take.wav under folder, with the channels of mask; *monoFolder is
    // the folder of its mono files.
    static void SplitTake(const WaveBuilder& poly, uint16_t mask, testsupport::TempFolder* folder,
                          std::string* monoFolder)
    {
        // A failed ASSERT leaves only this function, with *monoFolder still unset. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, so that they stop before merging
        // from an empty path.
        ASSERT_TRUE(poly.WriteTo(folder->File("take.wav")));
        RecordingStatus line;
        RecordingProgress progress;
        CancelFlag cancel{0};
        SplitRequest split;
        split.outFolder = folder->MakeFolder("out");
        split.rows.push_back({"take.wav", folder->File("take.wav"), mask});
        // Questions are answered with Ok, but a report fails the test: the split has to finish
        // without complaint before its mono files may serve as merge input.
        ASSERT_EQ(RunSplitJob(
                      split, &line, &line, &progress, &cancel, [](const std::string&) { return Answer::Ok; },
                      [](const std::string& text) { ADD_FAILURE() << text; })
                      .result,
                  JobResult::Completed);
        *monoFolder = split.outFolder + "/take";
    }
};

TEST_F(MergeIxml, SplitThenMergeGivesBackTheSourcesIxml)
{
    // Each entry is channel index, interleave index, name. The channel indexes 3 to 6 differ from
    // the places 1 to 4, so a merge that took one for the other would not give back the same text.
    const std::string ixml = RecorderIxml(
        {{"3", "1", "BOOM"}, {"4", "2", "LAV 1"}, {"5", "3", "LAV 2"}, {"6", "4", "MIX L"}});
    WaveBuilder poly;
    poly.Chunk("bext", std::vector<uint8_t>(858, 0))
        .Chunk("iXML", BytesOf(ixml))
        .Fmt(WaveFormat::Pcm(4, 24, 48000))
        .DataFrames(700);
    testsupport::TempFolder splitFolder;
    std::string monoFolder;
    ASSERT_NO_FATAL_FAILURE(SplitTake(poly, 0xF, &splitFolder, &monoFolder));

    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        // The request is filled in by hand because Run() always reads from src, and these channel
        // files lie in the split's folder. Each pass writes the same output path, so Output() must
        // be read before the next layout runs.
        MergeRequest request;
        request.hasStem = true;
        request.stem = "take";
        request.srcFolder = monoFolder;
        request.outFolder = out;
        request.present = Channels({1, 2, 3, 4});
        request.layout = layout;
        ASSERT_EQ(RunRequest(request).outcome.result, JobResult::Completed);
        const std::vector<std::string> merged = IxmlChunksOf(Output());
        if (layout == 1) {
            ASSERT_EQ(merged.size(), 1u);
            // Each mono file holds one track, so equality with the whole source text means that
            // the four were put back in order and the text around them survived. Padding is taken
            // off first because the merge may have added some to make the size even.
            EXPECT_EQ(testsupport::WithoutPadding(merged[0]), ixml);
            EXPECT_EQ(merged[0].size() % 2, 0u) << "an even chunk, padded inside";
            // The head was planned with the gathered iXML: the pad still ends at 32768.
            const WrittenChunk data = ChunkNamed(WalkWritten(Output()), "data");
            EXPECT_EQ(data.position + 8, 32768u);
        } else {
            EXPECT_TRUE(merged.empty()) << "layouts 2 and 3 carry no iXML";
        }
    }
}

// Channel 3 is absent. File 2 calls its track interleave index 1 and file 4 gives none, yet they
// must come out as 2 and 4, the channels they fill in the merged file. The channel indexes 1, 2
// and 4 stay as the files had them, and the count is 3 tracks, not 4 channels.
TEST_F(MergeIxml, ASetWithAGapGivesTracksAtTheirChannelsPlaces)
{
    WriteTrackFile(1, RecorderIxml({{"1", "1", "BOOM"}}));
    WriteTrackFile(2, RecorderIxml({{"2", "1", "LAV 1"}}));
    WriteTrackFile(4, RecorderIxml({{"4", "", "LAV 3"}}));
    ASSERT_EQ(Run(Channels({1, 2, 4})).outcome.result, JobResult::Completed);
    const ProbedTrackList list = MergedList();
    ASSERT_TRUE(list.found);
    std::string xmlError;
    EXPECT_TRUE(testsupport::IsWellFormedXml(IxmlChunksOf(Output()).at(0), &xmlError)) << xmlError;
    EXPECT_EQ(list.trackCount, "3");
    ASSERT_EQ(list.tracks.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {{"1", "1", "BOOM"},
                                                            {"2", "2", "LAV 1"},
                                                            {"4", "4", "LAV 3"}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(list.tracks[k].channelIndex, expected[k][0]);
        EXPECT_EQ(list.tracks[k].interleaveIndex, expected[k][1]);
        EXPECT_EQ(list.tracks[k].name, expected[k][2]);
    }
    // The merged iXML is the lead's but for its track list.
    const ProbedTrackList lead = ProbeTrackList(RecorderIxml({{"1", "1", "BOOM"}}));
    EXPECT_EQ(list.before, lead.before);
    EXPECT_EQ(list.after, lead.after);
}

TEST_F(MergeIxml, ChannelFilesWithoutATrackGiveNone)
{
    WriteTrackFile(1, RecorderIxml({{"1", "1", "BOOM"}}));
    WriteTrackFile(2, "");
    // This iXML breaks off inside a NAME. It must count as having no track, like the missing chunk
    // of file 2, and must not stop the job; file 4's track still gets place 4, not 2.
    WriteTrackFile(3, "<BWFXML><TRACK_LIST><TRACK><NAME>cut");
    WriteTrackFile(4, RecorderIxml({{"7", "1", "MIX"}}));
    ASSERT_EQ(Run(Channels({1, 2, 3, 4})).outcome.result, JobResult::Completed);
    const ProbedTrackList list = MergedList();
    EXPECT_EQ(list.trackCount, "2");
    ASSERT_EQ(list.tracks.size(), 2u);
    EXPECT_EQ(list.tracks[0].name, "BOOM");
    EXPECT_EQ(list.tracks[1].name, "MIX");
    EXPECT_EQ(list.tracks[1].interleaveIndex, "4");
    EXPECT_EQ(list.tracks[1].channelIndex, "7");
}

TEST_F(MergeIxml, NoTrackAnywhereCopiesTheLeadsIxml)
{
    // This text is 37 bytes long. It is compared without removing padding, so the copy must keep
    // its odd size, unlike a rebuilt iXML, which is padded to an even one.
    const std::string leadIxml = "<BWFXML>\n\t<SCENE>9</SCENE>\n</BWFXML>\n";
    WriteTrackFile(1, leadIxml);
    WriteTrackFile(2, "");
    ASSERT_EQ(Run(Channels({1, 2})).outcome.result, JobResult::Completed);
    const std::vector<std::string> merged = IxmlChunksOf(Output());
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0], leadIxml);
}

TEST_F(MergeIxml, ALeadWithoutATrackListGetsOne)
{
    WriteTrackFile(1, "<BWFXML>\n\t<SCENE>9</SCENE>\n</BWFXML>\n");
    WriteTrackFile(2, RecorderIxml({{"2", "1", "LAV"}}));
    ASSERT_EQ(Run(Channels({1, 2})).outcome.result, JobResult::Completed);
    const std::vector<std::string> merged = IxmlChunksOf(Output());
    ASSERT_EQ(merged.size(), 1u);
    // The first 26 characters are the lead's text up to the end of SCENE. Together with the check
    // of what follows the tracks, this places the new list as the last element inside BWFXML.
    EXPECT_EQ(merged[0].substr(0, 26), "<BWFXML>\n\t<SCENE>9</SCENE>");
    const ProbedTrackList list = ProbeTrackList(merged[0]);
    EXPECT_EQ(list.trackCount, "1");
    ASSERT_EQ(list.tracks.size(), 1u);
    EXPECT_EQ(list.tracks[0].interleaveIndex, "2");
    EXPECT_EQ(list.after, "</TRACK_LIST>\n</BWFXML>\n");
}

// Track lists with and without INTERLEAVE_INDEX: a track's place is its INTERLEAVE_INDEX where
// it has one, else its position among the tracks, for the split's pick and the merge alike.
struct PlaceCase {
    const char* name;
    std::vector<std::vector<std::string>> tracks;  // channel index, interleave index, name
    std::vector<std::string> names;  // of mono files 1, 2, 3
};

class MergeIxmlPlaces : public MergeIxml, public ::testing::WithParamInterface<PlaceCase> {};

// The same names are checked twice: first in each mono file, which must hold just its own track,
// then in the merged list. If both jobs did not find places by the same rule, a track would move
// to another channel on the way.
TEST_P(MergeIxmlPlaces, SplitPicksAndMergeGathersEachTrackAtItsPlace)
{
    const PlaceCase& c = GetParam();
    WaveBuilder poly;
    poly.Chunk("iXML", BytesOf(RecorderIxml(c.tracks))).Fmt(WaveFormat::Pcm(3, 16, 48000)).DataFrames(100);
    testsupport::TempFolder splitFolder;
    std::string monoFolder;
    ASSERT_NO_FATAL_FAILURE(SplitTake(poly, 0x7, &splitFolder, &monoFolder));
    for (std::size_t k = 0; k < c.names.size(); ++k) {
        const std::string mono = monoFolder + "/take_" + std::to_string(k + 1) + ".wav";
        const ProbedTrackList list = ProbeTrackList(IxmlChunksOf(testsupport::ReadFileBytes(mono)).at(0));
        ASSERT_EQ(list.tracks.size(), 1u) << "mono file " << k + 1;
        EXPECT_EQ(list.tracks[0].name, c.names[k]) << "mono file " << k + 1;
    }
    // No layout is set, so the request's default has to be one that carries iXML; otherwise
    // MergedList() comes back without tracks.
    MergeRequest request;
    request.hasStem = true;
    request.stem = "take";
    request.srcFolder = monoFolder;
    request.outFolder = out;
    request.present = Channels({1, 2, 3});
    ASSERT_EQ(RunRequest(request).outcome.result, JobResult::Completed);
    const ProbedTrackList merged = MergedList();
    ASSERT_EQ(merged.tracks.size(), c.names.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) {
        EXPECT_EQ(merged.tracks[k].name, c.names[k]);
        EXPECT_EQ(merged.tracks[k].interleaveIndex, std::to_string(k + 1));
    }
}

// In Mixed, A and B have no interleave index and take positions 1 and 2, while C's index puts it
// at 3; the channel indexes 9 and 4 play no part. In InterleaveOutOfOrder, list order would give
// B, C, A, but the indexes 2, 3, 1 give A, B, C.
INSTANTIATE_TEST_SUITE_P(
    Lists, MergeIxmlPlaces,
    ::testing::Values(
        // A recorder with tracks 1, 2 and 4 disarmed: channel indexes 3, 5, 6 on three channels.
        PlaceCase{"DisarmedTracks", {{"3", "", "C3"}, {"5", "", "C5"}, {"6", "", "C6"}}, {"C3", "C5", "C6"}},
        PlaceCase{"Mixed", {{"1", "", "A"}, {"9", "", "B"}, {"4", "3", "C"}}, {"A", "B", "C"}},
        PlaceCase{"InterleaveOutOfOrder", {{"1", "2", "B"}, {"2", "3", "C"}, {"3", "1", "A"}}, {"A", "B", "C"}}),
    CaseName());

}  // namespace
}  // namespace mergetest
