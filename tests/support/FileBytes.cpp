// Whole-file reads and writes for tests, and little-endian fields of byte vectors.
#include "tests/support/FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

// Moves whole files between disk and byte vectors, and picks little-endian numbers and text out of
// such vectors. The writers and the copy return false on failure. The readers report nothing: a
// file that cannot be opened reads as empty, and bytes past the end count as zero or are left out.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteSparseFile(const std::string& path, const std::vector<uint8_t>& head, int64_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    // The head is written, then ftruncate sets the length; the part beyond the head is a hole that
    // reads as zeros.
    const bool ok = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                    ftruncate(fd, size) == 0;
    // close comes first in the condition, so the descriptor is released even when the write
    // failed.
    return close(fd) == 0 && ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool CopyFileTo(const std::string& from, const std::string& to)
{
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    // Fixtures are read-only; the copy is meant to be written.
    std::filesystem::permissions(to, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
    return !error;
}

uint16_t LE16At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint16_t value = 0;
    for (std::size_t k = 0; k < 2 && offset + k < bytes.size(); ++k) {
        // Bytes 34 12 give 0x1234; if the vector ends after 34, the result is 0x0034.
        value = static_cast<uint16_t>(value | bytes[offset + k] << (8 * k));
    }
    return value;
}

uint32_t LE32At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (std::size_t k = 0; k < 4 && offset + k < bytes.size(); ++k) {
        // Widened before the shift, since a byte promotes to int and a shift by 24 could reach its
        // sign bit.
        value |= static_cast<uint32_t>(bytes[offset + k]) << (8 * k);
    }
    return value;
}

std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t count)
{
    if (offset >= bytes.size()) {
        return std::string();
    }
    // Subtracting avoids an overflow of offset + count: 10 bytes, offset 8 and count 4 give 2.
    const std::size_t available = bytes.size() - offset < count ? bytes.size() - offset : count;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + available));
}

}  // namespace testsupport
