// The lead's chunks of other kinds in the merged file: an MD5 made again over the merged audio.
#include <gtest/gtest.h>

#include "tests/monotopoly/MergeJobFixture.h"
#include "tests/support/Md5Of.h"

namespace mergetest {
namespace {

class MergeChunks : public MergeJobTest {};

// The lead's MD5 chunk describes the lead's audio; the merged file's is over its own data chunk.
TEST_F(MergeChunks, AnMd5ChunkIsMadeAgainOverTheMergedData)
{
    const WaveFormat format = WaveFormat::Pcm(1, 24, 48000);
    for (int number = 1; number <= 2; ++number) {
        WaveBuilder wave;
        wave.Chunk("MD5 ", std::vector<uint8_t>(16, 0xAB))
            .Fmt(format)
            .Data(MonoSamples(format, 900, static_cast<uint16_t>(number - 1)));
        WriteChannel(number, wave);
    }
    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const MergeRun run = Run(Channels({1, 2}), layout);
        ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
        const std::vector<uint8_t> file = Output();
        const ChunkWalkResult walk = WalkWritten(file);
        const WrittenChunk md5 = ChunkNamed(walk, "MD5 ");
        const WrittenChunk data = ChunkNamed(walk, "data");
        ASSERT_EQ(md5.size, 16u);
        EXPECT_EQ(BytesAt(file, md5.position + 8, 16), testsupport::Md5Of(file, data.position + 8, data.size));
    }
}

// A Pro Tools-like lead with its cue points ahead of the samples and its own chunks behind
// them: the filter leaves those out and the warning names them; --keep-all-chunks carries them.
TEST_F(MergeChunks, TheLeadsChunksBehindItsSamplesAreNamedOrCarried)
{
    const WaveFormat format = WaveFormat::Pcm(1, 16, 48000);
    for (int number = 1; number <= 2; ++number) {
        WaveBuilder wave;
        wave.Chunk("umid", std::vector<uint8_t>(24, 1))
            .Fmt(format)
            .Data(MonoSamples(format, 300, static_cast<uint16_t>(number - 1)));
        for (const char* id : {"FLLR", "regn", "umid", "DGDA"}) {
            wave.Chunk(id, std::vector<uint8_t>(10, static_cast<uint8_t>(id[0])));
        }
        WriteChannel(number, wave);
    }
    for (const bool keepAll : {false, true}) {
        SCOPED_TRACE(keepAll ? "keep all" : "filtered");
        MergeRequest request;
        request.hasStem = true;
        request.stem = "take";
        request.srcFolder = src;
        request.outFolder = out;
        request.present = Channels({1, 2});
        request.keepAllChunks = keepAll;
        const MergeRun run = RunRequest(request);
        ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
        const std::vector<std::string> ids = IdsOf(WalkWritten(Output()));
        const auto count = [&](const char* id) { return std::count(ids.begin(), ids.end(), id); };
        EXPECT_EQ(count("FLLR"), keepAll ? 1 : 0);
        EXPECT_EQ(count("regn"), keepAll ? 1 : 0);
        EXPECT_EQ(count("DGDA"), keepAll ? 1 : 0);
        EXPECT_EQ(count("umid"), keepAll ? 2 : 1) << "the one ahead of the samples travels";
        if (keepAll) {
            EXPECT_TRUE(run.reports.empty()) << run.reports.front();
        } else {
            ASSERT_EQ(run.reports.size(), 1u);
            EXPECT_EQ(run.reports[0], src + "/take_1.wav\r\n\r\nThese chunks behind the samples were not carried into "
                                            "the merged file: FLLR regn umid DGDA. The merge carries the chunks of "
                                            "other kinds that stand ahead of the samples; merge --keep-all-chunks "
                                            "carries these too.");
        }
    }
}

}  // namespace
}  // namespace mergetest
