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

}  // namespace
}  // namespace mergetest
