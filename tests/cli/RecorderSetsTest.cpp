// Recorder sets on the command line: the naming schemes of sets and merge, and merges of a list of files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using clitest::Quoted;
using clitest::RunCli;
using clitest::RunResult;
using testsupport::TempFolder;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// A mono file whose samples differ from every other channel's: byte i of channel k.
bool WriteChannelFile(const std::string& path, int channel, uint32_t frames = 700, uint16_t bits = 24)
{
    const WaveFormat format = WaveFormat::Pcm(1, bits, 48000);
    std::vector<uint8_t> bytes(std::size_t{frames} * format.ContainerBytes());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + channel * 31 + i / 251);
    }
    return WaveBuilder().Fmt(format).Data(bytes).WriteTo(path);
}

struct NamingCase {
    const char* name;
    std::vector<std::string> files;  // made in the folder
    std::string listed;  // everything sets prints, FOLDER/ for the folder
};

class SetNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(SetNaming, SetsReportsAsTheSchemesSay)
{
    const NamingCase& c = GetParam();
    TempFolder folder;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        ASSERT_TRUE(WriteChannelFile(folder.File(c.files[k]), static_cast<int>(k)));
    }
    const RunResult run = RunCli("sets " + Quoted(folder.Path()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, SetNaming,
    testing::Values(
        NamingCase{"Padded", {"take_01.wav", "take_002.wav", "take_10.wav"}, "take\t1,2,10\n"},
        NamingCase{"Tracks", {"F8_Tr2.WAV", "F8_Tr1.WAV", "F8_Tr12.WAV"}, "F8\t1,2,12\n"},
        NamingCase{"LettersAfterNine",
                   {"T01_1.wav", "T01_2.wav", "T01_3.wav", "T01_4.wav", "T01_5.wav", "T01_6.wav", "T01_7.wav",
                    "T01_8.wav", "T01_9.wav", "T01_A.wav", "T01_B.wav", "T01_C.wav"},
                   "T01\t1,2,3,4,5,6,7,8,9,10,11,12\n"},
        NamingCase{"MixedSchemes",
                   {"mix_1.wav", "mix_Tr2.wav", "ok_1.wav"},
                   "ok\t1\nmix: no set, the names mix the schemes _<n> and _Tr<n>; one set keeps to one: mix_1.wav, "
                   "mix_Tr2.wav.\n"},
        NamingCase{"OnePlaceTwice",
                   {"dup_1.wav", "dup_01.wav", "dup_2.wav"},
                   "dup: no set, two files name channel 1: dup_01.wav, dup_1.wav.\n"},
        NamingCase{"LoneLetter",
                   {"solo_A.wav", "solo_1.wav"},
                   "solo\t1\nsolo_A.wav: skipped, a letter track counts on after _9, and the set has no _9.\n"},
        NamingCase{"TrackZero",
                   {"zero_Tr0.wav", "zero_Tr1.wav"},
                   "zero\t1\nzero_Tr0.wav: skipped, channel 0: channel numbers begin at 1.\n"},
        NamingCase{"StemIsAPolyFile",
                   {"Roll.wav", "Roll_1.wav", "Roll_2.wav", "Other.wav"},
                   "Roll\t1,2\nRoll: the poly file Roll.wav is in the folder too.\nOther.wav: skipped, its name does "
                   "not end in _<n>, _Tr<n> or a letter track.\n"}),
    [](const testing::TestParamInfo<NamingCase>& param) { return std::string(param.param.name); });

// Every channel of the merged file is its channel file's samples, byte for byte, as libsndfile reads them.
void ExpectChannelsAre(const std::string& merged, const std::vector<std::string>& channelFiles)
{
    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(merged, &audio, &error)) << error;
    ASSERT_EQ(audio.channels, static_cast<int>(channelFiles.size()));
    for (std::size_t k = 0; k < channelFiles.size(); ++k) {
        testsupport::SndfileAudio mono;
        ASSERT_TRUE(testsupport::ReadWithSndfile(channelFiles[k], &mono, &error)) << error;
        const std::vector<uint8_t>& merged_ = audio.channelBytes[k];
        ASSERT_GE(merged_.size(), mono.channelBytes[0].size()) << "channel " << k + 1;
        EXPECT_TRUE(std::equal(mono.channelBytes[0].begin(), mono.channelBytes[0].end(), merged_.begin()))
            << "channel " << k + 1;
    }
}

struct RealSet {
    const char* name;
    const char* folder;  // under the real recordings
    const char* stem;
    std::vector<const char*> members;  // channel 1, 2, ...
};

class RealRecorderSet : public testing::TestWithParam<RealSet> {};

TEST_P(RealRecorderSet, MergesFromTheFolderAndStem)
{
    const RealSet& c = GetParam();
    const std::string real = std::string(TM_REAL_FIXTURES) + "/" + c.folder;
    if (!std::filesystem::is_directory(real)) {
        GTEST_SKIP() << "no real recordings at " << real;
    }
    TempFolder folder;
    const std::string take = folder.MakeFolder("take");
    const std::string out = folder.MakeFolder("out");
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        ASSERT_TRUE(testsupport::CopyFileTo(entry.path().string(), take + "/" + entry.path().filename().string()));
    }
    std::string places;
    std::vector<std::string> members;
    for (const char* member : c.members) {
        places += (places.empty() ? "" : ",") + std::to_string(members.size() + 1);
        members.push_back(take + "/" + member);
    }
    const RunResult sets = RunCli("sets " + Quoted(take));
    EXPECT_EQ(sets.out.substr(0, sets.out.find('\n') + 1), std::string(c.stem) + "\t" + places + "\n") << sets.out;

    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(take) + " " + c.stem);
    ASSERT_EQ(merge.status, 0) << merge.out;
    const std::string merged = out + "/" + c.stem + ".wav";
    ExpectChannelsAre(merged, members);

    const std::vector<std::string> ixml = testsupport::IxmlChunksOf(testsupport::ReadFileBytes(merged));
    ASSERT_EQ(ixml.size(), 1u);
    const testsupport::ProbedTrackList list = testsupport::ProbeTrackList(ixml[0]);
    ASSERT_EQ(list.tracks.size(), members.size());
    for (std::size_t k = 0; k < members.size(); ++k) {
        const testsupport::ProbedTrackList own = testsupport::ProbeTrackList(
            testsupport::IxmlChunksOf(testsupport::ReadFileBytes(members[k]))[0]);
        ASSERT_FALSE(own.tracks.empty());
        EXPECT_EQ(list.tracks[k].name, own.tracks[0].name) << "channel " << k + 1;
        EXPECT_FALSE(list.tracks[k].name.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Recorders, RealRecorderSet,
                         testing::Values(RealSet{"ZoomF8",
                                                 "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE",
                                                 "Scene_1_2AG-T001",
                                                 {"Scene_1_2AG-T001_Tr1.WAV", "Scene_1_2AG-T001_Tr2.WAV"}},
                                         RealSet{"Metacorder",
                                                 "wavinfo/metacorder",
                                                 "Sr001-2C-01",
                                                 {"Sr001-2C-01_01.WAV", "Sr001-2C-01_02.WAV", "Sr001-2C-01_03.WAV",
                                                  "Sr001-2C-01_04.WAV", "Sr001-2C-01_05.WAV"}}),
                         [](const testing::TestParamInfo<RealSet>& param) { return std::string(param.param.name); });

// Twelve tracks named as one maker's manuals name them: channels 10 to 12 are _A, _B and _C, and
// the iXML made for the merged file has a track block for each of the twelve.
TEST(RecorderSets, TwelveTracksWithLettersMergeEveryChannel)
{
    TempFolder folder;
    const std::string take = folder.MakeFolder("take");
    const std::string out = folder.MakeFolder("out");
    std::vector<std::string> members;
    for (const char* suffix : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}) {
        members.push_back(take + "/T01_" + suffix + ".wav");
        ASSERT_TRUE(WriteChannelFile(members.back(), static_cast<int>(members.size())));
    }
    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(take) + " T01");
    ASSERT_EQ(merge.status, 0) << merge.out;
    EXPECT_EQ(merge.out, "");
    ExpectChannelsAre(out + "/T01.wav", members);
    const std::vector<std::string> ixml = testsupport::IxmlChunksOf(testsupport::ReadFileBytes(out + "/T01.wav"));
    ASSERT_EQ(ixml.size(), 1u);
    const testsupport::ProbedTrackList list = testsupport::ProbeTrackList(ixml[0]);
    EXPECT_EQ(list.trackCount, "12");
    ASSERT_EQ(list.tracks.size(), 12u);
    EXPECT_EQ(list.tracks[11].channelIndex, "12");
    EXPECT_EQ(list.tracks[11].name, "track12");
}

// A set whose names conflict is not merged, and the message names its files.
TEST(RecorderSets, AConflictIsRefusedByName)
{
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    ASSERT_TRUE(WriteChannelFile(folder.File("dup_1.wav"), 1));
    ASSERT_TRUE(WriteChannelFile(folder.File("dup_01.wav"), 2));
    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(folder.Path()) + " dup");
    EXPECT_EQ(merge.status, 1);
    EXPECT_EQ(merge.out, "dup: no set, two files name channel 1: dup_01.wav, dup_1.wav.\n");
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// Files of any names, given in order, are channels 1 to N.
TEST(RecorderSets, AListOfFilesMergesInItsOrder)
{
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    std::vector<std::string> members;
    std::string arguments;
    for (const char* name : {"BOOM.wav", "lav one.wav", "Lav2.WAV"}) {
        members.push_back(folder.File(name));
        ASSERT_TRUE(WriteChannelFile(members.back(), static_cast<int>(members.size()), 3000, 16));
        arguments += " " + Quoted(members.back());
    }
    const RunResult merge = RunCli("merge --layout 2 --out " + Quoted(out) + " --stem Scene" + arguments);
    ASSERT_EQ(merge.status, 0) << merge.out;
    ExpectChannelsAre(out + "/Scene.wav", members);
    EXPECT_EQ(RunCli("merge --out " + Quoted(out) + " --stem Scene").status, 2);
}

}  // namespace
