// Read, Write and WriteZeros on real files, and a full disk as the jobs will meet it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "wave/WaveFile.h"

using testsupport::ReadFileBytes;
using testsupport::TempFolder;

namespace {

// Checks the transfers of `CWaveFile` through real files in temp folders: the counts returned, the
// bytes found on disk after `Close`, and the error state once space runs out. The full disk is
// simulated by swapping the positioned write call for one that draws on a byte budget, so the code
// above it runs unchanged. Content is read back only after `Close`, since written bytes may still
// sit in a buffer until then.
TEST(WriteZeros, ExtendsTheFileByThatManyZeros)
{
    TempFolder folder;
    const std::string path = folder.File("zeros.wav");
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    ASSERT_EQ(file.Write("RIFF", 4), 4u);
    EXPECT_EQ(file.WriteZeros(30000), 30000u);
    EXPECT_EQ(file.Tell(), 30004);
    EXPECT_EQ(file.WriteZeros(0), 0u);
    EXPECT_EQ(file.Write("x", 0), 0u);
    EXPECT_EQ(file.GetSize64(), 30004);
    file.Close();
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 30004u);
    // The first 8 bytes are left out: four hold the RIFF id and the next four are the size that
    // `Close` patches.
    EXPECT_TRUE(std::all_of(bytes.begin() + 8, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(Write, StoresEveryByteOfALargeBuffer)
{
    TempFolder folder;
    const std::string path = folder.File("large.wav");
    std::vector<uint8_t> buffer(300001);
    for (std::size_t k = 0; k < buffer.size(); ++k) {
        // 2048 * 7 is a multiple of 256, so k * 7 alone would repeat exactly in each 2048-byte
        // block, and a swapped or doubled block would go unnoticed. Adding k / 251 shifts the
        // values by 8 or 9 from one block to the next.
        buffer[k] = static_cast<uint8_t>(k * 7 + k / 251);
    }
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    // Keeps the first 8 bytes free for the size patch of `Close`, which would otherwise overwrite
    // part of the pattern.
    ASSERT_EQ(file.WriteZeros(8), 8u);
    EXPECT_EQ(file.Write(buffer.data(), static_cast<uint32_t>(buffer.size())), buffer.size());
    file.Close();
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), buffer.size() + 8);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), bytes.begin() + 8));
}

TEST(Read, AtTheEndGivesZeroAndLeavesTheBuffer)
{
    TempFolder folder;
    const std::string path = folder.File("short.wav");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, {'R', 'I', 'F', 'F', 1, 2}));
    CWaveFile file;
    ASSERT_EQ(file.OpenRead(path.c_str()), 1);
    uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(file.Read(buffer, 8), 6u) << "a short read at the end is what there is";
    EXPECT_EQ(file.Read(buffer + 6, 2), 0u);
    // The nines are sentinels: a read that delivers nothing must not clear the rest of the buffer.
    EXPECT_EQ(buffer[6], 9);
    EXPECT_EQ(buffer[7], 9);
    CWaveFile closed;
    EXPECT_EQ(closed.Read(buffer, 8), 0u);
    EXPECT_EQ(closed.Write(buffer, 8), 0u);
}

// A disk with room for a given number of bytes, behind the platform's positioned writes.
std::size_t g_diskRoom = 0;

// Stores what the budget still covers and reports a short count; only a call that starts with no
// budget fails with ENOSPC. The budget counts bytes written, not file length, so rewriting an old
// position uses it up too.
ssize_t WriteToFullingDisk(int fd, const void* buffer, std::size_t count, off_t offset)
{
    if (g_diskRoom == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t stored = std::min(count, g_diskRoom);
    g_diskRoom -= stored;
    return ::pwrite(fd, buffer, stored, offset);
}

// Installs a call table with the real `pread` and the limited write for the length of one test.
// The table is a member, so `TearDown` takes it out before the fixture is destroyed and later
// tests get the normal calls back.
class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        m_calls = {::pread, WriteToFullingDisk};
        platform::SetSystemCalls(&m_calls);
    }
    void TearDown() override { platform::SetSystemCalls(nullptr); }

    platform::SystemCalls m_calls{};
    TempFolder m_folder;
};

TEST_F(FullDisk, IsSeenAsAShortCountAndAStickyWriteError)
{
    g_diskRoom = 1000000;
    const std::string path = m_folder.File("full.wav");
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    const std::vector<uint8_t> block(2048, 0x5A);
    uint64_t stored = 0;
    uint32_t last = 0;
    // The bound of about 20 MB ends the loop even if the full disk is never reported. The budget
    // covers 488 whole blocks (999424 bytes) and 576 bytes of the next.
    for (int round = 0; round < 10000; ++round) {
        last = file.Write(block.data(), 2048);
        stored += last;
        if (last < 2048) {
            break;
        }
    }
    EXPECT_LT(last, 2048u) << "the write that meets the full disk falls short";
    // At least, not exactly: bytes accepted into a buffer count as stored for the caller even if
    // they never reach the disk.
    EXPECT_GE(stored, 1000000u);
    EXPECT_EQ(file.HasWriteError(), 1);
    EXPECT_EQ(file.ErrorCode(), ENOSPC);
    EXPECT_EQ(file.Write(block.data(), 2048), 0u);
    EXPECT_EQ(file.WriteZeros(10), 0u);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.HasWriteError(), 1) << "still known after Close, for the job's message";
    EXPECT_EQ(file.ErrorCode(), ENOSPC);
}

TEST_F(FullDisk, MetOnlyByTheFinalFlushIsStillReported)
{
    g_diskRoom = 0;
    const std::string path = m_folder.File("small.wav");
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    // The disk has no room from the start, yet this succeeds because no platform write has
    // happened so far. The error can only appear when `Close` flushes, so a caller has to ask for
    // it after closing.
    ASSERT_EQ(file.WriteChunkHeader(CK_RIFF, 0), 1) << "held in the buffer for now";
    EXPECT_EQ(file.HasWriteError(), 0);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.HasWriteError(), 1);
    EXPECT_EQ(file.ErrorCode(), ENOSPC) << "the reason survives the close";

    // A new file starts with a clean record.
    g_diskRoom = 1000;
    // Reuses the same object on purpose: the error that outlived `Close` is dropped by the next
    // successful create.
    ASSERT_EQ(file.CreateNew(m_folder.File("next.wav").c_str()), 1);
    EXPECT_EQ(file.HasWriteError(), 0);
    EXPECT_EQ(file.ErrorCode(), 0);
}

}  // namespace
