// The data chunk's fill and size: whole 2048-byte blocks of whole frames, and the ds64 sample count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/DataChunkEnd.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "wave/WaveFile.h"

namespace {

using testsupport::LE32At;
using testsupport::PrintTo;

struct FillCase {
    const char* name;
    uint64_t sampleBytes;
    uint32_t blockAlign;
    uint32_t fill;
};

class BlockFill : public testing::TestWithParam<FillCase> {};

// A fill that ended inside a frame leaves readers a partial frame; 2048-byte blocks stay.
TEST_P(BlockFill, ReachesAMultipleOfBothTheBlockAndTheFrame)
{
    const FillCase& c = GetParam();
    EXPECT_EQ(BlockFillFor(c.sampleBytes, c.blockAlign), c.fill);
    const uint64_t size = c.sampleBytes + c.fill;
    EXPECT_EQ(size % 2048, 0u);
    EXPECT_EQ(size % c.blockAlign, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockFill,
                         testing::Values(FillCase{"Mono16", 2000, 2, 48}, FillCase{"Stereo16Whole", 4096, 4, 0},
                                         FillCase{"Mono24", 300, 3, 5844}, FillCase{"Mono24Whole", 6144, 3, 0},
                                         FillCase{"Mono24PastOneUnit", 6147, 3, 6141},
                                         FillCase{"EightChannels24", 36000, 24, 864},
                                         FillCase{"SixChannels16", 13200, 12, 5232},
                                         FillCase{"FiveChannels8", 1500, 5, 8740}, FillCase{"Float", 2800, 8, 1296},
                                         FillCase{"Empty", 0, 3, 0}),
                         [](const testing::TestParamInfo<FillCase>& test) { return std::string(test.param.name); });

uint64_t LE64At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return LE32At(bytes, offset) | uint64_t{LE32At(bytes, offset + 4)} << 32;
}

// An RF64 file keeps 0xFFFFFFFF in the data chunk's field; its ds64 gives the size and the
// frames in it, fill included.
TEST(DataChunkEnd, Rf64SampleCountIsTheDataSizeOverTheBlockAlign)
{
    testsupport::TempFolder temp;
    const std::string path = temp.File("out.wav");
    CWaveFile out;
    ASSERT_EQ(out.CreateNew(path.c_str()), 1);
    ASSERT_EQ(out.WriteLargeHeader(WaveForm::Rf64), 1);
    const int64_t dataPosition = out.Tell();
    ASSERT_EQ(out.WriteChunkHeader(CK_DATA, kSizeInDs64), 1);
    const std::vector<uint8_t> samples(1000 * 6, 0x11);  // 1000 frames of 16-bit samples in three channels
    ASSERT_EQ(out.Write(samples.data(), static_cast<uint32_t>(samples.size())), samples.size());
    ASSERT_EQ(FinishDataChunk(out, dataPosition, 0, WaveForm::Rf64, 6), 1);
    ASSERT_EQ(out.Close(), 1);

    const std::vector<uint8_t> file = testsupport::ReadFileBytes(path);
    EXPECT_EQ(LE64At(file, 28), 6144u) << "ds64 data size";
    EXPECT_EQ(LE64At(file, 36), 1024u) << "ds64 sample count";
    EXPECT_EQ(LE32At(file, static_cast<std::size_t>(dataPosition) + 4), kSizeInDs64);
    EXPECT_EQ(file.size(), static_cast<std::size_t>(dataPosition) + 8 + 6144);
}

}  // namespace
