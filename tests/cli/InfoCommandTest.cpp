// trackmason-cli info: the fields of built and real recordings, JSON escapes, damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/InfoCommand.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/BextBody.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

using InfoRun = clitest::RunResult;

// Checks what the info command prints by running the tool as a process on wave files in a temp
// folder, and checks JsonString directly in the test process. The process tests build or copy a
// file, pass its path through RunInfo and then search the output for expected pieces, so most
// checks ignore extra lines and their order. Arguments are passed on as they are, which is why
// callers put single quotes round each path.
InfoRun RunInfo(const std::string& arguments)
{
    return clitest::RunCli("info " + arguments);
}

// Both members are std::string and not const char*, because a text may hold a NUL byte in its
// middle.
struct JsonCase {
    std::string text;
    std::string json;
};

// The expected JSON shows a case in failure messages, instead of the bytes of the struct.
void PrintTo(const JsonCase& c, std::ostream* out)
{
    *out << c.json;
}

class JsonStrings : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonStrings, AreEscaped)
{
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}

// The length 5 keeps the NUL and the x behind it, where a plain literal would end at the NUL. The
// literals with \x9F are split before the e because e is a hex digit and would be read as part of
// the escape. Valid UTF-8 passes unchanged, while control bytes, 0x7F included, become escapes.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStrings,
    testing::Values(JsonCase{"", "\"\""}, JsonCase{"MIX L", "\"MIX L\""}, JsonCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                    JsonCase{"tab\there\r\n", "\"tab\\there\\r\\n\""},
                    JsonCase{std::string("nul\0x", 5), "\"nul\\u0000x\""}, JsonCase{"\x1f\x7f", "\"\\u001f\\u007f\""},
                    JsonCase{"Gr\xC3\xBC\xC3\x9F"
                             "e",
                             "\"Gr\xC3\xBC\xC3\x9F"
                             "e\""},
                    // A byte that starts no UTF-8 sequence is taken as Latin-1.
                    JsonCase{"caf\xE9", "\"caf\\u00e9\""}, JsonCase{"\xC3", "\"\\u00c3\""}),
    [](const testing::TestParamInfo<JsonCase>& test) { return testsupport::CaseName(test.index, test.param.text); });

TEST(InfoCommand, PrintsFormatTimecodeNamesAndChunks)
{
    testsupport::TempFolder folder;
    const std::string path = folder.File("take.wav");
    // In each entry the first value is the channel index and the second the track's number in the
    // file: {"3", "1", "BOOM"} comes out as track 1 with channel index 3. The quotes in the second
    // name test the JSON escapes further down.
    std::string ixml = testsupport::RecorderIxml({{"3", "1", "BOOM"}, {"4", "2", "LAV \"1\""}});
    // Depends on the exact tab and tag that RecorderIxml writes. If they are not found, insert
    // gets npos and throws std::out_of_range.
    ixml.insert(ixml.find("\t<TRACK_LIST>"), "\t<NOTE>noisy</NOTE>\r\n");
    WaveBuilder wave;
    // The start time is counted in samples since midnight: 3661 seconds at 48000 Hz are 1 h, 1 min
    // and 1 s, hence 01:01:01:00. The 24000 frames below last 0.5 s.
    wave.Chunk("bext", testsupport::BextBody("sTAPE=T1\r\n", uint64_t{48000} * 3661))
        .Chunk("iXML", BytesOf(ixml))
        .Fmt(WaveFormat::Pcm(2, 24, 48000))
        .DataFrames(24000);
    ASSERT_TRUE(wave.WriteTo(path));

    const InfoRun text = RunInfo("'" + path + "'");
    EXPECT_EQ(text.status, 0) << text.out;
    for (const std::string line :
         {"format: RIFF/WAVE PCM\n", "channels: 2\n", "bits: 24\n", "rate: 48000\n", "frames: 24000\n",
          "duration: 0.500 s\n", "start timecode: 01:01:01:00 at 25 (no TIMECODE_RATE)\n", "scene: 12A\n", "take: 3\n",
          "tape: T1\n", "note: noisy\n", "track 1: BOOM (channel index 3)\n",
          "track 2: LAV \"1\" (channel index 4)\n"}) {
        // Each expected text ends with its newline, so "take: 3" cannot match a longer value such
        // as 30.
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
    }
    // The offsets come from the builder, so a change to the chunks above needs no new numbers
    // here. The comma after the offset stops a short one from matching the start of a longer one.
    for (const char* id : {"bext", "iXML", "fmt ", "data"}) {
        char line[64];
        std::snprintf(line, sizeof line, "chunk %s at 0x%llX,", id,
                      static_cast<unsigned long long>(wave.PositionOf(id)));
        EXPECT_NE(text.out.find(line), std::string::npos) << line;
    }

    const InfoRun json = RunInfo("--json '" + path + "'");
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"name\":\"LAV \\\"1\\\"\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"timecode\":\"01:01:01:00\""), std::string::npos) << json.out;
    // The first newline has to be the last character, which rules out a second line.
    EXPECT_EQ(json.out.find('\n'), json.out.size() - 1) << "one line per file";
    EXPECT_NE(json.out.find("\"timecodeRate\":\"25\",\"dropFrame\":false"), std::string::npos) << json.out;
}

// Drop frame is written with ';' before the frames and said in the JSON; the description's keys
// count bare or behind any one lower-case letter.
TEST(InfoCommand, DropFrameAndUnprefixedDescriptionKeys)
{
    testsupport::TempFolder folder;
    const std::string path = folder.File("take.wav");
    // This iXML holds only the speed, so scene, take and track can come only from the bext
    // description.
    const std::string ixml = "<BWFXML><SPEED><TIMECODE_RATE>30000/1001</TIMECODE_RATE>"
                             "<TIMECODE_FLAG>DF</TIMECODE_FLAG></SPEED></BWFXML>";
    WaveBuilder wave;
    // 2882880 samples at 48000 Hz are 60.06 s, which is exactly 1800 frames at 30000/1001. Drop
    // frame skips the numbers 00 and 01 at the start of this minute, so frame 1800 reads
    // 00:01:00;02. The three keys cover a bare name and the prefixes g and f.
    wave.Chunk("bext", testsupport::BextBody("SCENE=7\r\ngTAKE=2\r\nfTRK1=BOOM\r\n", 2882880))
        .Chunk("iXML", BytesOf(ixml))
        .Fmt(WaveFormat::Pcm(1, 24, 48000))
        .DataFrames(100);
    ASSERT_TRUE(wave.WriteTo(path));
    const InfoRun text = RunInfo("'" + path + "'");
    // The track line ends right after the name: without a track list in the iXML no channel index
    // is shown.
    for (const std::string line :
         {"start timecode: 00:01:00;02 at 30000/1001\n", "scene: 7\n", "take: 2\n", "track 1: BOOM\n"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
    }
    const InfoRun json = RunInfo("--json '" + path + "'");
    EXPECT_NE(json.out.find("\"timecode\":\"00:01:00;02\",\"timecodeRate\":\"30000/1001\",\"dropFrame\":true"),
              std::string::npos)
        << json.out;
}

// What the split converts with a warning gets the warning and status 0; what it cannot open, status 1.
TEST(InfoCommand, ADamagedFileShowsWhatWasReadAndWhy)
{
    testsupport::TempFolder folder;
    const std::string cut = folder.File("cut.wav");
    const std::string good = folder.File("good.wav");
    // 1000 frames of 4 bytes make the 4000 bytes that the header states. The cut at 1000 bytes
    // leaves 956 after the 44 bytes of headers, the two numbers in the warning below.
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(1000).TruncateTo(1000).WriteTo(cut));
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 44100)).DataFrames(10).WriteTo(good));

    // Run alone first, to show that the warning does not raise the status; the 1 in the next run
    // is then due to the missing file.
    EXPECT_EQ(RunInfo("'" + cut + "'").status, 0);
    const InfoRun run = RunInfo("'" + cut + "' '" + good + "' '" + folder.File("missing.wav") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("channels: 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("warning: The file is shorter than its header says: its data chunk gives 4000 bytes, but "
                           "only 956 are in the file. Those that are there were converted.\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("rate: 44100\n"), std::string::npos) << "the next file is still read";
    EXPECT_NE(run.out.find("problem: The file does not exist.\n"), std::string::npos) << run.out;
}

// Real recordings: the fields that their recorders wrote.
struct RealCase {
    // Relative to TM_REAL_FIXTURES, and also the source of the test's name.
    const char* file;
    std::vector<std::string> lines;
};

void PrintTo(const RealCase& c, std::ostream* out)
{
    *out << c.file;
}

class InfoOnRealRecordings : public testing::TestWithParam<RealCase> {};

TEST_P(InfoOnRealRecordings, ShowsTheRecordersFields)
{
    const std::string original = std::string(TM_REAL_FIXTURES) + "/" + GetParam().file;
    // The recordings may be absent on a machine, so that skips the test and does not fail it.
    if (!std::filesystem::exists(original)) {
        GTEST_SKIP() << "no real recording at " << original;
    }
    // A private copy: the tool holds what it reads exclusively, also against other processes,
    // so tests running in parallel must not open the shared recordings themselves.
    testsupport::TempFolder folder;
    const std::string path = folder.File(std::filesystem::path(original).filename().string());
    ASSERT_TRUE(testsupport::CopyFileTo(original, path));
    const InfoRun run = RunInfo("'" + path + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    for (const std::string& line : GetParam().lines) {
        // The newline is added here, so a listed line has to match up to its end, though not from
        // its start.
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << " in\n" << run.out;
    }
}

// The two spaces after PAD are right: the chunk ID has four characters and its last one is a
// space. A track's number is its place in the file, while the channel index is the recorder's, so
// the mono files show track 1 with index 3 or 2.
INSTANTIATE_TEST_SUITE_P(
    Recorders, InfoOnRealRecordings,
    testing::Values(RealCase{"wavinfo/sounddevices/A101_3.WAV",
                             {"channels: 2", "bits: 24", "frames: 48044", "start timecode: 12:40:14:00 at 24000/1001",
                              "scene: A101", "take: 3", "tape: 18Y12M31", "track 1: MKH516 A (channel index 1)",
                              "track 2: Boom (channel index 2)", "chunk iXML at 0x36E, 5226 bytes"}},
                    RealCase{"wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_Tr1.WAV",
                             {"channels: 1", "duration: 11.000 s", "start timecode: 22:40:10:00 at 25/1",
                              "scene: Scene_1_2AG", "take: 001", "tape: WINFO", "note: Test 01 wavinfo",
                              "track 1: BOOM (channel index 3)", "chunk PAD  at 0x18F8, 124664 bytes"}},
                    RealCase{"wavinfo/metacorder/Sr001-2C-01_02.WAV",
                             {"channels: 1", "track 1: Lav Georgie (channel index 2)"}}),
    [](const testing::TestParamInfo<RealCase>& test) { return testsupport::CaseName(test.index, test.param.file); });

}  // namespace
