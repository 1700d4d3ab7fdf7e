// Write failures: a full disk or a file size limit makes the handle fail for
// good, interrupted and short writes do not lose bytes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/SystemCalls.h"
#include "tests/platform/FolderFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/UnreadableStretch.h"

namespace {

using platform::FileHandle;
using platform::kFileBufferSize;
using testsupport::PrintTo;

// Every pwrite after the first `allowed` bytes fails with `error`, as a disk
// that fills up does; reads and writes may also be interrupted or cut short.
struct FaultyDisk {
    static inline std::size_t allowed = 0;
    static inline int error = ENOSPC;
    static inline bool interruptEveryOther = false;
    static inline std::size_t mostPerWrite = 0;  // 0: no limit
    static inline int calls = 0;

    static void Reset()
    {
        allowed = static_cast<std::size_t>(-1);
        error = ENOSPC;
        interruptEveryOther = false;
        mostPerWrite = 0;
        calls = 0;
    }
    static bool Interrupt() { return interruptEveryOther && (calls++ % 2 == 0); }
    static ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset)
    {
        if (Interrupt()) {
            errno = EINTR;
            return -1;
        }
        return ::pread(fd, buffer, count, offset);
    }
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset)
    {
        if (Interrupt()) {
            errno = EINTR;
            return -1;
        }
        if (allowed == 0) {
            errno = error;
            return -1;
        }
        std::size_t n = std::min(count, allowed);
        if (mostPerWrite != 0) {
            n = std::min(n, mostPerWrite);
        }
        ssize_t stored = ::pwrite(fd, buffer, n, offset);
        if (stored > 0) {
            allowed -= static_cast<std::size_t>(stored);
        }
        return stored;
    }
};

class FileErrors : public testing::Test {
protected:
    void SetUp() override
    {
        FaultyDisk::Reset();
        platform::SetSystemCalls(&m_calls);
        m_file = platform::FileCreateAlways(m_scratch.File("out.wav").c_str());
        ASSERT_NE(m_file, nullptr);
    }
    void TearDown() override
    {
        if (m_file != nullptr) {
            platform::FileClose(m_file);
        }
        platform::SetSystemCalls(nullptr);
    }
    // Writes 2048-byte pieces until one fails; returns the bytes accepted.
    std::size_t WriteUntilFailure(std::size_t most)
    {
        std::vector<uint8_t> piece(2048, 0x5A);
        std::size_t accepted = 0;
        while (accepted < most) {
            uint32_t written = 99;
            if (platform::FileWrite(m_file, piece.data(), 2048, &written) == 0) {
                EXPECT_EQ(written, 0u);
                break;
            }
            accepted += written;
        }
        return accepted;
    }
    int CloseFile()
    {
        int result = platform::FileClose(m_file);
        m_file = nullptr;
        return result;
    }

    testsupport::TempFolder m_scratch;
    platform::SystemCalls m_calls{FaultyDisk::Read, FaultyDisk::Write};
    FileHandle m_file = nullptr;
};

TEST_F(FileErrors, FullDiskIsSeenByTheWriteThatFlushesAndStaysSeen)
{
    FaultyDisk::allowed = kFileBufferSize / 2;
    std::size_t accepted = WriteUntilFailure(4 * kFileBufferSize);
    // The first window is accepted whole; the write that needs it flushed fails.
    EXPECT_EQ(accepted, kFileBufferSize);
    EXPECT_EQ(platform::FileHasError(m_file), 1);
    EXPECT_EQ(platform::FileErrorCode(m_file), ENOSPC);

    // Room again on the disk changes nothing: the handle stays failed.
    FaultyDisk::allowed = static_cast<std::size_t>(-1);
    uint32_t written = 99;
    const char byte = 'x';
    EXPECT_EQ(platform::FileWrite(m_file, &byte, 1, &written), 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(platform::FileSeek(m_file, 0, platform::kSeekBegin), -1);
    EXPECT_EQ(CloseFile(), 0);
}

TEST_F(FileErrors, FullDiskIsSeenByASeekOutOfTheWindow)
{
    FaultyDisk::allowed = 0;
    EXPECT_EQ(WriteUntilFailure(2048), 2048u);
    EXPECT_EQ(platform::FileHasError(m_file), 0);
    EXPECT_EQ(platform::FileSeek(m_file, 1000, platform::kSeekBegin), 1000);  // inside: no flush yet
    EXPECT_EQ(platform::FileSeek(m_file, 10 * kFileBufferSize, platform::kSeekBegin), -1);
    EXPECT_EQ(platform::FileErrorCode(m_file), ENOSPC);
    EXPECT_EQ(CloseFile(), 0);
}

TEST_F(FileErrors, FullDiskIsSeenByClose)
{
    FaultyDisk::allowed = 10;
    EXPECT_EQ(WriteUntilFailure(4096), 4096u);
    EXPECT_EQ(CloseFile(), 0);
    // What did fit is on disk; nothing claims more.
    EXPECT_EQ(ReadText(m_scratch.File("out.wav")).size(), 10u);
}

TEST_F(FileErrors, FirstErrorCodeIsKept)
{
    FaultyDisk::allowed = 0;
    FaultyDisk::error = EFBIG;
    WriteUntilFailure(2048);
    EXPECT_EQ(platform::FileSeek(m_file, 10 * kFileBufferSize, platform::kSeekBegin), -1);
    FaultyDisk::error = EIO;
    EXPECT_EQ(platform::FileSeek(m_file, 0, platform::kSeekBegin), -1);
    EXPECT_EQ(platform::FileErrorCode(m_file), EFBIG);
}

TEST_F(FileErrors, InterruptedAndShortTransfersLoseNothing)
{
    FaultyDisk::interruptEveryOther = true;
    FaultyDisk::mostPerWrite = 1000;
    std::vector<uint8_t> data(3 * kFileBufferSize + 77);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 31 + i / 251);
    }
    uint32_t written = 0;
    ASSERT_EQ(platform::FileWrite(m_file, data.data(), static_cast<uint32_t>(data.size()), &written), 1);
    ASSERT_EQ(platform::FileSeek(m_file, 0, platform::kSeekBegin), 0);
    std::vector<uint8_t> back(data.size());
    uint32_t delivered = 0;
    ASSERT_EQ(platform::FileRead(m_file, back.data(), static_cast<uint32_t>(back.size()), &delivered), 1);
    EXPECT_EQ(delivered, data.size());
    EXPECT_EQ(back, data);
    EXPECT_EQ(platform::FileHasError(m_file), 0);
    EXPECT_EQ(CloseFile(), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(m_scratch.File("out.wav")), data);
}

// A read the disk refuses is no end of the file: the handle keeps the reason and where the
// refused read began, reads after it fail too, and the write error stays clear.
struct ReadFault {
    const char* name;
    int64_t readFrom;  // where the caller's read begins
    int64_t badFrom;  // the stretch that cannot be read: [badFrom, badFrom + 4096)
    uint32_t delivered;  // what that read hands over before the failure
};

class FileReadErrors : public testing::TestWithParam<ReadFault> {};

TEST_P(FileReadErrors, AreKeptApartFromTheEndAndStay)
{
    const ReadFault& fault = GetParam();
    testsupport::TempFolder scratch;
    const std::string path = PutFile(scratch, "in.wav", std::string(3 * kFileBufferSize, 'r'));
    FileHandle file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    {
        testsupport::UnreadableStretch bad(path, fault.badFrom, fault.badFrom + 4096);
        std::vector<uint8_t> buffer(4096);
        uint32_t delivered = 99;
        ASSERT_EQ(platform::FileSeek(file, fault.readFrom, platform::kSeekBegin), fault.readFrom);
        EXPECT_EQ(platform::FileRead(file, buffer.data(), 4096, &delivered), 0);
        EXPECT_EQ(delivered, fault.delivered);
        EXPECT_EQ(platform::FileHasReadError(file), 1);
        EXPECT_EQ(platform::FileReadErrorCode(file), EIO);
        EXPECT_EQ(platform::FileReadErrorPosition(file), fault.badFrom);
        EXPECT_EQ(platform::FileHasError(file), 0);
        // The bytes before the stretch and the end of the file read no better now.
        EXPECT_EQ(platform::FileReadAt(file, 0, buffer.data(), 16), 0u);
        EXPECT_EQ(platform::FileReadAt(file, 3 * kFileBufferSize, buffer.data(), 16), 0u);
        EXPECT_EQ(platform::FileReadErrorPosition(file), fault.badFrom);
    }
    EXPECT_EQ(platform::FileClose(file), 1);
}

std::string ReadFaultName(const testing::TestParamInfo<ReadFault>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Stretches, FileReadErrors,
                         testing::Values(ReadFault{"AtTheFirstByte", 0, 0, 0},
                                         ReadFault{"InsideTheFirstReadAhead", 100, 1000, 900},
                                         ReadFault{"PastAWindow", kFileBufferSize + 8, kFileBufferSize + 8, 0}),
                         ReadFaultName);

TEST(FileReadEnd, IsNoError)
{
    testsupport::TempFolder scratch;
    const std::string path = PutFile(scratch, "in.wav", "RIFF");
    FileHandle file = platform::FileOpenExisting(path.c_str());
    ASSERT_NE(file, nullptr);
    char buffer[8];
    uint32_t delivered = 0;
    EXPECT_EQ(platform::FileRead(file, buffer, 8, &delivered), 1);
    EXPECT_EQ(delivered, 4u);
    EXPECT_EQ(platform::FileReadAt(file, 4, buffer, 8), 0u);
    EXPECT_EQ(platform::FileHasReadError(file), 0);
    EXPECT_EQ(platform::FileReadErrorPosition(file), -1);
    EXPECT_EQ(platform::FileClose(file), 1);
}

// The real limit rather than a stand-in: a child with RLIMIT_FSIZE set and
// SIGXFSZ ignored gets EFBIG from the kernel.
TEST(FileSizeLimit, ExceedingItFailsTheHandleWithEfbig)
{
    testsupport::TempFolder scratch;
    std::string path = scratch.File("limited.wav");
    const rlim_t limit = kFileBufferSize / 2;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit fileLimit{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileLimit) != 0) {
            _exit(10);
        }
        FileHandle file = platform::FileCreateAlways(path.c_str());
        if (file == nullptr) {
            _exit(11);
        }
        std::vector<uint8_t> piece(2048, 1);
        uint32_t written = 0;
        std::size_t accepted = 0;
        while (platform::FileWrite(file, piece.data(), 2048, &written) == 1 && accepted < 4 * kFileBufferSize) {
            accepted += written;
        }
        if (written != 0 || accepted != kFileBufferSize) {
            _exit(12);
        }
        if (platform::FileHasError(file) != 1 || platform::FileErrorCode(file) != EFBIG) {
            _exit(13);
        }
        if (platform::FileWrite(file, piece.data(), 1, &written) != 0 || written != 0) {
            _exit(14);
        }
        _exit(platform::FileClose(file) == 0 ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child died by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(path).size(), limit);
}

}  // namespace
