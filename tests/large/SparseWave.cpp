// Sparse wave files for the tests past 4 GiB, and windows of the sample pattern.
#include "tests/large/SparseWave.h"

#include "tests/support/FileBytes.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace largetest {

namespace {

// Repeats pwrite until the whole vector is out, because one call may write fewer bytes than asked;
// each pass resumes at offset + done. An empty vector succeeds without a write.
bool WriteAll(int fd, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        // A return of 0 counts as failure too, since retrying without progress could loop forever.
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

bool WriteSparseWave(const std::string& path, const std::vector<uint8_t>& header, uint64_t dataBytes,
                     const std::vector<uint8_t>& tail)
{
    const uint64_t end = header.size() + dataBytes;
    // The file has to exist before the tail goes in, as WriteBytesAt opens without O_CREAT. With a
    // 44-byte header and 1000 data bytes, the tail starts at 1044.
    return testsupport::WriteSparseFile(path, header, static_cast<int64_t>(end)) &&
           (tail.empty() || WriteBytesAt(path, end, tail));
}

bool WriteBytesAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        return false;
    }
    bool done = WriteAll(fd, offset, bytes);
    // close comes first in the expression so that && cannot skip it after a failed write; an error
    // from either one makes the result false.
    done = close(fd) == 0 && done;
    return done;
}

std::vector<uint8_t> ReadBytesAt(const std::string& path, uint64_t offset, std::size_t count)
{
    std::vector<uint8_t> bytes(count);
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return {};
    }
    const ssize_t got = pread(fd, bytes.data(), count, static_cast<off_t>(offset));
    close(fd);
    // Shrinks the buffer to what was read, so a comparison near the end of the file sees the true
    // length. A failed read gives an empty vector, just as a failed open does.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

std::vector<uint8_t> PatternWindow(const testsupport::WaveFormat& format, uint64_t firstFrame, uint32_t frames,
                                   uint16_t channelBase)
{
    std::vector<uint8_t> bytes;
    for (uint32_t index = 0; index < frames; ++index) {
        for (uint16_t channel = 0; channel < format.channels; ++channel) {
            // The pattern is asked for by a 32-bit frame number, so frame 2^32 would get the
            // samples of frame 0. A 16-bit mono take reaches 4 GiB at frame 2^31, which still
            // fits.
            const std::vector<uint8_t> sample =
                testsupport::PatternSample(format, static_cast<uint32_t>(firstFrame + index),
                                           static_cast<uint16_t>(channelBase + channel));
            bytes.insert(bytes.end(), sample.begin(), sample.end());
        }
    }
    return bytes;
}

// Gives what PatternWindow holds for this channel when channelBase is 0, with the other channels
// left out: the bytes expected in a mono file split from that take.
std::vector<uint8_t> ChannelWindow(const testsupport::WaveFormat& format, uint64_t firstFrame, uint32_t frames,
                                   uint16_t channel)
{
    std::vector<uint8_t> bytes;
    for (uint32_t index = 0; index < frames; ++index) {
        const std::vector<uint8_t> sample =
            testsupport::PatternSample(format, static_cast<uint32_t>(firstFrame + index), channel);
        bytes.insert(bytes.end(), sample.begin(), sample.end());
    }
    return bytes;
}

uint64_t FreeBytesAt(const std::string& path)
{
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) {
        // A failed query counts as no free space, so a caller that checks for room skips its test.
        return 0;
    }
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace largetest
