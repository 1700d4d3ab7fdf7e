// The bytes after the samples that the split copies: a long run of zeros there (room a recorder
// reserved, a JUNK chunk) comes out byte for byte, and as a hole rather than as written blocks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/WaveBuilder.h"

namespace {

using splittest::SplitHarness;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr uint32_t kZeros = 4 * 1024 * 1024;

struct Tail {
    const char* name;
    WaveBuilder wave;  // samples and what follows them
    std::size_t tailBytes;  // the source's last bytes that the mono file ends with
};

void PrintTo(const Tail& tail, std::ostream* out)
{
    *out << tail.name;
}

std::vector<Tail> Tails()
{
    const WaveBuilder take = WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4800);
    std::vector<uint8_t> marked(kZeros, 0);
    marked[kZeros / 2] = 0x5A;
    return {
        {"RawZeros", WaveBuilder(take).Raw(std::vector<uint8_t>(kZeros, 0)), kZeros},
        {"AJunkChunkOfZeros", WaveBuilder(take).Chunk("JUNK", std::vector<uint8_t>(kZeros, 0)), kZeros + 8},
        {"ZerosWithOneByteInThem", WaveBuilder(take).Raw(marked), kZeros},
    };
}

// Bytes that the file system has given the file, from its block count.
int64_t AllocatedBytes(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_blocks) * 512 : -1;
}

class SplitZeroTail : public testing::TestWithParam<Tail> {};

TEST_P(SplitZeroTail, IsCopiedWholeAsAHole)
{
    const Tail& tail = GetParam();
    SplitHarness h;
    const std::string source = h.Source("take.wav", tail.wave);
    ASSERT_EQ(h.Split(source, 0x1).result, JobResult::Completed) << testing::PrintToString(h.reports);

    const std::vector<uint8_t> in = tail.wave.Bytes();
    const std::vector<uint8_t> mono = h.Mono("take", 1);
    ASSERT_GE(mono.size(), tail.tailBytes);
    EXPECT_TRUE(std::equal(in.end() - static_cast<std::ptrdiff_t>(tail.tailBytes), in.end(),
                           mono.end() - static_cast<std::ptrdiff_t>(tail.tailBytes)));
    // A file system without holes stores the zeros; the bytes are what counts there.
    const std::string probe = h.outFolder + "/probe";
    const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, kZeros), 0);
    close(fd);
    const bool holes = AllocatedBytes(probe) == 0;
    unlink(probe.c_str());
    if (holes) {
        EXPECT_LT(AllocatedBytes(h.MonoPath("take", 1)), int64_t{kZeros} / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Tails, SplitZeroTail, testing::ValuesIn(Tails()),
                         [](const testing::TestParamInfo<Tail>& test) { return std::string(test.param.name); });

}  // namespace
