// How Write, WriteZeros and the writers hand bytes to the platform: blocks, partial writes, no room.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/wave/MemoryFile.h"
#include "wave/WaveFile.h"

namespace {

// Runs `CWaveFile` on the in-memory disk to see what a real file hides: the size of each write
// call and the behaviour at an exact byte limit. A test creates the file, may set a room, calls a
// writer, and then compares the call log, the stored bytes and the position. The disk is global,
// so it is reset before each file is created.
class WriteBlocks : public testing::Test {
protected:
    void SetUp() override
    {
        memoryfile::Reset();
        // The folder does not exist, so this succeeds only because the in-memory calls ignore the
        // path.
        ASSERT_EQ(m_file.CreateNew("/nonexistent-folder/blocks.wav"), 1);
    }

    // Gives the file room for this many bytes in all and forgets the calls so far.
    void Room(std::size_t bytes)
    {
        // The room is a limit on the file's length, not on what may be added after this call.
        memoryfile::TheDisk().room = bytes;
        memoryfile::TheDisk().writeSizes.clear();
    }

    const std::vector<uint32_t>& Calls() const { return memoryfile::TheDisk().writeSizes; }
    const std::vector<uint8_t>& Bytes() const { return memoryfile::TheDisk().bytes; }

    CWaveFile m_file;
};

TEST_F(WriteBlocks, WriteHandsOverAtMost2048BytesPerCall)
{
    std::vector<uint8_t> buffer(5000);
    std::iota(buffer.begin(), buffer.end(), uint8_t{0});
    EXPECT_EQ(m_file.Write(buffer.data(), 5000), 5000u);
    EXPECT_EQ(Calls(), (std::vector<uint32_t>{2048, 2048, 904}));
    EXPECT_EQ(Bytes(), buffer);
    EXPECT_EQ(m_file.Write(buffer.data(), 0), 0u);
    EXPECT_EQ(m_file.WriteZeros(0), 0u);
    EXPECT_EQ(Calls().size(), 3u) << "a count of 0 makes no call";
}

TEST_F(WriteBlocks, WriteZerosRepeatsOneBlockOfZeros)
{
    EXPECT_EQ(m_file.WriteZeros(30000), 30000u);
    std::vector<uint32_t> expected(14, 2048);
    // Fourteen blocks make 28672 bytes, which leaves 1328 for the last call.
    expected.push_back(30000 - 14 * 2048);
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(Bytes(), std::vector<uint8_t>(30000, 0));
}

TEST_F(WriteBlocks, APartialWriteIsFollowedByTheRestAndTheFirstFailureEndsIt)
{
    Room(3000);
    std::vector<uint8_t> buffer(5000, 0xAB);
    EXPECT_EQ(m_file.Write(buffer.data(), 5000), 3000u);
    // 2048 stored, then 952 of the next 2048, then the remaining 2000 find no room.
    EXPECT_EQ(Calls(), (std::vector<uint32_t>{2048, 2048, 2000}));
    EXPECT_EQ(m_file.Tell(), 3000);
    EXPECT_EQ(m_file.WriteZeros(100), 0u);
    EXPECT_EQ(m_file.HasWriteError(), 1);
}

TEST_F(WriteBlocks, AWriterStopsAtTheFirstShortWriteLeavingItsPlaceholderSize)
{
    // Chunk header, two text fields and 12 bytes of the next field, 308 in all: the cut falls
    // inside a field, not between two.
    Room(8 + 256 + 32 + 12);  // the OriginatorReference does not fit
    EXPECT_EQ(m_file.WriteBext(2, 24, 48000), 0);
    EXPECT_EQ(m_file.Tell(), 8 + 256 + 32 + 12);
    EXPECT_EQ(testsupport::TextAt(Bytes(), 0, 4), "bext");
    // The real size is filled in only after the whole body is written, so a cut chunk still shows
    // 0.
    EXPECT_EQ(testsupport::LE32At(Bytes(), 4), 0u);
}

TEST_F(WriteBlocks, ListSizeCoversTheLabelsWrittenBeforeTheDiskFilled)
{
    Room(8 + 4 + 64 * 10 + 30);  // room for ten labels and part of the eleventh
    EXPECT_EQ(m_file.WriteList(), 1);
    // The size counts from behind the 8-byte header: 682 bytes of room give 674. The field can
    // still be rewritten on the full disk because it lies within the room.
    EXPECT_EQ(testsupport::LE32At(Bytes(), 4), 4u + 64 * 10 + 30);
    EXPECT_EQ(m_file.Tell(), 8 + 4 + 64 * 10 + 30);
}

TEST(WriteBlocksNoRoom, EveryWriterReportsAShortWrite)
{
    // `WriteList` is tested above, where it returns 1 for a list cut short.
    const std::function<int(CWaveFile&)> writers[] = {
        [](CWaveFile& file) { return file.WriteChunkHeader(CK_RIFF, 0); },
        [](CWaveFile& file) { return file.WriteBext(1, 16, 44100); },
        [](CWaveFile& file) { return file.WriteCue(); },
        [](CWaveFile& file) { return file.WritePlst(); },
        [](CWaveFile& file) { return file.WriteAdtl(); },
        [](CWaveFile& file) { return file.WriteIxml(); },
    };
    int index = 0;
    for (const auto& write : writers) {
        memoryfile::Reset();
        CWaveFile file;
        ASSERT_EQ(file.CreateNew("/nonexistent-folder/full.wav"), 1);
        // Set after the create, which needs a working file. Ten bytes hold an 8-byte chunk header
        // but not the 12 bytes of a RIFF header, nor any of the other chunks whole.
        memoryfile::TheDisk().room = 10;
        EXPECT_EQ(write(file), 0) << "writer " << index++;
    }
}

}  // namespace
