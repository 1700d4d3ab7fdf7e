// What we write, read by other tools where they are installed: ffmpeg decoding strictly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliTest.h"
#include "tests/support/FileBytes.h"

namespace clitest {
namespace {

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command with standard error merged, and its exit status.
RunResult Shell(const std::string& command)
{
    RunResult result{0, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.out += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// 24-bit frames do not divide 2048: a fill that ended inside a frame made ffmpeg fail on the
// last packet. Every split and merge output decodes without an error.
TEST(Ffmpeg, DecodesEveryTwentyFourBitOutputWithoutAnError)
{
    if (!OnPath("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    TempFolder folder;
    const std::string source = folder.File("take.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(3, 24, 48000)).DataFrames(3001).WriteTo(source));
    const std::string out = folder.MakeFolder("out");
    RunResult split = RunCli("split --out " + Quoted(out) + " " + Quoted(source));
    ASSERT_EQ(split.status, 0) << split.out;
    std::vector<std::string> outputs = {out + "/take/take_1.wav", out + "/take/take_2.wav", out + "/take/take_3.wav"};
    for (const char* layout : {"1", "2", "3"}) {
        const std::string merged = folder.MakeFolder(std::string("merged") + layout);
        RunResult merge = RunCli(std::string("merge --layout ") + layout + " --out " + Quoted(merged) + " " +
                                 Quoted(out + "/take") + " take");
        ASSERT_EQ(merge.status, 0) << merge.out;
        outputs.push_back(merged + "/take.wav");
    }
    for (const std::string& output : outputs) {
        const RunResult decoded = Shell("ffmpeg -nostdin -v error -xerror -i " + Quoted(output) + " -f null -");
        EXPECT_EQ(decoded.status, 0) << output << "\n" << decoded.out;
        EXPECT_EQ(decoded.out, "") << output;
    }
}

// report --csv read back by Python's csv module: the real recordings' rows, and a note with a
// comma, quotes and a line break that must stay one field.
TEST(PythonCsv, ReadsTheReportOfTheRealRecordings)
{
    const std::string real = std::string(TM_REAL_FIXTURES) + "/wavinfo";
    if (!OnPath("python3") || !std::filesystem::is_directory(real)) {
        GTEST_SKIP() << "python3 or the real recordings are missing";
    }
    TempFolder folder;
    const std::string takes = folder.MakeFolder("takes");
    for (const char* file :
         {"sounddevices/A101_3.WAV", "metacorder/Sr001-2C-01_01.WAV", "metacorder/Sr001-2C-01_02.WAV",
          "zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_TrL_R.WAV"}) {
        const std::string name = std::filesystem::path(file).filename().string();
        ASSERT_TRUE(testsupport::CopyFileTo(real + "/" + file, takes + "/" + name));
    }
    const std::string ixml = "<BWFXML><SCENE>7, \"night\"</SCENE><NOTE>line one\r\nline two</NOTE></BWFXML>";
    ASSERT_TRUE(WaveBuilder()
                    .Chunk("iXML", testsupport::BytesOf(ixml))
                    .Fmt(WaveFormat::Pcm(2, 16, 48000))
                    .DataFrames(480)
                    .WriteTo(takes + "/odd.wav"));
    const RunResult report = RunCli("report --csv " + Quoted(takes) + " > " + Quoted(folder.File("report.csv")));
    ASSERT_EQ(report.status, 0) << report.out;
    // Rows as lines, fields joined by a unit separator, so the test reads them without a CSV parser.
    const RunResult parsed = Shell(
        "python3 -c 'import csv,sys; print(\"\\n\".join(\"\\x1f\".join(r) for r in csv.reader(open(sys.argv[1], "
        "newline=\"\"))))' " +
        Quoted(folder.File("report.csv")));
    ASSERT_EQ(parsed.status, 0) << parsed.out;
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    const std::string& out = parsed.out;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        // A line break inside a field was printed as it stands: a row ends where 16 fields are complete.
        std::vector<std::string> fields(1);
        for (std::size_t at = start; at < out.size(); ++at) {
            const char c = out[at];
            if (c == '\x1f') {
                fields.emplace_back();
            } else if (c == '\n' && fields.size() == 16) {
                end = at;
                break;
            } else {
                fields.back() += c;
            }
            end = at + 1;
        }
        rows.push_back(fields);
        start = end + 1;
    }
    ASSERT_EQ(rows.size(), 5u) << out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"file", "scene", "take", "tape", "circled", "timecode", "timecodeRate",
                                                 "dropFrame", "duration", "channels", "bits", "sampleRate", "tracks",
                                                 "note", "family", "index"}));
    EXPECT_EQ(rows[1][0], "A101_3.WAV");
    EXPECT_EQ(rows[1][1], "A101");
    EXPECT_EQ(rows[1][5], "12:40:14:00");
    EXPECT_EQ(rows[1][6], "24000/1001");
    EXPECT_EQ(rows[1][12], "MKH516 A; Boom");
    EXPECT_EQ(rows[2][0], "Scene_1_2AG-T001_TrL_R.WAV");
    EXPECT_EQ(rows[3][0], "Sr001-2C-01_01.WAV") << "the two Metacorder files are one set";
    EXPECT_EQ(rows[3][9], "2");
    EXPECT_EQ(rows[3][14], "1360855285");
    EXPECT_EQ(rows[4][0], "odd.wav");
    EXPECT_EQ(rows[4][1], "7, \"night\"");
    EXPECT_EQ(rows[4][13], "line one\r\nline two");
}

}  // namespace
}  // namespace clitest
