// Merges whose output passes 4 GiB: RF64 in each layout, read back by libsndfile with the right
// frame count and channel order. The channel files are sparse except windows of the pattern.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monotopoly/MergeJob.h"
#include "tests/large/SparseWave.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::LE32At;
using testsupport::TextAt;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Builds two long mono files, merges them with RunMergeJob into one three-channel file past 4 GiB,
// and checks that file twice: its header bytes directly, then its audio through libsndfile. Only
// three short windows of frames hold the pattern: at the start, across the 4 GiB offset and at the
// end. The same window starts are used for writing and for reading back, so source and output can
// be compared without going through all the samples. Each layout runs as a test of its own.
constexpr uint32_t kWindowFrames = 4096;
const WaveFormat kMono16 = WaveFormat::Pcm(1, 16, 48000);
// Channels 1 and 3 of 725,000,000 frames: 3 x 2 bytes a frame make 4.35 GB of samples.
constexpr uint64_t kFrames = 725000000;

class NoStatus : public IStatusLine {
public:
    void SetText(const char*) override {}
};

// Keeps the last range and position, so that the test can compare them once the job has returned.
class LastProgress : public IProgressBar {
public:
    void SetRange(uint32_t, uint32_t high) override { upper = high; }
    void SetPos(uint32_t position) override { last = position; }
    uint32_t upper = 0;
    uint32_t last = 0;
};

// The low half comes first. The high half is widened before the shift, since shifting a 32-bit
// value by 32 is undefined.
uint64_t LE64At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return LE32At(bytes, offset) | uint64_t{LE32At(bytes, offset + 4)} << 32;
}

class LargeMerge : public testing::TestWithParam<int> {};

TEST_P(LargeMerge, OutputPast4GiBIsRf64WithTheLayoutsFirstSampleOffset)
{
    const int layout = GetParam();
    testsupport::TempFolder temp;
    // A lack of disk space says nothing about the merge, so the test is skipped and not failed.
    if (largetest::FreeBytesAt(temp.Path()) < 12 * (uint64_t{1} << 30)) {
        GTEST_SKIP() << "less than 12 GiB free at " << temp.Path();
    }
    const std::string srcFolder = temp.MakeFolder("src");
    const std::string outFolder = temp.MakeFolder("out");
    const uint64_t sampleOffset = layout == 3 ? 4096 : 32768;
    // The output frame at which the file offset reaches 4 GiB, at 6 bytes a frame: for an offset
    // of 32768 that is frame 715822421, well before the last one.
    const uint64_t at4GiB = ((uint64_t{1} << 32) - sampleOffset) / 6;
    // The middle window begins 2048 frames before that point, so it reads across the place where
    // 32-bit offsets would wrap.
    const std::vector<uint64_t> starts = {0, at4GiB - kWindowFrames / 2, kFrames - kWindowFrames};
    // Channels count from 0 here but from 1 in the file names, so take_1.wav and take_3.wav are
    // written and channel 2 has no file.
    for (uint16_t channel : {0, 2}) {
        WaveBuilder header;
        // The header is built with no samples but states the full 1,450,000,000 bytes, which still
        // fits 32 bits; the file is then extended to that length.
        header.Fmt(kMono16).Data({}).StatedSize(static_cast<uint32_t>(kFrames * 2));
        const std::vector<uint8_t> bytes = header.Bytes();
        const std::string path = srcFolder + "/take_" + std::to_string(channel + 1) + ".wav";
        ASSERT_TRUE(largetest::WriteSparseWave(path, bytes, kFrames * 2));
        for (uint64_t first : starts) {
            ASSERT_TRUE(largetest::WriteBytesAt(path, bytes.size() + first * 2,
                                                largetest::PatternWindow(kMono16, first, kWindowFrames, channel)));
        }
    }

    MergeRequest request;
    request.hasStem = true;
    request.stem = "take";
    request.srcFolder = srcFolder;
    request.outFolder = outFolder;
    // The gap in the middle must still take up a channel in the output, filled with silence.
    request.present = {true, false, true};
    request.layout = layout;
    NoStatus line1;
    NoStatus line2;
    LastProgress progress;
    CancelFlag cancel{0};
    std::vector<std::string> reports;
    // A question from the job is answered with Ok, and reports are collected because a clean merge
    // must make none.
    const JobOutcome outcome = RunMergeJob(
        request, &line1, &line2, &progress, &cancel, [](const std::string&) { return Answer::Ok; },
        [&reports](const std::string& text) { reports.push_back(text); });
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(progress.last, progress.upper) << "the bar ends full";
    // Without this, a bar that was never set would pass the check above as 0 equal to 0.
    EXPECT_GT(progress.upper, 0u);

    const std::string outPath = outFolder + "/take.wav";
    const uint64_t fileSize = std::filesystem::file_size(outPath);
    const std::vector<uint8_t> head = largetest::ReadBytesAt(outPath, 0, sampleOffset);
    EXPECT_EQ(TextAt(head, 0, 4), "RF64");
    // RF64 sets the 32-bit size to this value and keeps the real one in the ds64 chunk, which is
    // read next.
    EXPECT_EQ(LE32At(head, 4), 0xFFFFFFFFu);
    EXPECT_EQ(TextAt(head, 8, 8), "WAVEds64");
    EXPECT_EQ(LE32At(head, 16), 28u);
    // The ds64 body starts at byte 20 with three 64-bit numbers: the RIFF size, the data size at
    // 28 and the sample count at 36. Its 28 bytes end at 48, where the next chunk begins.
    EXPECT_EQ(LE64At(head, 20), fileSize - 8);
    const uint64_t dataSize = LE64At(head, 28);
    // Whole 2048-byte blocks of whole 6-byte frames; the sample count counts the fill's frames too.
    EXPECT_EQ(dataSize, (kFrames * 6 + 6143) / 6144 * 6144);
    // The 4,350,000,000 bytes of samples are filled up by 1152 to 708008 blocks of 6144, which
    // makes 725,000,192 frames.
    EXPECT_EQ(LE64At(head, 36), dataSize / 6);
    EXPECT_EQ(TextAt(head, 48, 4), "bext") << "the layout follows the ds64 chunk";
    // The pad chunk ends where the data chunk's header begins, 8 bytes before the first sample.
    std::size_t position = 48;
    // Steps from chunk to chunk by the stated sizes and adds no pad byte, so it relies on even
    // sizes. The bound keeps the ID and the size within the bytes read.
    while (position + 8 < head.size() && TextAt(head, position, 4) != "pad ") {
        position += 8 + LE32At(head, position + 4);
    }
    ASSERT_EQ(TextAt(head, position, 4), "pad ");
    EXPECT_EQ(position + 8 + LE32At(head, position + 4), sampleOffset - 8);
    EXPECT_EQ(TextAt(head, sampleOffset - 8, 4), "data");
    EXPECT_EQ(LE32At(head, sampleOffset - 4), 0xFFFFFFFFu);

    testsupport::SndfileAudio audio;
    std::string error;
    for (uint64_t first : starts) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(testsupport::ReadWithSndfile(outPath, &audio, &error, kWindowFrames, static_cast<int64_t>(first)))
            << error;
        EXPECT_EQ(audio.channels, 3);
        // The count is that of the whole file, fill included, although just one window is read.
        EXPECT_EQ(audio.frames, static_cast<int64_t>(dataSize / 6));
        EXPECT_EQ(audio.channelBytes[0], largetest::ChannelWindow(kMono16, first, kWindowFrames, 0));
        // Silence in the middle also shows that channel 3 was not moved up into the empty place.
        EXPECT_EQ(audio.channelBytes[1], std::vector<uint8_t>(kWindowFrames * 2, 0)) << "channel 2 is silent";
        EXPECT_EQ(audio.channelBytes[2], largetest::ChannelWindow(kMono16, first, kWindowFrames, 2));
    }
    std::filesystem::remove(outPath);
}

// The layout number goes into the test's name, so a failure tells which layout it was.
INSTANTIATE_TEST_SUITE_P(Layouts, LargeMerge, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& test) { return "VdBwf" + std::to_string(test.param); });

}  // namespace
