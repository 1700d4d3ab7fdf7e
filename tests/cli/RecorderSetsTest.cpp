// Recorder sets and wide takes on the command line: the naming schemes of sets and merge, merges of a
// list of files, splits of any width, split --name and --keep-going.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/RealRecordings.h"
#include "tests/support/SndfileReader.h"

namespace clitest {
namespace {

using testsupport::PrintTo;

// A mono file whose samples differ from every other channel's: byte i of channel k.
bool WriteChannelFile(const std::string& path, int channel, uint32_t frames = 700, uint16_t bits = 24)
{
    // Only a bare mono format and its data go in, with no bext or iXML, so track names in a merged
    // file cannot have come from these members.
    const WaveFormat format = WaveFormat::Pcm(1, bits, 48000);
    // The frame count is widened before the multiplication, so the product is not computed in 32
    // bits. 700 frames of 24 bits make 2100 bytes.
    std::vector<uint8_t> bytes(std::size_t{frames} * format.ContainerBytes());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the sum modulo 256. Byte 0 is 31 for channel 1 and 62 for channel 2, and
        // since 31 is odd, two channels less than 256 apart differ at each position. i * 7 alone
        // would repeat every 256 bytes; i / 251 shifts the pattern, so data moved by 256 bytes
        // does not match.
        bytes[i] = static_cast<uint8_t>(i * 7 + channel * 31 + i / 251);
    }
    return WaveBuilder().Fmt(format).Data(bytes).WriteTo(path);
}

// One folder of file names and the exact text that sets must print for it.
struct NamingCase {
    const char* name;
    std::vector<std::string> files;  // made in the folder
    std::string listed;  // everything sets prints, FOLDER/ for the folder
};

class SetNaming : public testing::TestWithParam<NamingCase> {};

// Standard output and error text are compared whole, so wording, order and the last newline all
// count. The files are made in the order listed, which need not be channel order: F8_Tr2 is made
// before F8_Tr1, yet the listing must read 1,2,12.
TEST_P(SetNaming, SetsReportsAsTheSchemesSay)
{
    const NamingCase& c = GetParam();
    TempFolder folder;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        ASSERT_TRUE(WriteChannelFile(folder.File(c.files[k]), static_cast<int>(k)));
    }
    const RunResult run = RunCli("sets " + Quoted(folder.Path()));
    // The status stays 0 also where a set is refused or a file skipped: sets only reports, while
    // merge fails on the same conflict.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.listed);
}

// A set's line is its stem, a tab and the channel numbers in numeric order: 01, 002 and 10 read as
// 1,2,10. Lines for sets come before the messages about refused stems and skipped files. Letters
// continue the digits, so _A is 10 after _9, and without a _9 the letter file is skipped while the
// rest of the set stays. One bad stem does not spoil another: mix is refused and ok is still
// listed.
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
    // A fatal failure in here returns from this helper only; the calling test goes on with its
    // next statement.
    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(merged, &audio, &error)) << error;
    // The counts must agree before the loop uses k as an index into the merged file's channels.
    ASSERT_EQ(audio.channels, static_cast<int>(channelFiles.size()));
    for (std::size_t k = 0; k < channelFiles.size(); ++k) {
        testsupport::SndfileAudio mono;
        ASSERT_TRUE(testsupport::ReadWithSndfile(channelFiles[k], &mono, &error)) << error;
        const std::vector<uint8_t>& merged_ = audio.channelBytes[k];
        // The merged channel may be longer than its source, and what follows the source's samples
        // is not compared. This check also keeps std::equal in bounds, as it takes no end for its
        // second range.
        ASSERT_GE(merged_.size(), mono.channelBytes[0].size()) << "channel " << k + 1;
        EXPECT_TRUE(std::equal(mono.channelBytes[0].begin(), mono.channelBytes[0].end(), merged_.begin()))
            << "channel " << k + 1;
    }
}

// A recorder's set as it lies on disk, with the stem and channel order the tool must find from the
// file names.
struct RealSet {
    const char* name;
    const char* folder;  // under the real recordings
    const char* stem;
    std::vector<const char*> members;  // channel 1, 2, ...
};

class RealRecorderSet : public testing::TestWithParam<RealSet> {};

// The set is copied to a temporary folder, listed with sets, merged by stem, then compared twice:
// samples against the member files, and iXML track names against those the members carry.
TEST_P(RealRecorderSet, MergesFromTheFolderAndStem)
{
    const RealSet& c = GetParam();
    // Without the recordings the case is skipped, not failed, so the suite also runs on a machine
    // that lacks them.
    if (!std::filesystem::is_directory(testsupport::RealRecording(c.folder))) {
        GTEST_SKIP() << "no real recordings at " << testsupport::RealRecording(c.folder);
    }
    TempFolder folder;
    const std::string take = folder.MakeFolder("take");
    const std::string out = folder.MakeFolder("out");
    ASSERT_TRUE(testsupport::CopyRealRecording(c.folder, take));
    std::string places;
    std::vector<std::string> members;
    for (const char* member : c.members) {
        // The size is read before the push below, so the first member gets 1. Five members build
        // "1,2,3,4,5".
        places += (places.empty() ? "" : ",") + std::to_string(members.size() + 1);
        members.push_back(take + "/" + member);
    }
    const RunResult sets = RunCli("sets " + Quoted(take));
    // Only the first line is compared, since other files in the folder can add lines after it. If
    // nothing with a newline was printed, find gives npos, npos + 1 wraps to 0, and the empty
    // string fails the comparison.
    EXPECT_EQ(sets.out.substr(0, sets.out.find('\n') + 1), std::string(c.stem) + "\t" + places + "\n") << sets.out;

    // The stem goes to the shell unquoted, so a stem added to the table must hold no spaces or
    // other characters special to the shell.
    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(take) + " " + c.stem);
    ASSERT_EQ(merge.status, 0) << merge.out;
    // The merged file gets the extension .wav, although the members end in .WAV.
    const std::string merged = out + "/" + c.stem + ".wav";
    ExpectChannelsAre(merged, members);

    const std::vector<std::string> ixml = testsupport::IxmlChunksOf(testsupport::ReadFileBytes(merged));
    // Exactly one chunk is wanted: the members' iXML must be combined, not copied over one after
    // another.
    ASSERT_EQ(ixml.size(), 1u);
    const testsupport::ProbedTrackList list = testsupport::ProbeTrackList(ixml[0]);
    ASSERT_EQ(list.tracks.size(), members.size());
    // Track k of the merged list must carry the first track name of member k's own iXML, which
    // ties the metadata to the same order as the samples.
    for (std::size_t k = 0; k < members.size(); ++k) {
        const testsupport::ProbedTrackList own = testsupport::ProbeTrackList(
            testsupport::IxmlChunksOf(testsupport::ReadFileBytes(members[k]))[0]);
        ASSERT_FALSE(own.tracks.empty());
        EXPECT_EQ(list.tracks[k].name, own.tracks[0].name) << "channel " << k + 1;
        // Two missing names would compare equal above, so the name must also hold some text.
        EXPECT_FALSE(list.tracks[k].name.empty());
    }
}

// One set for each numbering scheme: _Tr<n> and a plain padded number. The stem Sr001-2C-01 itself
// ends in digits, and only the part after the last underscore is the channel.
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
    // This order is the expected channel order: the tenth suffix, A, must become channel 10.
    for (const char* suffix : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}) {
        members.push_back(take + "/T01_" + suffix + ".wav");
        // The size is taken after the push, so the pattern's number equals the channel, 1 to 12,
        // and two swapped channels would not compare equal.
        ASSERT_TRUE(WriteChannelFile(members.back(), static_cast<int>(members.size())));
    }
    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(take) + " T01");
    ASSERT_EQ(merge.status, 0) << merge.out;
    // A merge that succeeds prints nothing.
    EXPECT_EQ(merge.out, "");
    ExpectChannelsAre(out + "/T01.wav", members);
    const std::vector<std::string> ixml = testsupport::IxmlChunksOf(testsupport::ReadFileBytes(out + "/T01.wav"));
    ASSERT_EQ(ixml.size(), 1u);
    const testsupport::ProbedTrackList list = testsupport::ProbeTrackList(ixml[0]);
    EXPECT_EQ(list.trackCount, "12");
    ASSERT_EQ(list.tracks.size(), 12u);
    EXPECT_EQ(list.tracks[11].channelIndex, "12");
    // The member files carry no names, so the tool makes one from the channel number: the last
    // track, at index 11, is track12.
    EXPECT_EQ(list.tracks[11].name, "track12");
}

// A set whose names conflict is not merged, and the message names its files.
TEST(RecorderSets, AConflictIsRefusedByName)
{
    // The output folder lies inside the folder being merged, and being there must not change the
    // message.
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    ASSERT_TRUE(WriteChannelFile(folder.File("dup_1.wav"), 1));
    ASSERT_TRUE(WriteChannelFile(folder.File("dup_01.wav"), 2));
    const RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(folder.Path()) + " dup");
    EXPECT_EQ(merge.status, 1);
    // The same sentence that sets prints for this conflict, with the two files in name order and
    // not in the order they were made.
    EXPECT_EQ(merge.out, "dup: no set, two files name channel 1: dup_01.wav, dup_1.wav.\n");
    // The refusal comes before any output: not even a partial file may remain.
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// Files of any names, given in order, are channels 1 to N.
TEST(RecorderSets, AListOfFilesMergesInItsOrder)
{
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    std::vector<std::string> members;
    std::string arguments;
    // None of the names fits a numbering scheme, one holds a space and one has an upper-case
    // extension, so only the position in the list can decide the channel.
    for (const char* name : {"BOOM.wav", "lav one.wav", "Lav2.WAV"}) {
        members.push_back(folder.File(name));
        ASSERT_TRUE(WriteChannelFile(members.back(), static_cast<int>(members.size()), 3000, 16));
        arguments += " " + Quoted(members.back());
    }
    // With a list of files there is no common stem to derive, so --stem names the output: Scene
    // gives Scene.wav.
    const RunResult merge = RunCli("merge --layout 2 --out " + Quoted(out) + " --stem Scene" + arguments);
    ASSERT_EQ(merge.status, 0) << merge.out;
    ExpectChannelsAre(out + "/Scene.wav", members);
    // With no files after the options the command line itself is incomplete: status 2, where a
    // refused set gives 1.
    EXPECT_EQ(RunCli("merge --out " + Quoted(out) + " --stem Scene").status, 2);
}

// The shape of a generated 24-bit take: its width, its length and the kind of file header.
struct WideTake {
    const char* name;
    uint16_t channels;
    uint32_t frames;
    const char* form;  // "" for RIFF, else the RF64 form of a take with a ds64 chunk
};

class WideTakes : public testing::TestWithParam<WideTake> {};

// ffprobe's channel count of a file, where ffprobe is installed; -1 without it.
int FfprobeChannels(const std::string& path)
{
    // The -1 tells a missing tool from a failing one, which yields 0. The caller skips its check
    // on -1 but compares 0 with the channel count, and so fails.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) {
        return -1;
    }
    // The csv=p=0 form leaves out the section name, so the line starts with the number that atoi
    // reads, stopping at the line's end.
    const std::string command = "ffprobe -v error -show_entries stream=channels -of csv=p=0 " + Quoted(path) +
                                " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char line[64] = {};
    // The null test comes first, so fgets is not called on a pipe that did not open.
    const bool read = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return read ? std::atoi(line) : 0;
}

// Split writes every channel of a take of any width, and merge puts them back where they were.
TEST_P(WideTakes, SplitAndMergeRoundTripSampleExact)
{
    const WideTake& c = GetParam();
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    const std::string back = folder.MakeFolder("back");
    const std::string take = folder.File("take.wav");
    WaveBuilder builder;
    // An empty form leaves the builder at plain RIFF. The ds64 chunk is added before the format
    // because RF64 wants it as the first chunk.
    if (*c.form != '\0') {
        builder.Ds64(testsupport::Ds64Options::RealSizes(), c.form);
    }
    ASSERT_TRUE(builder.Fmt(WaveFormat::Pcm(c.channels, 24, 48000)).DataFrames(c.frames).WriteTo(take));

    const RunResult split = RunCli("split --out " + Quoted(out) + " " + Quoted(take));
    ASSERT_EQ(split.status, 0) << split.out;
    EXPECT_EQ(split.out, "");
    std::vector<std::string> monoFiles;
    for (int channel = 1; channel <= c.channels; ++channel) {
        monoFiles.push_back(out + "/take/take_" + std::to_string(channel) + ".wav");
    }
    // The names are checked when the files are read below, which would not notice an extra file;
    // the count does. A default-constructed iterator is the end of any directory.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(out + "/take"),
                                                     std::filesystem::directory_iterator())),
              monoFiles.size());
    const RunResult merge = RunCli("merge --out " + Quoted(back) + " " + Quoted(out + "/take") + " take");
    ASSERT_EQ(merge.status, 0) << merge.out;

    testsupport::SndfileAudio source;
    testsupport::SndfileAudio merged;
    std::string error;
    // The same samples in a plain RIFF file, which every reader takes, are what each channel must hold.
    const std::string reference = folder.File("reference.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(c.channels, 24, 48000)).DataFrames(c.frames).WriteTo(reference));
    ASSERT_TRUE(testsupport::ReadWithSndfile(reference, &source, &error)) << error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(back + "/take.wav", &merged, &error)) << error;
    // Checked before the loop, which indexes the merged channels by the take's own count.
    ASSERT_EQ(merged.channels, c.channels);
    for (int channel = 0; channel < c.channels; ++channel) {
        testsupport::SndfileAudio mono;
        ASSERT_TRUE(testsupport::ReadWithSndfile(monoFiles[channel], &mono, &error)) << error;
        // What the channel must begin with: 3000 frames of 24 bits make 9000 bytes per channel,
        // whatever the width of the take.
        const std::vector<uint8_t>& expected = source.channelBytes[channel];
        // Both files may run past the take's last sample, so at least the expected length is asked
        // for and the comparison stops there.
        ASSERT_GE(mono.channelBytes[0].size(), expected.size());
        ASSERT_GE(merged.channelBytes[channel].size(), expected.size());
        // Split and merge are compared separately with the reference, so a failure shows which
        // step changed the samples, and two errors that cancel out are still found.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mono.channelBytes[0].begin())) << channel + 1;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), merged.channelBytes[channel].begin())) << channel + 1;
    }
    const int probed = FfprobeChannels(back + "/take.wav");
    if (probed >= 0) {
        EXPECT_EQ(probed, c.channels);
    }
}

// A frame of 58 channels is 174 bytes, so 2500 frames are 435000 bytes, far below the 4 GiB where
// RIFF sizes run out. The RF64 and BW64 cases therefore test reading those headers, not large
// files.
INSTANTIATE_TEST_SUITE_P(Widths, WideTakes,
                         testing::Values(WideTake{"Twelve", 12, 3000, ""}, WideTake{"TwentyFour", 24, 5000, ""},
                                         WideTake{"FiftyEightRf64", 58, 2500, "RF64"},
                                         WideTake{"FiftyEightBw64", 58, 2500, "BW64"}),
                         [](const testing::TestParamInfo<WideTake>& param) { return std::string(param.param.name); });

// A --name template applied to a take with given track names, and either the files it must give or
// the refusal.
struct NameCase {
    const char* name;
    const char* nameTemplate;
    std::vector<std::string> tracks;  // the take's iXML track names, channel 1, 2, ...
    std::vector<std::string> files;  // what the stem folder then holds, sorted; empty: refused
    std::string refusal;  // the message after the take's path and a blank line
};

class SplitNames : public testing::TestWithParam<NameCase> {};

// The take has as many channels as the case has track names, and an iXML chunk that names them.
// One body serves both outcomes, told apart by whether the case lists files.
TEST_P(SplitNames, NameEachMonoFileOrRefuseBeforeWriting)
{
    const NameCase& c = GetParam();
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    const std::string take = folder.File("take.wav");
    std::vector<std::vector<std::string>> tracks;
    for (std::size_t k = 0; k < c.tracks.size(); ++k) {
        // Both number fields are k + 1, so track names and channels run in the same order: the
        // first name belongs to channel 1.
        tracks.push_back({std::to_string(k + 1), std::to_string(k + 1), c.tracks[k]});
    }
    const auto channels = static_cast<uint16_t>(c.tracks.size());
    ASSERT_TRUE(WaveBuilder()
                    .Fmt(WaveFormat::Pcm(channels, 16, 48000))
                    .Chunk("iXML", testsupport::BytesOf(testsupport::RecorderIxml(tracks)))
                    .DataFrames(500)
                    .WriteTo(take));
    // The template is quoted so that the shell passes its braces and spaces on unchanged.
    const RunResult split = RunCli("split --name " + Quoted(c.nameTemplate) + " --out " + Quoted(out) + " " +
                                   Quoted(take));
    // A refused template must be found before writing starts, so the output folder lacks even the
    // stem folder.
    if (c.files.empty()) {
        EXPECT_EQ(split.status, 1);
        EXPECT_EQ(split.out, take + "\n\n" + c.refusal + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(out));
        return;
    }
    ASSERT_EQ(split.status, 0) << split.out;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(out + "/take")) {
        files.push_back(entry.path().filename().string());
    }
    // A directory is listed in no set order. Sorting goes by byte value, which puts "__hidden.wav"
    // before "Übersicht.wav", whose first byte in UTF-8 is above the ASCII range.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
}

// {n:02} pads to two digits. In track names a slash becomes an underscore, as does each leading
// dot, so "..hidden" gives "__hidden", while spaces and UTF-8 letters stay. Channels 1 and 3 share
// the name BOOM, which would put two channels in one file, so the whole split is refused.
INSTANTIATE_TEST_SUITE_P(
    Templates, SplitNames,
    testing::Values(
        NameCase{"Padded", "{stem}_{n:02}", {"A", "B"}, {"take_01.wav", "take_02.wav"}, ""},
        NameCase{"Tracks", "{track}", {"BOOM", "LAV1"}, {"BOOM.wav", "LAV1.wav"}, ""},
        NameCase{"SlashesAndSpaces",
                 "{n}-{track}",
                 {"Lav/Radio 1", "boom mic"},
                 {"1-Lav_Radio 1.wav", "2-boom mic.wav"},
                 ""},
        NameCase{"Utf8AndLeadingDots", "{track}", {"Übersicht", "..hidden"}, {"__hidden.wav", "Übersicht.wav"}, ""},
        NameCase{"Duplicate",
                 "{track}",
                 {"BOOM", "LAV", "BOOM"},
                 {},
                 "Channels 1 and 3 would both be written as BOOM.wav; nothing was written. A --name template with {n} "
                 "tells them apart."}),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// Without an iXML track, {track} is the TRK<n>= text of the bext description behind its one-letter
// prefix, and without that the channel number.
TEST(SplitNames, ATrackFallsBackToTheDescriptionThenTheNumber)
{
    TempFolder folder;
    const std::string out = folder.MakeFolder("out");
    const std::string take = folder.File("take.wav");
    // The description is the first field of a bext chunk, so the text is copied to the start and
    // the zeros after it end it.
    std::vector<uint8_t> bext(602, 0);
    const std::string description = "zSCENE=4\r\nzTRK1=BOOM\r\n";
    std::copy(description.begin(), description.end(), bext.begin());
    ASSERT_TRUE(WaveBuilder().Chunk("bext", bext).Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(300).WriteTo(take));
    ASSERT_EQ(RunCli("split --name '{track}' --out " + Quoted(out) + " " + Quoted(take)).status, 0);
    // Channel 1 takes its name from the zTRK1 line. No line exists for channel 2, so its file is
    // named 2.wav.
    EXPECT_TRUE(std::filesystem::exists(out + "/take/BOOM.wav"));
    EXPECT_TRUE(std::filesystem::exists(out + "/take/2.wav"));
}

// The page's names through a template are the page's files, byte for byte.
TEST(SplitNames, TheDefaultNamesWrittenByTemplateAreTheSameFiles)
{
    TempFolder folder;
    const std::string take = folder.File("take.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(3, 24, 48000)).DataFrames(900).WriteTo(take));
    const std::string plain = folder.MakeFolder("plain");
    const std::string named = folder.MakeFolder("named");
    ASSERT_EQ(RunCli("split --out " + Quoted(plain) + " " + Quoted(take)).status, 0);
    // A width of 1 adds no padding, so {n:01} writes 1 to 3 just as the default names do.
    ASSERT_EQ(RunCli("split --name '{stem}_{n:01}' --out " + Quoted(named) + " " + Quoted(take)).status, 0);
    for (int channel = 1; channel <= 3; ++channel) {
        const std::string name = "/take/take_" + std::to_string(channel) + ".wav";
        // Whole files are compared, headers included, so the template may change nothing but the
        // name.
        EXPECT_EQ(testsupport::ReadFileBytes(named + name), testsupport::ReadFileBytes(plain + name)) << name;
    }
}

// A damaged file in the middle of a batch: with --keep-going the rest is converted, the exit
// status is 1 and the last line counts and names the failures; without it the batch stops there.
TEST(KeepGoing, ABatchGoesOnPastADamagedFile)
{
    TempFolder folder;
    std::vector<std::string> takes;
    for (const char* name : {"a.wav", "damaged.wav", "c.wav"}) {
        takes.push_back(folder.File(name));
        // All three start as good takes; the middle one is overwritten next, so the damage is the
        // only difference between them.
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(300).WriteTo(takes.back()));
    }
    // Only a RIFF header remains: it announces 9 bytes, four follow, and there is no format or
    // data chunk.
    ASSERT_TRUE(testsupport::WriteFileBytes(takes[1], {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V', 'E'}));
    const std::string files = Quoted(takes[0]) + " " + Quoted(takes[1]) + " " + Quoted(takes[2]);

    const std::string stopped = folder.MakeFolder("stopped");
    const RunResult first = RunCli("split --out " + Quoted(stopped) + " " + files);
    EXPECT_EQ(first.status, 1);
    // a_2.wav is the last file of the first take, so work done before the failure is kept.
    EXPECT_TRUE(std::filesystem::exists(stopped + "/a/a_2.wav"));
    // No folder for the third take shows that the batch ended at the damaged file.
    EXPECT_FALSE(std::filesystem::exists(stopped + "/c"));

    const std::string kept = folder.MakeFolder("kept");
    const RunResult batch = RunCli("split --keep-going --out " + Quoted(kept) + " " + files);
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(std::filesystem::exists(kept + "/a/a_2.wav"));
    EXPECT_TRUE(std::filesystem::exists(kept + "/c/c_2.wav"));
    // The failure is also reported where it happens, as the file's path, a blank line and then the
    // reason.
    EXPECT_NE(batch.out.find(takes[1] + "\n\n"), std::string::npos) << batch.out;
    const std::string last = "trackmason-cli: 1 of 3 files failed: " + takes[1] + "\n";
    // Without this check a shorter output would make the subtraction below wrap, and substr would
    // throw instead of the test failing with the output shown.
    ASSERT_GE(batch.out.size(), last.size());
    EXPECT_EQ(batch.out.substr(batch.out.size() - last.size()), last) << batch.out;

    // The same folder is used again, where the first take's files already exist, hence
    // --overwrite. With no failure --keep-going adds no closing line, and the status is 0.
    const RunResult clean = RunCli("split --keep-going --overwrite --out " + Quoted(kept) + " " + Quoted(takes[0]));
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
}

}  // namespace
}  // namespace clitest
