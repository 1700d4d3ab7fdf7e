// Real mono sets recorded by other tools: they merge, libsndfile reads the result, and their metadata travels.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/monotopoly/MergeJobFixture.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/SndfileReader.h"

namespace mergetest {
namespace {

using mergetest::PrintTo;

struct RealSetCase {
    const char* name;
    const char* folder;  // under the real recordings
    std::vector<const char*> files;  // channel 1, 2, ... in order
    const char* stem;  // the copies are named <stem>_<n>.WAV
    int layout;
    const char* codingHistory;  // of an 858-byte bext, rewritten for the merged file
    const char* setIndex;  // the merged file's FILE_SET_INDEX: 1 in the style of the lead's
    const char* notCarried;  // the lead's chunks behind its samples that the merge names; "" for none
};

class RealMonoSet : public MergeJobTest, public ::testing::WithParamInterface<RealSetCase> {};

TEST_P(RealMonoSet, MergesIntoAFileWhoseChannelsAreTheMonoFiles)
{
    const RealSetCase& c = GetParam();
    const std::string folder = std::string(TM_REAL_FIXTURES) + "/" + c.folder;
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no real recordings at " << folder;
    }
    std::vector<std::string> copies;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        copies.push_back(src + "/" + c.stem + "_" + std::to_string(k + 1) + ".WAV");
        ASSERT_TRUE(testsupport::CopyFileTo(folder + "/" + c.files[k], copies.back()));
    }
    MergeRequest request;
    request.hasStem = true;
    request.stem = c.stem;
    request.srcFolder = src;
    request.outFolder = out;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        request.present[k] = true;
    }
    request.layout = c.layout;
    const MergeRun run = RunRequest(request);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    if (*c.notCarried == '\0') {
        EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    } else {
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_NE(run.reports[0].find(std::string("not carried into the merged file: ") + c.notCarried + "."),
                  std::string::npos)
            << run.reports[0];
    }

    const std::string merged = out + "/" + c.stem + ".wav";
    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(merged, &audio, &error)) << error;
    ASSERT_EQ(audio.channels, static_cast<int>(c.files.size()));
    for (std::size_t k = 0; k < copies.size(); ++k) {
        testsupport::SndfileAudio mono;
        ASSERT_TRUE(testsupport::ReadWithSndfile(copies[k], &mono, &error)) << error;
        EXPECT_EQ(audio.sampleRate, mono.sampleRate);
        EXPECT_EQ(audio.bytesPerSample, mono.bytesPerSample);
        EXPECT_EQ(BytesAt(audio.channelBytes[k], 0, mono.channelBytes[0].size()), mono.channelBytes[0])
            << "channel " << k + 1;
    }

    // The lead's bext and iXML: a bext of the 858-byte layout keeps all but its coding history;
    // the iXML keeps all but its track list, which gathers each file's own track at its place.
    const std::vector<uint8_t> leadFile = testsupport::ReadFileBytes(copies[0]);
    const std::vector<uint8_t> file = testsupport::ReadFileBytes(merged);
    const ChunkWalkResult leadWalk = WalkWritten(leadFile);
    const ChunkWalkResult walk = WalkWritten(file);
    EXPECT_TRUE(walk.endsAtFileEnd);
    const WrittenChunk leadBext = ChunkNamed(leadWalk, "bext");
    const WrittenChunk bext = ChunkNamed(walk, "bext");
    ASSERT_EQ(bext.size, leadBext.size);
    const std::size_t kept = leadBext.size == 858 ? 602 : leadBext.size;
    EXPECT_EQ(BytesAt(file, bext.position + 8, kept), BytesAt(leadFile, leadBext.position + 8, kept));
    if (leadBext.size == 858) {
        const std::string history = c.codingHistory;
        EXPECT_EQ(testsupport::TextAt(file, bext.position + 8 + 602, history.size() + 1), history + '\0');
    }
    const std::vector<std::string> ids = IdsOf(walk);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "PAD "), 0);
    if (c.layout == 1) {
        const std::vector<std::string> leadIxml = testsupport::IxmlChunksOf(leadFile);
        const std::vector<std::string> ixml = testsupport::IxmlChunksOf(file);
        ASSERT_EQ(leadIxml.size(), 1u);
        ASSERT_EQ(ixml.size(), 1u);
        const testsupport::ProbedTrackList leadList = testsupport::ProbeTrackList(leadIxml[0]);
        const testsupport::ProbedTrackList list = testsupport::ProbeTrackList(ixml[0]);
        ASSERT_TRUE(list.found);
        EXPECT_EQ(testsupport::WithoutFileSetValues(list.before), testsupport::WithoutFileSetValues(leadList.before));
        EXPECT_EQ(list.after, leadList.after);
        // The merged file is a set of one, with a FILE_UID of its own, in the take's family.
        const std::string uid = testsupport::ElementValue(ixml[0], "FILE_UID");
        EXPECT_EQ(uid.size(), testsupport::ElementValue(leadIxml[0], "FILE_UID").size());
        for (const std::string& copy : copies) {
            EXPECT_NE(uid, testsupport::ElementValue(testsupport::IxmlChunksOf(testsupport::ReadFileBytes(copy))[0],
                                                     "FILE_UID"));
        }
        EXPECT_EQ(testsupport::ElementValue(ixml[0], "TOTAL_FILES"), "1");
        EXPECT_EQ(testsupport::ElementValue(ixml[0], "FILE_SET_INDEX"), c.setIndex);
        EXPECT_EQ(testsupport::ElementValue(ixml[0], "FAMILY_UID"),
                  testsupport::ElementValue(leadIxml[0], "FAMILY_UID"));
        EXPECT_EQ(ixml[0].size() % 2, 0u);
        EXPECT_EQ(list.trackCount, std::to_string(copies.size()));
        ASSERT_EQ(list.tracks.size(), copies.size());
        for (std::size_t k = 0; k < copies.size(); ++k) {
            const testsupport::ProbedTrackList own = testsupport::ProbeTrackList(
                testsupport::IxmlChunksOf(testsupport::ReadFileBytes(copies[k]))[0]);
            ASSERT_EQ(own.tracks.size(), 1u);
            EXPECT_EQ(list.tracks[k].name, own.tracks[0].name);
            EXPECT_EQ(list.tracks[k].channelIndex, own.tracks[0].channelIndex);
            EXPECT_EQ(list.tracks[k].interleaveIndex, std::to_string(k + 1));
        }
    } else {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "iXML"), 0);
    }
    // A second run gives the same bytes.
    ASSERT_EQ(RunRequest(request).outcome.result, JobResult::Completed);
    EXPECT_EQ(testsupport::ReadFileBytes(merged), file);
}

INSTANTIATE_TEST_SUITE_P(Recorders, RealMonoSet,
                         ::testing::Values(RealSetCase{"Metacorder",
                                                       "wavinfo/metacorder",
                                                       {"Sr001-2C-01_01.WAV", "Sr001-2C-01_02.WAV",
                                                        "Sr001-2C-01_03.WAV", "Sr001-2C-01_04.WAV",
                                                        "Sr001-2C-01_05.WAV"},
                                                       "Sr001-2C-01",
                                                       1,
                                                       "PCM\r\n5channel\r24bit\r48kHz\r",
                                                       "01",
                                                       "iXTC"},
                                           // The track files' own names are no channel names; copied as F8_1 and F8_2.
                                           RealSetCase{"ZoomF8",
                                                       "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE",
                                                       {"Scene_1_2AG-T001_Tr1.WAV", "Scene_1_2AG-T001_Tr2.WAV"},
                                                       "F8",
                                                       1,
                                                       "",
                                                       "1",
                                                       ""},
                                           RealSetCase{"ZoomF8InVdBwf3",
                                                       "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE",
                                                       {"Scene_1_2AG-T001_Tr1.WAV", "Scene_1_2AG-T001_Tr2.WAV"},
                                                       "F8",
                                                       3,
                                                       "",
                                                       "1",
                                                       ""}),
                         CaseName());

}  // namespace
}  // namespace mergetest

#include "polytomono/SplitJob.h"

namespace mergetest {
namespace {

// The chunk with this ID; for "LIST", the one of form type INFO (the merge adds a LIST/adtl).
WrittenChunk Carried(const ChunkWalkResult& walk, const std::vector<uint8_t>& file, const std::string& id)
{
    for (const WrittenChunk& chunk : walk.chunks) {
        if (chunk.id == id && (id != "LIST" || testsupport::TextAt(file, chunk.position + 8, 4) == "INFO")) {
            return chunk;
        }
    }
    ADD_FAILURE() << "no " << id << " chunk";
    return {};
}

// An audio editor's file: its LIST/INFO, DISP and _PMX lie behind the samples. Split, then
// merged back from its mono files, it keeps them: a LIST of any form type behind the samples
// keeps every foreign chunk.
TEST_F(MergeJobTest, AnEditorsInfoDispAndPmxSurviveSplitAndMerge)
{
    const std::string fixture = std::string(TM_REAL_FIXTURES) + "/music-metadata/issue-161.wav";
    if (!std::filesystem::exists(fixture)) {
        GTEST_SKIP() << "no real recordings at " << fixture;
    }
    const std::string copy = temp.MakeFolder("song") + "/song.wav";
    ASSERT_TRUE(testsupport::CopyFileTo(fixture, copy));
    const std::vector<uint8_t> original = testsupport::ReadFileBytes(copy);
    const ChunkWalkResult originalWalk = WalkWritten(original);

    RecordingStatus line1;
    RecordingStatus line2;
    RecordingProgress progress;
    CancelFlag cancel{0};
    const auto ok = [](const std::string&) { return Answer::Ok; };
    std::vector<std::string> reports;
    const auto report = [&](const std::string& text) { reports.push_back(text); };
    ASSERT_EQ(RunSplitJob({{{"song.wav", copy, 0x3}}, src}, &line1, &line2, &progress, &cancel, ok, report).result,
              JobResult::Completed);

    MergeRequest request;
    request.hasStem = true;
    request.stem = "song";
    request.srcFolder = src + "/song";
    request.outFolder = out;
    request.present = Channels({1, 2});
    for (int layout : {1, 3}) {
        request.layout = layout;
        const MergeRun run = RunRequest(request);
        ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
        const std::vector<uint8_t> merged = testsupport::ReadFileBytes(out + "/song.wav");
        const ChunkWalkResult walk = WalkWritten(merged);
        for (const char* id : {"LIST", "DISP", "_PMX"}) {
            const WrittenChunk from = Carried(originalWalk, original, id);
            const WrittenChunk to = Carried(walk, merged, id);
            ASSERT_EQ(to.size, from.size) << id << " in layout " << layout;
            EXPECT_EQ(BytesAt(merged, to.position, to.size + 8), BytesAt(original, from.position, from.size + 8))
                << id << " in layout " << layout;
        }
    }
}

}  // namespace
}  // namespace mergetest
