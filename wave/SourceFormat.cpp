// Checks a source file's format and data extent, and words the jobs' file messages.
#include "wave/SourceFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Find.h"
#include "platform/Path.h"
#include "wave/ByteOrder.h"

namespace {

// Byte offsets inside the fmt body.
constexpr uint32_t kFmtMinimumSize = 16;
// Only a body with this many bytes read in full has its sub-format looked at; shorter ones keep
// the plain format tag.
constexpr uint32_t kFmtExtensibleSize = 40;
constexpr int32_t kSubFormatOffset = 24;

// The text after the last dot must match exactly: "take.1.wav" passes, while "take.Wav" and a path
// without a dot do not.
bool HasWaveExtension(const char* path)
{
    const char* dot = platform::LastChar(path, '.');
    return dot != nullptr && (std::strcmp(dot + 1, "wav") == 0 || std::strcmp(dot + 1, "WAV") == 0);
}

// Returns the offset of the chunk's ID, or -1 when the chunk is not found. The file is left at the
// ID, not at the body.
int64_t ChunkPosition(CWaveFile& file, int kind)
{
    return file.SeekChunk(kind, 0) ? file.Tell() : -1;
}

}  // namespace

// Offset 36 becomes "0x24".
std::string HexOffset(int64_t offset)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
    return text;
}

std::string FileMessage(const char* path, const std::string& reason)
{
    return std::string(path) + "\r\n\r\n" + reason;
}

// The checks run in a fixed order, and the first that fails fills message and returns 0 with out
// untouched. On success out is written in one step at the end and message is left alone.
int ReadSourceFormat(CWaveFile& file, const char* path, SourceFormat* out, std::string* message)
{
    SourceFormat format;
    if (file.IsRf64()) {
        *message = FileMessage(path, "This is an RF64 file, which Trackmason does not read yet.");
        return 0;
    }
    if (!file.IsRiffWave()) {
        *message = FileMessage(path, "This is not a RIFF/WAVE file.");
        return 0;
    }
    format.fmtPosition = ChunkPosition(file, CK_FMT);
    if (format.fmtPosition < 0) {
        *message = FileMessage(path, "The file has no fmt chunk.");
        return 0;
    }
    // Reading the size field leaves the file at the first body byte, which is where the Read below
    // has to start.
    const uint32_t fmtSize = file.GetChunkSize(CK_FMT);
    if (fmtSize < kFmtMinimumSize) {
        *message = FileMessage(path, "The fmt chunk at offset " + HexOffset(format.fmtPosition) + " is only " +
                                         std::to_string(fmtSize) + " bytes long.");
        return 0;
    }
    uint8_t body[kFmtExtensibleSize] = {};
    // A body of 16 or 18 bytes is read whole and a longer one up to 40 bytes, so the buffer cannot
    // overflow.
    const uint32_t wanted = fmtSize < kFmtExtensibleSize ? fmtSize : kFmtExtensibleSize;
    if (file.Read(body, wanted) < kFmtMinimumSize) {
        *message = FileMessage(path, "The fmt chunk at offset " + HexOffset(format.fmtPosition) +
                                         " runs past the end of the file.");
        return 0;
    }
    format.formatTag = ReadLE16(body);
    format.channels = ReadLE16(body + 2);
    format.sampleRate = ReadLE32(body + 4);
    format.blockAlign = ReadLE16(body + 12);
    format.bitsPerSample = ReadLE16(body + 14);
    format.sampleFormat = format.formatTag;
    // The extensible tag only says that the real format stands in the sub-format, whose first two
    // bytes hold the actual tag. formatTag keeps the value from the file.
    if (format.formatTag == kFormatExtensible && wanted >= kFmtExtensibleSize) {
        format.sampleFormat = ReadLE16(body + kSubFormatOffset);
    }
    format.isFloat = format.sampleFormat == kFormatFloat;

    if (format.channels == 0) {
        *message = FileMessage(path, "The fmt chunk gives 0 channels.");
        return 0;
    }
    // The container size comes from the block align, so 20-bit samples in 3 bytes stay whole.
    if (format.blockAlign != 0 && format.blockAlign % format.channels == 0) {
        // Stereo with a block align of 6 gives 3 bytes per sample, whatever bitsPerSample says.
        format.bytesPerSample = static_cast<uint16_t>(format.blockAlign / format.channels);
    } else {
        // Without a usable block align the bit depth decides: 24 bits give 3 bytes, and fewer than
        // 8 bits give 0, which the next check refuses.
        format.bytesPerSample = static_cast<uint16_t>(format.bitsPerSample / 8);
    }
    if (format.bytesPerSample == 0) {
        *message = FileMessage(path, "The fmt chunk gives " + std::to_string(format.bitsPerSample) +
                                         " bits per sample; Trackmason needs at least 8.");
        return 0;
    }

    format.dataPosition = ChunkPosition(file, CK_DATA);
    if (format.dataPosition < 0) {
        *message = FileMessage(path, "The file has no data chunk.");
        return 0;
    }
    format.dataSize = file.GetChunkSize(CK_DATA);
    format.dataStart = format.dataPosition + 8;
    const int64_t fileSize = file.GetSize64();
    // A file that ends at or before the first sample byte counts as having 0 bytes available,
    // never a negative number.
    const int64_t available = fileSize > format.dataStart ? fileSize - format.dataStart : 0;
    // With a size field of 1000 and 600 bytes left in the file, dataBytes is 600 and truncated
    // becomes true. The cast loses nothing, because it is taken only for a value below a 32-bit
    // one.
    format.dataBytes = available < format.dataSize ? static_cast<uint32_t>(available) : format.dataSize;
    format.truncated = format.dataBytes < format.dataSize;
    format.fmtAfterData = format.fmtPosition > format.dataPosition;
    *out = format;
    return 1;
}

// Meant for use after OpenRead has returned 0: it repeats the path tests made there, then looks
// for the entry on disk. The last message covers what none of these tests explains.
std::string DescribeOpenFailure(const char* path)
{
    if (std::strlen(path) > platform::kMaxPath) {
        return FileMessage(path, "The path is longer than 259 bytes.");
    }
    if (!HasWaveExtension(path)) {
        return FileMessage(path, "The file name does not end in \".wav\" or \".WAV\".");
    }
    platform::FindData entry{};
    platform::FindHandle search = platform::FindFirst(path, &entry);
    if (search == nullptr) {
        return FileMessage(path, "The file does not exist.");
    }
    platform::FindClose(search);
    if (entry.isDirectory) {
        return FileMessage(path, "This is a folder, not a file.");
    }
    return FileMessage(path, "The file cannot be opened: another program holds it, or it cannot be read.");
}

// Call this straight after the failed creation, before any other library call can change errno.
std::string DescribeCreateFailure(const char* path)
{
    // Taken first: the existence test below sets errno of its own.
    const int error = errno;
    if (std::strlen(path) > platform::kMaxPath) {
        return FileMessage(path, "The path is longer than 259 bytes.");
    }
    // CreateNew refuses an existing path before it tries to create anything, so errno need not
    // describe that case and the path is tested here first.
    if (platform::PathExists(path)) {
        return FileMessage(path, "The file could not be created: a file or folder of this name exists.");
    }
    return FileMessage(path, std::string("The file could not be created: ") + std::strerror(error) + ".");
}

// Nothing is deleted here. The closing sentence of the message holds only if the caller has
// already removed the file.
std::string WriteFailureMessage(const char* path, int errorCode)
{
    std::string reason;
    switch (errorCode) {
    case ENOSPC:
        reason = "the disk is full";
        break;
    case EFBIG:
        reason = "the file is larger than this file system or account allows";
        break;
    case EROFS:
        reason = "the volume is read-only";
        break;
    // The failure came without an error code, so there is no system text to quote.
    case 0:
        reason = "a write stored fewer bytes than asked";
        break;
    default:
        reason = std::strerror(errorCode);
        break;
    }
    return FileMessage(path, "The file could not be written: " + reason + ". It has been removed.");
}

// Makes sense only for a format whose truncated flag is set, since it sets the promised byte count
// against the smaller one found.
std::string TruncationWarning(const char* path, const SourceFormat& format)
{
    return FileMessage(path, "The file is shorter than its header says: its data chunk gives " +
                                 std::to_string(format.dataSize) + " bytes, but only " +
                                 std::to_string(format.dataBytes) +
                                 " are in the file. Those that are there were converted.");
}
