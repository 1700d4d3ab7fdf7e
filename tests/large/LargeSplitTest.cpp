// Splits of sources past 4 GiB: an RF64 mono take whose mono file is RF64 too, and a plain RIFF
// take whose sizes hold 0xFFFFFFFF. The samples are a hole except windows at the start, at 4 GiB
// and at the end, which are compared through libsndfile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"

#include "tests/large/SparseWave.h"
#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace {

using splittest::SplitHarness;
using testsupport::Ds64Options;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr uint64_t k4GiB = uint64_t{1} << 32;
constexpr uint32_t kWindowFrames = 4096;

// Frames where the windows begin: the start, the frame that holds source byte 4 GiB, the end.
std::vector<uint64_t> WindowStarts(uint64_t frames, uint64_t frameAt4GiB)
{
    return {0, frameAt4GiB - kWindowFrames / 2, frames - kWindowFrames};
}

void WriteWindows(const std::string& path, uint64_t dataStart, const WaveFormat& format,
                  const std::vector<uint64_t>& starts)
{
    for (uint64_t first : starts) {
        ASSERT_TRUE(largetest::WriteBytesAt(path, dataStart + first * format.BlockAlign(),
                                            largetest::PatternWindow(format, first, kWindowFrames)));
    }
}

// Channel channel of the mono file reads back as the pattern in every window.
void ExpectWindows(const std::string& monoPath, const WaveFormat& format, uint16_t channel, uint64_t frames,
                   const std::vector<uint64_t>& starts)
{
    testsupport::SndfileAudio mono;
    std::string error;
    for (uint64_t first : starts) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(testsupport::ReadWithSndfile(monoPath, &mono, &error, kWindowFrames, static_cast<int64_t>(first)))
            << error;
        EXPECT_EQ(mono.channels, 1);
        EXPECT_GE(mono.frames, static_cast<int64_t>(frames));
        EXPECT_EQ(mono.channelBytes[0], largetest::ChannelWindow(format, first, kWindowFrames, channel));
    }
}

// Counts the bytes that the file layer writes while it lives.
class WrittenBytes {
public:
    WrittenBytes()
    {
        s_count = 0;
        platform::SetSystemCalls(&m_calls);
    }
    ~WrittenBytes() { platform::SetSystemCalls(nullptr); }
    WrittenBytes(const WrittenBytes&) = delete;
    WrittenBytes& operator=(const WrittenBytes&) = delete;

    uint64_t Count() const { return s_count; }

private:
    static ssize_t CountedWrite(int fd, const void* buffer, std::size_t count, off_t offset)
    {
        const ssize_t written = ::pwrite(fd, buffer, count, offset);
        if (written > 0) {
            s_count += static_cast<uint64_t>(written);
        }
        return written;
    }
    static inline uint64_t s_count = 0;
    platform::SystemCalls m_calls{::pread, CountedWrite};
};

class LargeSplit : public testing::Test {
protected:
    void SetUp() override
    {
        if (largetest::FreeBytesAt(h.temp.Path()) < 12 * (uint64_t{1} << 30)) {
            GTEST_SKIP() << "less than 12 GiB free at " << h.temp.Path();
        }
    }
    SplitHarness h;
};

// A mono RF64 take of 4 GiB + 2 MiB: its mono file passes 4 GiB and is RF64 with a ds64 chunk right
// after "WAVE", the first sample at 32768 and the chunk after the samples carried behind them.
TEST_F(LargeSplit, Rf64SourcePast4GiBGivesAnRf64MonoFile)
{
    const WaveFormat format = WaveFormat::Pcm(1, 16, 48000);
    const uint64_t dataBytes = k4GiB + (uint64_t{2} << 20);
    const uint64_t frames = dataBytes / 2;
    Ds64Options options;
    options.dataSize = dataBytes;
    WaveBuilder header;
    header.Ds64(options).Chunk("bext", std::vector<uint8_t>(858)).Fmt(format).Data({});
    std::vector<uint8_t> headerBytes = header.Bytes();
    // An iXML of odd length that the split edits (its FILE_UID): the mono file's stays even, which
    // readers of RF64 files need to find the chunk after it.
    const std::string ixml = "<BWFXML><FILE_UID>ABC</FILE_UID></BWFXML>";
    ASSERT_EQ(ixml.size() % 2, 1u);
    const std::vector<uint8_t> tail = WaveBuilder().NoRiffHeader().Chunk("iXML", testsupport::BytesOf(ixml)).Bytes();
    const uint64_t fileSize = headerBytes.size() + dataBytes + tail.size();
    for (int k = 0; k < 8; ++k) {
        headerBytes[20 + k] = static_cast<uint8_t>((fileSize - 8) >> (8 * k));  // the real RIFF size in ds64
    }
    const std::string path = h.temp.MakeFolder("src") + "/long.wav";
    ASSERT_TRUE(largetest::WriteSparseWave(path, headerBytes, dataBytes, tail));
    const std::vector<uint64_t> starts = WindowStarts(frames, k4GiB / 2);
    WriteWindows(path, headerBytes.size(), format, starts);

    const JobOutcome outcome = h.Split(path, 0x1);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    EXPECT_TRUE(h.reports.empty()) << h.reports.front();
    const std::string monoPath = h.MonoPath("long", 1);
    const std::vector<uint8_t> head = largetest::ReadBytesAt(monoPath, 0, 32768);
    EXPECT_EQ(testsupport::TextAt(head, 0, 4), "RF64");
    EXPECT_EQ(testsupport::LE32At(head, 4), 0xFFFFFFFFu);
    EXPECT_EQ(testsupport::TextAt(head, 8, 8), "WAVEds64");
    EXPECT_EQ(testsupport::TextAt(head, 32760, 4), "data");
    EXPECT_EQ(testsupport::LE32At(head, 32764), 0xFFFFFFFFu);
    const uint64_t monoSize = std::filesystem::file_size(monoPath);
    const uint64_t riffSize = testsupport::LE32At(head, 20) | uint64_t{testsupport::LE32At(head, 24)} << 32;
    const uint64_t monoData = testsupport::LE32At(head, 28) | uint64_t{testsupport::LE32At(head, 32)} << 32;
    const uint64_t sampleCount = testsupport::LE32At(head, 36) | uint64_t{testsupport::LE32At(head, 40)} << 32;
    EXPECT_EQ(riffSize, monoSize - 8);
    EXPECT_EQ(monoData, dataBytes);  // a multiple of 2048 already
    EXPECT_EQ(sampleCount, frames);
    const std::vector<uint8_t> monoTail = largetest::ReadBytesAt(monoPath, 32768 + monoData, 8 + ixml.size() + 1);
    EXPECT_EQ(testsupport::TextAt(monoTail, 0, 4), "iXML");
    EXPECT_EQ(testsupport::LE32At(monoTail, 4), ixml.size() + 1) << "the edited text padded to an even size";
    EXPECT_NE(testsupport::TextAt(monoTail, 8, ixml.size()), ixml) << "the mono file's own FILE_UID";
    EXPECT_EQ(monoSize, 32768 + monoData + 8 + ixml.size() + 1);
    ExpectWindows(monoPath, format, 0, frames, starts);
    std::filesystem::remove(monoPath);
}

// A plain RIFF take of 4.3 GB with 0xFFFFFFFF sizes and a partial last frame: every whole frame is
// split, with the warning, and nothing is copied after the samples.
TEST_F(LargeSplit, PlainRiffOfAllOnesSplitsEveryWholeFrame)
{
    const WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    const uint64_t frames = 1075000000;  // 4.3 GB of stereo 16-bit
    const uint64_t dataBytes = frames * 4 + 3;
    WaveBuilder header;
    header.Fmt(format).Data({}).StatedSize(0xFFFFFFFF).RiffSize(0xFFFFFFFF);
    const std::vector<uint8_t> headerBytes = header.Bytes();
    const std::string path = h.temp.MakeFolder("src") + "/take.wav";
    ASSERT_TRUE(largetest::WriteSparseWave(path, headerBytes, dataBytes));
    const std::vector<uint64_t> starts = WindowStarts(frames, k4GiB / 4);
    WriteWindows(path, headerBytes.size(), format, starts);

    const JobOutcome outcome = h.Split(path, 0x3);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_NE(h.reports[0].find("run to the end of the file: 4300000000 bytes in 1075000000 whole frames"),
              std::string::npos)
        << h.reports[0];
    for (uint16_t channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const std::string monoPath = h.MonoPath("take", channel + 1);
        const std::vector<uint8_t> head = largetest::ReadBytesAt(monoPath, 0, 32768);
        EXPECT_EQ(testsupport::TextAt(head, 0, 4), "RIFF");
        const uint64_t monoSize = std::filesystem::file_size(monoPath);
        EXPECT_EQ(testsupport::LE32At(head, 4), monoSize - 8);
        const uint64_t sampleBytes = frames * 2;
        const uint64_t stored = (sampleBytes + 2047) / 2048 * 2048;
        EXPECT_EQ(testsupport::LE32At(head, 32764), stored);
        EXPECT_EQ(monoSize, 32768 + stored) << "nothing after the samples";
        ExpectWindows(monoPath, format, channel, frames, starts);
        std::filesystem::remove(monoPath);
    }
}

// A mono RIFF take just under the RIFF limit whose 4000 odd chunks leave out their pad bytes: its
// mono file would pass the limit by the pads it gains, so it is written as RF64 instead of
// getting a RIFF size that wraps, and written once: the size is known before the first byte.
TEST_F(LargeSplit, MonoFileThatItsPadBytesPushPastTheRiffLimitIsRf64)
{
    const WaveFormat format = WaveFormat::Pcm(1, 16, 48000);
    constexpr int kOddChunks = 4000;
    WaveBuilder header;
    header.Fmt(format);
    for (int k = 0; k < kOddChunks; ++k) {
        header.Chunk("odd ", {7}).NoPad();
    }
    const uint64_t headerSize = 12 + 24 + kOddChunks * 9 + 8;
    const uint64_t riffLimit = 0xFFFFFFFFull + 8;
    const uint64_t dataBytes = (riffLimit - headerSize) / 2048 * 2048;
    header.Data({}).StatedSize(static_cast<uint32_t>(dataBytes));
    header.RiffSize(static_cast<uint32_t>(headerSize + dataBytes - 8));
    const std::vector<uint8_t> headerBytes = header.Bytes();
    ASSERT_EQ(headerBytes.size(), headerSize);
    const std::string path = h.temp.MakeFolder("src") + "/edge.wav";
    ASSERT_TRUE(largetest::WriteSparseWave(path, headerBytes, dataBytes));
    const uint64_t frames = dataBytes / 2;
    const std::vector<uint64_t> starts = {0, frames / 2, frames - kWindowFrames};
    WriteWindows(path, headerSize, format, starts);

    WrittenBytes written;
    const JobOutcome outcome = h.Split(path, 0x1);
    const uint64_t writtenBytes = written.Count();
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    const std::string monoPath = h.MonoPath("edge", 1);
    const uint64_t monoHeader = 12 + 36 + 24 + kOddChunks * 10 + 8;  // ds64 added, every odd chunk padded
    const std::vector<uint8_t> head = largetest::ReadBytesAt(monoPath, 0, monoHeader);
    EXPECT_EQ(testsupport::TextAt(head, 0, 4), "RF64");
    EXPECT_EQ(testsupport::TextAt(head, 8, 8), "WAVEds64");
    EXPECT_EQ(testsupport::TextAt(head, 72, 9), std::string("odd \x01\0\0\0\x07", 9));
    EXPECT_EQ(head[81], 0) << "the pad byte";
    EXPECT_EQ(testsupport::TextAt(head, monoHeader - 8, 4), "data");
    const uint64_t monoSize = std::filesystem::file_size(monoPath);
    EXPECT_EQ(monoSize, monoHeader + dataBytes);
    // The header's fields are written again once the sizes are known; the samples go once.
    EXPECT_GE(writtenBytes, monoSize);
    EXPECT_LT(writtenBytes, monoSize + 65536);
    const uint64_t riffSize = testsupport::LE32At(head, 20) | uint64_t{testsupport::LE32At(head, 24)} << 32;
    const uint64_t monoData = testsupport::LE32At(head, 28) | uint64_t{testsupport::LE32At(head, 32)} << 32;
    EXPECT_EQ(riffSize, monoSize - 8);
    EXPECT_EQ(monoData, dataBytes);
    // Read as bytes: libsndfile's RF64 reader does not step over the pad byte of an odd chunk.
    for (uint64_t first : starts) {
        EXPECT_EQ(largetest::ReadBytesAt(monoPath, monoHeader + first * 2, kWindowFrames * 2),
                  largetest::ChannelWindow(format, first, kWindowFrames, 0))
            << first;
    }
    std::filesystem::remove(monoPath);
}

}  // namespace
