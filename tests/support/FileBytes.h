// Whole-file reads and writes for tests, and little-endian fields of byte vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes (replaces) the file; false when that fails.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes (replaces) the file with head and then zeros up to size bytes, the zeros as a hole
// where the file system has them: gigabytes that cost no disk.
bool WriteSparseFile(const std::string& path, const std::vector<uint8_t>& head, int64_t size);
// Copies a file, e.g. a read-only fixture into a temp folder before opening it for writing.
bool CopyFileTo(const std::string& from, const std::string& to);

// Fields at offset; 0 where the vector ends first.
uint16_t LE16At(const std::vector<uint8_t>& bytes, std::size_t offset);
uint32_t LE32At(const std::vector<uint8_t>& bytes, std::size_t offset);
// count bytes from offset as text (fewer where the vector ends).
std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t count);

}  // namespace testsupport
