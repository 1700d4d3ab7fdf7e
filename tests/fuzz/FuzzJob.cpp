// The promises of a job run, checked after each fuzz input.
#include "tests/fuzz/FuzzJob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/fuzz/FuzzScratch.h"

namespace fuzzsupport {

namespace {

// The caller must make sure that offset + 4 bytes exist. Each byte is widened to unsigned before
// its shift, so a top byte of 0x80 or more does not run into the sign bit of int. The bytes 24 08
// 00 00 give 0x0824, which is 2084.
uint32_t LE32(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

}  // namespace

void Require(bool kept, const char* promise, const std::string& detail)
{
    if (kept) {
        return;
    }
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

void RequireToldOnce(const JobOutcome& outcome, const std::vector<std::string>& reports)
{
    if (outcome.result != JobResult::Failed) {
        Require(outcome.message.empty(), "only a failure carries a message", outcome.message);
        return;
    }
    const std::string& message = outcome.message;
    Require(std::count(reports.begin(), reports.end(), message) == 1, "a failure is reported exactly once", message);
    const std::size_t split = message.find("\r\n\r\n");
    // The separator may not stand at the start, and the leading '/' demands an absolute path.
    Require(split != std::string::npos && split > 0 && message[0] == '/', "a failure names the file first", message);
    // Four is the length of the separator: in "/a.wav\r\n\r\nX" it begins at 6, and the size 11
    // exceeds 10, so one character of reason is enough.
    Require(message.size() > split + 4, "a failure gives a reason", message);
}

void RequireClosedWave(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    // Has to come first: Require does not return on a broken promise, so the reads of bytes 0 to
    // 11 below stay within the file.
    Require(bytes.size() >= 12, "a written file holds at least its RIFF header", path);
    Require(std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0,
            "a written file begins with RIFF/WAVE", path);
    // A closed file of 44 bytes must say 36 here.
    Require(LE32(bytes, 4) == bytes.size() - 8, "a written file's RIFF size is its size - 8", path);
}

void RequireUnchanged(const std::string& path, const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    // For size 0 memcmp is skipped, as either pointer may then be null.
    Require(bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0),
            "a source is never written", path);
}

std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an end iterator instead of
    // an exception, and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets callers compare lists directly.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fuzzsupport
