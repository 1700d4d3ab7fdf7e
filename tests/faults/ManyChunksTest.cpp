// A lead file of a million small foreign chunks: the merge carries them, and a cancel reaches
// the chunk search and the chunk copies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/JobRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"
#include "wave/WaveFile.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr uint32_t kMillion = 1000000;

// The ID of the k-th chunk: "F" and three letters.
std::string IdOf(uint32_t k)
{
    return {'F', static_cast<char>('A' + k % 26), static_cast<char>('A' + k / 26 % 26),
            static_cast<char>('A' + k / 676 % 26)};
}

// count chunks, each with a 2-byte body: 10 bytes apiece.
std::vector<uint8_t> SmallChunks(uint32_t count)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(std::size_t{count} * 10);
    for (uint32_t k = 0; k < count; ++k) {
        const std::string id = IdOf(k);
        bytes.insert(bytes.end(), id.begin(), id.end());
        const uint8_t sizeAndBody[6] = {2, 0, 0, 0, static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8)};
        bytes.insert(bytes.end(), sizeAndBody, sizeAndBody + 6);
    }
    return bytes;
}

class ManyChunks : public testing::Test {
protected:
    // <src>/take_1.wav: fmt, the chunks, then 100 samples.
    void WriteLead(uint32_t chunks)
    {
        ASSERT_TRUE(WaveBuilder()
                        .Fmt(WaveFormat::Pcm(1, 16, 48000))
                        .Raw(SmallChunks(chunks))
                        .DataFrames(100)
                        .WriteTo(src + "/take_1.wav"));
    }
    std::string Output() const { return out + "/take.wav"; }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

// Every chunk of the lead is in the merged file, in order, whichever side of the samples the
// layout puts them.
TEST_F(ManyChunks, AreAllCarriedOver)
{
    WriteLead(100000);
    for (int layout : {1, 3}) {
        const JobRun run = RunMerge(MergeOf(src, "take", out, {1}, layout), nullptr, Answer::Ok);
        ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
        CWaveFile merged;
        ASSERT_TRUE(merged.OpenRead(Output().c_str()));
        ASSERT_EQ(merged.ScanForeignChunks(), 100000) << "layout " << layout;
        char id[4];
        uint32_t size = 0;
        ASSERT_TRUE(merged.GetForeignChunk(99999, id, &size));
        EXPECT_EQ(std::string(id, 4), IdOf(99999));
        EXPECT_EQ(size, 2u);
    }
}

// The flag raised while the chunks are sought or copied ends the merge, and the half-written
// file goes. The bound only tells a merge that ignores the flag (minutes) from one that stops.
TEST_F(ManyChunks, CancelWhileTheChunksAreSoughtOrCopiedEndsTheMerge)
{
    WriteLead(kMillion);
    QuietStatus line1;
    QuietStatus line2;
    CancellingProgress progress;
    CancelFlag cancel{0};
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel.store(1);
    });
    const JobOutcome outcome = RunMergeJob(
        MergeOf(src, "take", out, {1}, 1), &line1, &line2, &progress, &cancel,
        [](const std::string&) { return Answer::Ok; }, [](const std::string&) {});
    canceller.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(outcome.result, JobResult::Cancelled) << outcome.message;
    EXPECT_LT(seconds, 30.0);
    EXPECT_FALSE(std::filesystem::exists(Output()));
}

// Layouts 2 and 3 copy the chunks after the samples: a cancel that comes with the last block
// of samples is seen by the chunk copies.
TEST_F(ManyChunks, CancelAfterTheSamplesStopsTheChunkCopies)
{
    WriteLead(kMillion);
    CancellingProgress progress;
    progress.cancelAtPosition = 1;  // 200 sample bytes: one block
    const JobRun run = RunMerge(MergeOf(src, "take", out, {1}, 3), &progress, Answer::Ok);
    EXPECT_EQ(run.outcome.result, JobResult::Cancelled) << run.outcome.message;
    EXPECT_TRUE(run.reports.empty());
    EXPECT_FALSE(std::filesystem::exists(Output()));
}

}  // namespace
}  // namespace faulttest
