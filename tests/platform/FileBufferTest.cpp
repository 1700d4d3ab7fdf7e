// The handle's buffer: what is read, written, sought and sized stays coherent,
// and small transfers cost no system call each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/SystemCalls.h"
#include "tests/platform/FolderFiles.h"

namespace {

using platform::FileHandle;
using platform::kFileBufferSize;
using platform::kFileFirstReadAhead;

// Drives the platform file handle with repeatable pseudo-random bytes and holds the results
// against a plain byte vector. Pattern makes the bytes from a seed, WriteAll sends them in pieces,
// and ReadAt and Slice take the same range from the handle and from the vector so that the two can
// be compared. The content tests look through the open handle first and then at the closed file,
// so both the buffered and the stored state are covered. The tests on the FileBufferCalls fixture
// route reads and writes through counters and expect an exact number of system calls.
std::vector<uint8_t> Pattern(std::size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 generator(seed);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(generator());
    }
    return bytes;
}

// Sends the data in order, in pieces of at most `piece` bytes; 2047 bytes in pieces of 1000 go out
// as 1000, 1000 and 47, and size 0 makes no call. A failed ASSERT here leaves only this helper, so
// the calling test runs on with the failure recorded.
void WriteAll(FileHandle file, const uint8_t* data, std::size_t size, uint32_t piece)
{
    for (std::size_t done = 0; done < size;) {
        uint32_t count = static_cast<uint32_t>(std::min<std::size_t>(piece, size - done));
        uint32_t written = 0;
        ASSERT_EQ(platform::FileWrite(file, data + done, count, &written), 1);
        ASSERT_EQ(written, count);
        done += count;
    }
}

// Seeks from the start and reads once, leaving the position after the bytes delivered. The result
// shrinks to what arrived, so a range crossing the end comes back short and one past it comes back
// empty. The checks are EXPECTs because ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> ReadAt(FileHandle file, int64_t position, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t delivered = 0;
    EXPECT_EQ(platform::FileSeek(file, position, platform::kSeekBegin), position);
    EXPECT_EQ(platform::FileRead(file, bytes.data(), count, &delivered), 1);
    bytes.resize(delivered);
    return bytes;
}

// The model's side of ReadAt, cut off at the end in the same way: from 10 bytes, a slice at 8 of
// length 5 has 2 bytes, and one at 12 has none.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count)
{
    // The start has to be limited first; otherwise the unsigned subtraction on the next line would
    // wrap for a start past the end.
    from = std::min(from, bytes.size());
    count = std::min(count, bytes.size() - from);
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The parameter is the file's size in bytes before the test patches and extends it.
class FileBufferBySize : public testing::TestWithParam<std::size_t> {};

// Sizes around one and two windows, where a window boundary falls inside a
// 2048-byte transfer or right on it.
INSTANTIATE_TEST_SUITE_P(AroundTheBuffer, FileBufferBySize,
                         testing::Values(std::size_t{0}, std::size_t{2047}, kFileBufferSize - 1,
                                         std::size_t{kFileBufferSize}, kFileBufferSize + 1, kFileBufferSize + 1000,
                                         2 * kFileBufferSize + 3),
                         [](const testing::TestParamInfo<std::size_t>& test) {
                             return std::to_string(test.param) + "Bytes";
                         });

TEST_P(FileBufferBySize, WrittenBytesReadBackBeforeAndAfterClose)
{
    const std::size_t size = GetParam();
    testsupport::TempFolder scratch;
    std::string path = scratch.File("take.wav");
    std::vector<uint8_t> model = Pattern(size, 7);

    FileHandle file = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(file, nullptr);
    // 1000-byte pieces so window boundaries fall inside a write.
    WriteAll(file, model.data(), size, 1000);
    // The size has to include bytes that are still in the buffer, as the file has not been closed
    // yet.
    EXPECT_EQ(platform::FileSize(file), static_cast<int64_t>(size));

    // Read back across the window boundaries while the tail is still unwritten.
    for (std::size_t at :
         {std::size_t{0}, size / 2, size > 2048 ? size - 2048 : 0, std::size_t{kFileBufferSize - 1024}}) {
        // For the small sizes some offsets coincide or lie past the end. With size 0 each of these
        // reads must succeed and deliver nothing, which matches an empty slice.
        EXPECT_EQ(ReadAt(file, static_cast<int64_t>(at), 2048), Slice(model, at, 2048)) << "at " << at;
    }

    // Overwrite a few bytes in the middle and append past a hole.
    const uint8_t patch[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::size_t middle = size / 2;
    ASSERT_EQ(platform::FileSeek(file, static_cast<int64_t>(middle), platform::kSeekBegin),
              static_cast<int64_t>(middle));
    WriteAll(file, patch, sizeof patch, 4);
    // The patch can run past the end: with size 0 the middle is 0 and the model grows to 4 bytes.
    model.resize(std::max(model.size(), middle + 4));
    std::copy(patch, patch + 4, model.begin() + static_cast<std::ptrdiff_t>(middle));
    // Starts two bytes before the patch and ends two bytes after it, so damage to its neighbours
    // shows too. At the start or end of a short file there is less to compare.
    EXPECT_EQ(ReadAt(file, middle > 2 ? static_cast<int64_t>(middle - 2) : 0, 8),
              Slice(model, middle > 2 ? middle - 2 : 0, 8));

    // Seeking past the end is allowed, and the byte written there makes the 100 skipped bytes part
    // of the file as zeros. Starting from size 0, the model goes from 4 bytes to 104 and then 105.
    ASSERT_EQ(platform::FileSeek(file, 100, platform::kSeekEnd), static_cast<int64_t>(model.size() + 100));
    WriteAll(file, patch, 1, 1);
    model.resize(model.size() + 100, 0);
    model.push_back(patch[0]);
    EXPECT_EQ(platform::FileSize(file), static_cast<int64_t>(model.size()));
    // Begins at the first byte of the hole and asks for 200 bytes, but only 101 are left: 100
    // zeros and the patch byte.
    EXPECT_EQ(ReadAt(file, static_cast<int64_t>(model.size() - 101), 200), Slice(model, model.size() - 101, 200));
    ASSERT_EQ(platform::FileClose(file), 1);

    // Reads the file by its path and not through the handle, so this sees what really reached the
    // disk.
    EXPECT_EQ(testsupport::ReadFileBytes(path), model);

    file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(platform::FileSize(file), static_cast<int64_t>(model.size()));
    std::vector<uint8_t> readBack;
    uint8_t piece[2048];
    uint32_t delivered = 0;
    // The end of the file is a successful read that delivers 0 bytes, so the loop needs the second
    // condition to stop.
    while (platform::FileRead(file, piece, sizeof piece, &delivered) == 1 && delivered > 0) {
        readBack.insert(readBack.end(), piece, piece + delivered);
    }
    EXPECT_EQ(readBack, model);
    EXPECT_EQ(platform::FileClose(file), 1);
}

// Random seeks, reads and writes against a plain byte vector: any incoherence
// between the window, the disk and the size shows as a difference.
TEST(FileBuffer, RandomTransfersMatchAPlainModel)
{
    testsupport::TempFolder scratch;
    std::string path = scratch.File("model.wav");
    FileHandle file = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> model;
    int64_t position = 0;
    // A fixed seed repeats the same sequence of steps in each run, so the step number in a failure
    // message can be reached again.
    std::mt19937 generator(20070314);
    const int64_t span = 3 * static_cast<int64_t>(kFileBufferSize);

    for (int step = 0; step < 3000; ++step) {
        // About one draw in five may be larger than the whole buffer; the others stay between 0
        // and 2048 bytes.
        uint32_t count = generator() % 5 == 0 ? generator() % (kFileBufferSize + 5000) : generator() % 2049;
        // One value seeks, one reads and the remaining two write, so about half the steps write.
        switch (generator() % 4) {
        case 0: {  // seek anywhere, also past the end
            position = static_cast<int64_t>(generator() % static_cast<uint32_t>(span));
            ASSERT_EQ(platform::FileSeek(file, position, platform::kSeekBegin), position);
            break;
        }
        case 1: {  // read
            std::vector<uint8_t> got(count);
            uint32_t delivered = 0;
            ASSERT_EQ(platform::FileRead(file, got.data(), count, &delivered), 1);
            got.resize(delivered);
            ASSERT_EQ(got, Slice(model, static_cast<std::size_t>(position), count)) << "step " << step;
            // Advances by what was delivered, not by what was asked: a read past the end leaves
            // the position alone.
            position += delivered;
            break;
        }
        default: {  // write
            std::vector<uint8_t> bytes = Pattern(count, static_cast<uint32_t>(step));
            uint32_t written = 0;
            ASSERT_EQ(platform::FileWrite(file, bytes.data(), count, &written), 1);
            ASSERT_EQ(written, count);
            std::size_t at = static_cast<std::size_t>(position);
            if (model.size() < at + count) {
                model.resize(at + count, 0);
            }
            std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
            position += count;
            break;
        }
        }
        ASSERT_EQ(platform::FileSize(file), static_cast<int64_t>(model.size())) << "step " << step;
        // A seek of 0 from the current position reports it without moving, which checks the
        // handle's position against the one tracked here.
        ASSERT_EQ(platform::FileSeek(file, 0, platform::kSeekCurrent), position) << "step " << step;
    }
    ASSERT_EQ(platform::FileClose(file), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(path), model);
}

// Bytes built in place in the buffer count as written exactly as far as they are committed,
// mixed with seeks, reads and plain writes; what was built past the commit never reaches the file.
TEST(FileBuffer, BytesBuiltInPlaceMatchAPlainModel)
{
    testsupport::TempFolder scratch;
    std::string path = scratch.File("inplace.wav");
    FileHandle file = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> model;
    int64_t position = 0;
    std::mt19937 generator(20261222);
    const int64_t span = 3 * static_cast<int64_t>(kFileBufferSize);

    for (int step = 0; step < 3000; ++step) {
        const uint32_t count = generator() % 5 == 0 ? generator() % kFileBufferSize : generator() % 20000;
        // 0 seeks, 1 reads, 2 writes through FileWrite, 3 builds in place and commits everything,
        // 4 builds in place and commits a random part.
        const uint32_t kind = generator() % 5;
        if (kind == 0) {
            position = static_cast<int64_t>(generator() % static_cast<uint32_t>(span));
            ASSERT_EQ(platform::FileSeek(file, position, platform::kSeekBegin), position);
        } else if (kind == 1) {
            std::vector<uint8_t> got(count);
            uint32_t delivered = 0;
            ASSERT_EQ(platform::FileRead(file, got.data(), count, &delivered), 1);
            got.resize(delivered);
            ASSERT_EQ(got, Slice(model, static_cast<std::size_t>(position), count)) << "step " << step;
            position += delivered;
        } else {
            const std::vector<uint8_t> bytes = Pattern(count, static_cast<uint32_t>(step));
            uint32_t stored = count;
            if (kind == 2) {
                uint32_t written = 0;
                ASSERT_EQ(platform::FileWrite(file, bytes.data(), count, &written), 1);
                ASSERT_EQ(written, count);
            } else {
                // Gives room for count bytes inside the buffer. Filling it changes neither size
                // nor position; that is left to the commit, and the test makes no other call on
                // the handle in between.
                unsigned char* room = platform::FileWriteSpace(file, count);
                ASSERT_NE(room, nullptr) << "step " << step;
                std::copy(bytes.begin(), bytes.end(), room);
                // The +1 lets a partial commit be anything from nothing to the full count: for 10
                // bytes, 0 to 10.
                stored = kind == 3 ? count : generator() % (count + 1);
                ASSERT_EQ(platform::FileCommitWrite(file, stored), 1);
            }
            // Nothing stored extends nothing, even past the end.
            const std::size_t at = static_cast<std::size_t>(position);
            if (stored > 0 && model.size() < at + stored) {
                model.resize(at + stored, 0);
            }
            std::copy(bytes.begin(), bytes.begin() + stored, model.begin() + static_cast<std::ptrdiff_t>(at));
            // Only committed bytes move the position, so the next write lands on top of those that
            // were built but not committed.
            position += stored;
        }
        ASSERT_EQ(platform::FileSize(file), static_cast<int64_t>(model.size())) << "step " << step;
        ASSERT_EQ(platform::FileSeek(file, 0, platform::kSeekCurrent), position) << "step " << step;
    }
    ASSERT_EQ(platform::FileClose(file), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(path), model);
}

// Follows one position through the three origins: 100, then 100 + 50 = 150, then 5000 - 8 = 4992.
// From there -5000 would land at -8 and is refused, as is 3, which is not a known origin.
TEST(FileBuffer, SeekOriginsAndRefusedTargets)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "seek.wav", std::string(5000, 'x'));
    FileHandle file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(platform::FileSeek(file, 100, platform::kSeekBegin), 100);
    EXPECT_EQ(platform::FileSeek(file, 50, platform::kSeekCurrent), 150);
    EXPECT_EQ(platform::FileSeek(file, -8, platform::kSeekEnd), 4992);
    EXPECT_EQ(platform::FileSeek(file, -5000, platform::kSeekCurrent), -1);
    EXPECT_EQ(platform::FileSeek(file, 0, 3), -1);
    // A refused seek leaves the position where it was.
    EXPECT_EQ(platform::FileSeek(file, 0, platform::kSeekCurrent), 4992);
    // Beyond 4 GiB is a position like any other.
    EXPECT_EQ(platform::FileSeek(file, int64_t{5} << 32, platform::kSeekBegin), int64_t{5} << 32);
    uint8_t byte = 0;
    // Starts at a nonzero value so the check below proves that the read stored 0 itself. Reading
    // past the end is a success and sets no error.
    uint32_t delivered = 7;
    EXPECT_EQ(platform::FileRead(file, &byte, 1, &delivered), 1);
    EXPECT_EQ(delivered, 0u);
    EXPECT_EQ(platform::FileHasError(file), 0);
    EXPECT_EQ(platform::FileClose(file), 1);
}

// Counts the handle's system calls through the replaceable call table.
struct CallCounter {
    // The call table takes plain functions with no object behind them, so the counts are static.
    // They outlast a test, which is why SetUp clears them.
    static inline int reads = 0;
    static inline int writes = 0;
    static ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset)
    {
        // Counts the call and passes it on unchanged, so the transfers still reach a real file.
        ++reads;
        return ::pread(fd, buffer, count, offset);
    }
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset)
    {
        ++writes;
        return ::pwrite(fd, buffer, count, offset);
    }
};

// Puts the counting functions in place before each of its tests and hands null back afterwards, so
// tests outside the fixture do not run through the counters.
class FileBufferCalls : public testing::Test {
protected:
    void SetUp() override
    {
        CallCounter::reads = CallCounter::writes = 0;
        platform::SetSystemCalls(&m_calls);
    }
    void TearDown() override { platform::SetSystemCalls(nullptr); }

private:
    // Handed over by address, so it is a member: it lives until after TearDown has taken the table
    // out of use.
    platform::SystemCalls m_calls{CallCounter::Read, CallCounter::Write};
};

TEST_F(FileBufferCalls, SmallTransfersCostOneCallPerWindow)
{
    testsupport::TempFolder scratch;
    std::string path = scratch.File("calls.wav");
    const std::size_t size = 4 * kFileBufferSize + 12345;
    std::vector<uint8_t> data = Pattern(size, 3);
    // Rounds up, so the 12345 bytes after the four full windows count as one more write.
    const int windows = static_cast<int>((size + kFileBufferSize - 1) / kFileBufferSize);
    // Reading ramps its window up from the first read-ahead, doubling each time.
    int readWindows = 0;
    // Adds up windows until they cover the file: the first read-ahead, then twice that, then four
    // times, each limited to kFileBufferSize.
    for (std::size_t at = 0, ahead = kFileFirstReadAhead; at < size; ++readWindows) {
        at += ahead;
        ahead = std::min<std::size_t>(ahead * 2, kFileBufferSize);
    }

    FileHandle file = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(file, nullptr);
    WriteAll(file, data.data(), size, 2048);
    ASSERT_EQ(platform::FileClose(file), 1);
    // Includes the last, partly filled window, which must be written by the time the file is
    // closed.
    EXPECT_EQ(CallCounter::writes, windows);
    // Filling a new file from front to back must not read anything from disk first.
    EXPECT_EQ(CallCounter::reads, 0);

    file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    uint8_t piece[2048];
    uint32_t delivered = 0;
    std::size_t total = 0;
    while (platform::FileRead(file, piece, sizeof piece, &delivered) == 1 && delivered > 0) {
        total += delivered;
    }
    EXPECT_EQ(total, size);
    // The last FileRead, which delivers 0 bytes, must not cost a system call of its own, as the
    // expected count stops at the window that reaches the end.
    EXPECT_EQ(CallCounter::reads, readWindows);
    ASSERT_EQ(platform::FileClose(file), 1);
}

// The first read loads kFileFirstReadAhead bytes from offset 0. The later 2048-byte reads all lie
// within them, the one at kFileFirstReadAhead - 2048 ending exactly on the edge, so the count must
// stay at 1.
TEST_F(FileBufferCalls, SeekInsideTheWindowKeepsIt)
{
    testsupport::TempFolder scratch;
    std::string path = PutFile(scratch, "window.wav", std::string(3 * kFileBufferSize, 'w'));
    FileHandle file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    uint8_t piece[2048];
    uint32_t delivered = 0;
    ASSERT_EQ(platform::FileRead(file, piece, sizeof piece, &delivered), 1);
    // The chunk walk's pattern: a header read, a skip forward, a step back.
    for (int64_t at : {int64_t{12000}, int64_t{8}, int64_t{kFileFirstReadAhead - 2048}, int64_t{0}}) {
        ASSERT_EQ(platform::FileSeek(file, at, platform::kSeekBegin), at);
        ASSERT_EQ(platform::FileRead(file, piece, sizeof piece, &delivered), 1);
    }
    EXPECT_EQ(CallCounter::reads, 1);
    ASSERT_EQ(platform::FileSize(file), int64_t{3} * kFileBufferSize);
    // Asking for the size must not read from the file or drop the window.
    EXPECT_EQ(CallCounter::reads, 1);
    ASSERT_EQ(platform::FileClose(file), 1);
}

// Expects three writes: one for each of the two windows of samples and one for the 4-byte field.
// Loading or rewriting a window around the field would risk extra calls, and the final comparison
// shows that the bytes beside it are intact.
TEST_F(FileBufferCalls, PatchingAFieldBehindTheWindowWritesOnlyTheField)
{
    // The pattern of fixing a size field at the front after streaming samples.
    testsupport::TempFolder scratch;
    std::string path = scratch.File("patch.wav");
    std::vector<uint8_t> data = Pattern(2 * kFileBufferSize, 5);
    FileHandle file = platform::FileCreateAlways(path.c_str());
    ASSERT_NE(file, nullptr);
    WriteAll(file, data.data(), data.size(), 2048);
    const uint8_t size[4] = {1, 2, 3, 4};
    ASSERT_EQ(platform::FileSeek(file, 4, platform::kSeekBegin), 4);
    WriteAll(file, size, 4, 4);
    // The end must still be at the full length, since a patch near the front does not shorten the
    // file.
    ASSERT_EQ(platform::FileSeek(file, 0, platform::kSeekEnd), static_cast<int64_t>(data.size()));
    ASSERT_EQ(platform::FileClose(file), 1);
    EXPECT_EQ(CallCounter::writes, 3);
    std::copy(size, size + 4, data.begin() + 4);
    EXPECT_EQ(testsupport::ReadFileBytes(path), data);
}

}  // namespace
