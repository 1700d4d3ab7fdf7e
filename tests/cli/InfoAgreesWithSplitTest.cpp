// info tells what the split does with a file: the same refusal in the same words, the same
// frames, the same warnings; on hostile files, on real recordings and under a memory cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliTest.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace clitest {
namespace {

const WaveFormat kStereo16 = WaveFormat::Pcm(2, 16, 48000);
constexpr std::size_t kMonoFirstSample = 32768;

// The value of "<key>: " in info's text; "" when there is no such line.
std::string Field(const std::string& out, const std::string& key)
{
    const std::size_t at = out.find("\n" + key + ": ");
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t begin = at + key.size() + 3;
    return out.substr(begin, out.find('\n', begin) - begin);
}

// The reason in the split's message: the line after the file's name and the blank line.
std::string SplitReason(const std::string& out)
{
    const std::size_t at = out.find("\n\n");
    if (at == std::string::npos) {
        return out;
    }
    return out.substr(at + 2, out.find('\n', at + 2) - at - 2);
}

struct HostileCase {
    const char* name;
    WaveBuilder wave;
    int64_t frames;  // -1: both refuse the file
    const char* warning;  // part of the one warning both give; "" for none
};

std::vector<HostileCase> HostileCases()
{
    WaveFormat noChannels = kStereo16;
    noChannels.channels = 0;
    noChannels.blockAlign = 2;
    WaveFormat packed4 = WaveFormat::Pcm(2, 4, 8000);
    packed4.blockAlign = 1;
    const std::vector<uint8_t> zeros(8 << 20, 0);
    return {
        {"AllOnesSize", WaveBuilder().Fmt(kStereo16).DataFrames(300).StatedSize(0xFFFFFFFF), 300, "0xFFFFFFFF"},
        {"SizeZero", WaveBuilder().Fmt(kStereo16).DataFrames(300).StatedSize(0), 300, "says 0"},
        {"TruncatedTake", WaveBuilder().Fmt(kStereo16).DataFrames(1000).TruncateTo(1000), 239, "shorter"},
        {"EightMiBOfZerosBehind", WaveBuilder().Fmt(kStereo16).DataFrames(300).Raw(zeros), 300, ""},
        {"SpacePadByte", WaveBuilder().Fmt(kStereo16).Chunk("odd ", {1, 2, 3}).PadByte(' ').DataFrames(300), 300, ""},
        {"EmptyDataWithChunksBehind", WaveBuilder().Fmt(kStereo16).Data({}).Chunk("umid", std::vector<uint8_t>(24)), 0,
         ""},
        {"Rf64WithoutDs64", WaveBuilder().RiffId("RF64").Fmt(kStereo16).DataFrames(30), -1, ""},
        {"ZeroChannels", WaveBuilder().Fmt(noChannels).DataFrames(30), -1, ""},
        {"Packed4Bit", WaveBuilder().Fmt(packed4).Data(std::vector<uint8_t>(64, 0x12)), -1, ""},
        {"IxmlBeforeFmtRunsPastTheEnd",
         WaveBuilder().Chunk("iXML", testsupport::BytesOf("<BWFXML/>")).StatedSize(50000).Fmt(kStereo16).DataFrames(30),
         -1, ""},
        {"FmtBehindSamplesThatRunToTheEnd", WaveBuilder().DataFrames(30).StatedSize(0).Fmt(kStereo16), -1, ""},
        {"NotRiff", WaveBuilder().NoRiffHeader().Fmt(kStereo16).DataFrames(30), -1, ""},
    };
}

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class InfoOnHostileFile : public testing::TestWithParam<HostileCase> {};

TEST_P(InfoOnHostileFile, AgreesWithTheSplit)
{
    const HostileCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.File("take.wav");
    ASSERT_TRUE(c.wave.WriteTo(path));
    const std::string out = folder.File("out");
    std::filesystem::create_directory(out);

    const RunResult info = RunCli("info " + Quoted(path));
    const RunResult split = RunCli("split --quiet --out " + Quoted(out) + " " + Quoted(path));
    EXPECT_EQ(info.status, split.status) << info.out << "\n" << split.out;
    EXPECT_LT(info.out.size(), 4096u) << "a line per chunk met, none for the bytes that are no chunk";
    if (c.frames < 0) {
        EXPECT_EQ(info.status, 1);
        EXPECT_EQ(Field(info.out, "problem"), SplitReason(split.out)) << info.out;
        return;
    }
    ASSERT_EQ(split.status, 0) << split.out;
    EXPECT_EQ(Field(info.out, "frames"), std::to_string(c.frames)) << info.out;
    EXPECT_EQ(Field(info.out, "problem"), "");
    EXPECT_EQ(Field(info.out, "warning"), std::string(c.warning).empty() ? "" : SplitReason(split.out)) << split.out;
    EXPECT_NE(Field(info.out, "warning").find(c.warning), std::string::npos) << info.out;
    // The mono file of channel 1 holds those frames of the source and silence after them.
    const std::vector<uint8_t> mono = testsupport::ReadFileBytes(out + "/take/take_1.wav");
    const auto frames = static_cast<std::size_t>(c.frames);
    ASSERT_GE(mono.size(), kMonoFirstSample + 2 * frames + 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::vector<uint8_t> sample = testsupport::PatternSample(kStereo16, static_cast<uint32_t>(frame), 0);
        ASSERT_TRUE(std::equal(sample.begin(), sample.end(), mono.begin() + kMonoFirstSample + 2 * frame)) << frame;
    }
    if (frames == 0) {
        EXPECT_EQ(testsupport::LE32At(mono, kMonoFirstSample - 4), 0u) << "an empty data chunk";
    } else {
        EXPECT_EQ(mono[kMonoFirstSample + 2 * frames], 0);
        EXPECT_EQ(mono[kMonoFirstSample + 2 * frames + 1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, InfoOnHostileFile, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& test) { return std::string(test.param.name); });

// Every real recording: refused by both or by neither, and the frames that info gives are those
// that libsndfile reads and that each mono file holds before its fill.
TEST(InfoOnRealRecordings, AgreesWithTheSplit)
{
    const std::filesystem::path real(TM_REAL_FIXTURES);
    if (!std::filesystem::is_directory(real)) {
        GTEST_SKIP() << "no real recordings at " << real;
    }
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(real)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".wav" && extension != ".WAV")) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // A private copy: the tool holds what it reads, also against other processes.
        TempFolder folder;
        const std::string path = folder.File("take.wav");
        ASSERT_TRUE(testsupport::CopyFileTo(entry.path().string(), path));
        const std::string out = folder.File("out");
        std::filesystem::create_directory(out);
        const RunResult info = RunCli("info " + Quoted(path));
        const RunResult split = RunCli("split --quiet --channels 1 --out " + Quoted(out) + " " + Quoted(path));
        ASSERT_EQ(info.status, split.status) << info.out << "\n" << split.out;
        if (split.status != 0) {
            EXPECT_EQ(Field(info.out, "problem"), SplitReason(split.out));
            continue;
        }
        const uint64_t frames = std::stoull(Field(info.out, "frames"));
        testsupport::SndfileAudio audio;
        std::string error;
        // libsndfile counts whole frames; the split gives a partial last frame its samples too.
        if (testsupport::ReadWithSndfile(path, &audio, &error, 0)) {
            EXPECT_GE(frames, static_cast<uint64_t>(audio.frames));
            EXPECT_LE(frames, static_cast<uint64_t>(audio.frames) + 1);
        }
        testsupport::SndfileAudio mono;
        ASSERT_TRUE(testsupport::ReadWithSndfile(out + "/take/take_1.wav", &mono, &error, 0)) << error;
        // The fill rounds the samples up to whole 2048-byte blocks that are whole samples too.
        const auto fillUnit = static_cast<uint64_t>(std::lcm(2048, mono.bytesPerSample) / mono.bytesPerSample);
        EXPECT_GE(static_cast<uint64_t>(mono.frames), frames);
        EXPECT_LT(static_cast<uint64_t>(mono.frames), frames + fillUnit) << "the samples and less than a fill unit";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A plain RIFF past 4 GiB whose data size kept only its low 32 bits (sparse, so it costs no
// disk), and a take with 8 MiB of zeros behind it: info reads each within a 256 MiB address
// space, in a few lines, with the frames that the split writes.
TEST(InfoUnderAMemoryCap, ReadsASparse4GiBTakeAndAZeroTail)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap allows";
#endif
#endif
    TempFolder folder;
    const std::string large = folder.File("large.wav");
    const uint64_t dataBytes = (uint64_t{4} << 30) + (1 << 20);
    const std::vector<uint8_t> head =
        WaveBuilder().Fmt(kStereo16).Data({}).StatedSize(static_cast<uint32_t>(dataBytes)).Bytes();
    ASSERT_TRUE(testsupport::WriteSparseFile(large, head, static_cast<int64_t>(head.size() + dataBytes)));
    const std::string zeroTail = folder.File("tail.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(kStereo16).DataFrames(4800).Raw(std::vector<uint8_t>(8 << 20)).WriteTo(zeroTail));

    const RunResult wrapped = RunCliUnder("ulimit -v 262144;", "info " + Quoted(large));
    EXPECT_EQ(wrapped.status, 0) << wrapped.out;
    EXPECT_EQ(Field(wrapped.out, "frames"), std::to_string(dataBytes / 4)) << wrapped.out;
    EXPECT_NE(Field(wrapped.out, "warning").find("run to the end of the file"), std::string::npos) << wrapped.out;
    EXPECT_LT(wrapped.out.size(), 2048u) << wrapped.out;

    const RunResult tail = RunCliUnder("ulimit -v 262144;", "info " + Quoted(zeroTail));
    EXPECT_EQ(tail.status, 0) << tail.out;
    EXPECT_EQ(Field(tail.out, "frames"), "4800");
    EXPECT_EQ(Field(tail.out, "end of chunks"), "The chunks end at offset 0x4B2C, where the bytes are no chunk ID.");
    EXPECT_LT(tail.out.size(), 2048u) << tail.out;
}

}  // namespace
}  // namespace clitest
