// The chunk writers: chunk headers and the generated bext, cue, plst, LIST/adtl and iXML chunks.
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "wave/ByteOrder.h"
#include "wave/CodingHistory.h"
#include "wave/GeneratedChunkSizes.h"
#include "wave/WaveFile.h"

namespace {

// The counts are fixed: a mono file and an eight-channel file get the same chunks.
constexpr uint32_t kCuePointCount = 99;
constexpr uint32_t kLabelCount = 99;
constexpr uint32_t kLabelTextSize = 52;
constexpr uint32_t kPlstSlotBytes = 1188;  // room for 99 segments of 12 bytes
// Placeholder size until the back-patch; it stays only in a file whose writing failed.
constexpr uint32_t kPlaceholderSize = 0;

constexpr const char kBextDescription[] = "fUBITS=\r\nfSCENE=\r\nfTAKE=\r\nfTAPE=\r\nfEVENT=00001\r\nfSPEED=\r\n"
                                          "fTRK1=track1\r\nfTRK2=track2\r\nfTRK3=track3\r\nfTRK4=track4\r\n"
                                          "fTRK5=track5\r\nfTRK6=track6\r\nfTRK7=track7\r\nfTRK8=track8\r\nfNOTE= \r\n";

// The declaration keeps the length of the one our files always had (a space before "?>"),
// so every size and offset of the chunk stays as it was.
constexpr const char kIxmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                   "<BWFXML>\r\n"
                                   "<PROJECT></PROJECT>\r\n"
                                   "<SCENE></SCENE>\r\n"
                                   "<TAKE></TAKE>\r\n"
                                   "<TAPE></TAPE>\r\n"
                                   "<FILE_UID>00001</FILE_UID>\r\n"
                                   "<UBITS></UBITS>\r\n"
                                   "<SPEED>\r\n"
                                   "<NOTE></NOTE>\r\n"
                                   "<MASTER_SPEED></MASTER_SPEED>\r\n"
                                   "<CURRENT_SPEED></CURRENT_SPEED>\r\n"
                                   "<TIMECODE_RATE></TIMECODE_RATE>\r\n"
                                   "<TIMECODE_FLAG></TIMECODE_FLAG>\r\n"
                                   "</SPEED>\r\n"
                                   "<TRACK_LIST>\r\n"
                                   "<TRACK_COUNT>%d</TRACK_COUNT>\r\n";
constexpr const char kIxmlTrack[] = "<TRACK>\r\n"
                                    "<CHANNEL_INDEX>%d</CHANNEL_INDEX>\r\n"
                                    "<INTERLEAVE_INDEX>%d</INTERLEAVE_INDEX>\r\n"
                                    "<NAME>track%d</NAME>\r\n"
                                    "<FUNCTION>track%d</FUNCTION>\r\n"
                                    "</TRACK>\r\n";
constexpr const char kIxmlTail[] = "</TRACK_LIST>\r\n"
                                   "</BWFXML>\r\n";
constexpr int kIxmlTrackCount = 8;

// The sizes that callers plan with are the sizes these writers produce.
// The texts are arrays, so their lengths are their sizes less the closing zero.
// Each track block of tracks 1 to 9 prints four one-digit numbers in place of four "%d", and the
// head of eight tracks one.
constexpr uint32_t kIxmlTrackLength = (sizeof kIxmlTrack - 1) - 4;
constexpr uint32_t kIxmlHeadLength = (sizeof kIxmlHead - 1) - 1;

constexpr uint32_t DigitsOf(int number)
{
    uint32_t digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}
static_assert(kGeneratedCueSize == 4 + kCuePointCount * 24);
static_assert(kGeneratedPlstSize == 4 + kPlstSlotBytes);
static_assert(kGeneratedListSize == 4 + kLabelCount * (12 + kLabelTextSize));
static_assert(kGeneratedIxmlSize == kIxmlHeadLength + kIxmlTrackCount * kIxmlTrackLength + sizeof kIxmlTail - 1);
static_assert(kGeneratedBextSize == 256 + 32 + 32 + 10 + 8 + 4 + 4 + 2 + 254 + kCodingHistorySize);

}  // namespace

uint32_t GeneratedIxmlSize(int tracks)
{
    tracks = tracks > kIxmlTrackCount ? tracks : kIxmlTrackCount;
    uint32_t size = kIxmlHeadLength - 1 + DigitsOf(tracks) + sizeof kIxmlTail - 1;
    for (int track = 1; track <= tracks; ++track) {
        size += kIxmlTrackLength - 4 + 4 * DigitsOf(track);
    }
    return size;
}

int CWaveFile::WriteBody(const void* data, uint32_t count)
{
    return Write(data, count) == count;
}

// The text's characters, then zeros up to exactly width bytes (no zero when it fills them).
int CWaveFile::WriteZeroFilled(const char* text, uint32_t width)
{
    uint8_t field[kCodingHistorySize] = {};
    const size_t length = std::strlen(text);
    std::memcpy(field, text, length < width ? length : width);
    return WriteBody(field, width);
}

int CWaveFile::WriteLE32Field(uint32_t value)
{
    uint8_t field[4];
    WriteLE32(field, value);
    return WriteBody(field, 4);
}

// Writes the ID and a placeholder size; returns the position of the first body byte, -1 on failure.
int64_t CWaveFile::BeginChunk(const char id[4], uint32_t placeholderSize)
{
    uint8_t header[8];
    std::memcpy(header, id, 4);
    WriteLE32(header + 4, placeholderSize);
    return WriteBody(header, 8) ? Tell() : -1;
}

// Writes the body's length into the size field before bodyStart and returns to bodyEnd.
int CWaveFile::PatchSizeAt(int64_t bodyStart, int64_t bodyEnd)
{
    Seek(bodyStart - 4, platform::kSeekBegin);
    if (!WriteLE32Field(static_cast<uint32_t>(bodyEnd - bodyStart))) {
        return 0;
    }
    Seek(bodyEnd, platform::kSeekBegin);
    return 1;
}

int CWaveFile::WriteChunkHeader(int kind, uint32_t size)
{
    const char* id = ChunkKindId(kind);
    if (id == nullptr) {
        return 0;
    }
    uint8_t header[12];
    uint32_t length = 4;
    std::memcpy(header, id, 4);
    if (kind != CK_ADTL) {  // the form type inside a LIST has no size of its own
        WriteLE32(header + 4, size);
        length = 8;
    }
    if (kind == CK_RIFF) {
        std::memcpy(header + 8, chunk_id::kWave, 4);
        length = 12;
    }
    return WriteBody(header, length);
}

int CWaveFile::WriteBext(uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate)
{
    const int64_t start = BeginChunk(chunk_id::kBext, kPlaceholderSize);
    if (start < 0 || !WriteZeroFilled(kBextDescription, 256) || !WriteZeroFilled("VARDEN CO. Trackmason", 32) ||
        !WriteZeroFilled("Ver2.00", 32)) {
        return 0;
    }
    const platform::LocalTime now = platform::GetLocalTimeNow();
    // The EBU forms "yyyy-mm-dd" and "hh:mm:ss", which fill their fields: no terminating zero.
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    char history[kCodingHistorySize];
    FormatCodingHistory(history, channels, bitsPerSample, sampleRate);
    // Time reference low and high, version, then UMID and the reserved bytes.
    if (!WriteZeroFilled(date, 10) || !WriteZeroFilled(time, 8) || WriteZeros(4) != 4 || WriteZeros(4) != 4 ||
        WriteZeros(2) != 2 || WriteZeros(254) != 254 || !WriteBody(history, kCodingHistorySize)) {
        return 0;
    }
    return PatchSizeAt(start, Tell());
}

int CWaveFile::WriteCue()
{
    const int64_t start = BeginChunk(chunk_id::kCue, 0);
    if (start < 0 || !WriteLE32Field(kCuePointCount)) {
        return 0;
    }
    uint8_t dataId[4];
    std::memcpy(dataId, chunk_id::kData, 4);
    for (uint32_t point = 0; point < kCuePointCount; ++point) {
        // Point 0 has ID 0; the others carry their number + 1 under a top byte of FF.
        const uint32_t cueId = point == 0 ? 0 : 0xFF000000u | (point + 1);
        if (!WriteLE32Field(cueId) || !WriteLE32Field(0) || !WriteBody(dataId, 4) || !WriteLE32Field(0) ||
            !WriteLE32Field(0) || !WriteLE32Field(0)) {
            return 0;
        }
    }
    return PatchSizeAt(start, Tell());
}

int CWaveFile::WritePlst()
{
    const int64_t start = BeginChunk(chunk_id::kPlst, kPlaceholderSize);
    // The segment count says 0 although room for 99 segments follows.
    if (start < 0 || !WriteLE32Field(0) || WriteZeros(kPlstSlotBytes) != kPlstSlotBytes) {
        return 0;
    }
    return PatchSizeAt(start, Tell());
}

// The LIST size covers what WriteAdtl managed to write, complete or not.
int CWaveFile::WriteList()
{
    const int64_t start = BeginChunk(chunk_id::kList, kPlaceholderSize);
    if (start < 0) {
        return 0;
    }
    WriteAdtl();
    return PatchSizeAt(start, Tell());
}

int CWaveFile::WriteAdtl()
{
    if (!WriteChunkHeader(CK_ADTL, 0)) {
        return 0;
    }
    for (uint32_t index = 0; index < kLabelCount; ++index) {
        // The labels' cue point IDs are the plain indexes, unlike the IDs WriteCue gives.
        uint8_t label[12 + kLabelTextSize] = {};
        std::memcpy(label, chunk_id::kLabl, 4);
        WriteLE32(label + 4, 4 + kLabelTextSize);
        WriteLE32(label + 8, index);
        char text[kLabelTextSize + 1];
        if (index == 0) {
            std::snprintf(text, sizeof text, "Chase Offset byte16-24");
        } else {
            std::snprintf(text, sizeof text, "Cue %02u", index);
        }
        std::memcpy(label + 12, text, std::strlen(text));
        if (!WriteBody(label, sizeof label)) {
            return 0;
        }
    }
    return 1;
}

int CWaveFile::WriteIxml(int tracks)
{
    // TRACK_COUNT and the track blocks are eight for up to eight channels, else one per channel.
    tracks = tracks > kIxmlTrackCount ? tracks : kIxmlTrackCount;
    const int64_t start = BeginChunk(chunk_id::kIxml, kPlaceholderSize);
    char head[sizeof kIxmlHead + 8];
    const int headLength = std::snprintf(head, sizeof head, kIxmlHead, tracks);
    if (start < 0 || !WriteBody(head, static_cast<uint32_t>(headLength))) {
        return 0;
    }
    for (int track = 1; track <= tracks; ++track) {
        char block[256];
        const int length = std::snprintf(block, sizeof block, kIxmlTrack, track, track, track, track);
        if (!WriteBody(block, static_cast<uint32_t>(length))) {
            return 0;
        }
    }
    if (!WriteBody(kIxmlTail, sizeof kIxmlTail - 1)) {
        return 0;
    }
    const int64_t end = Tell();
    // Records the new chunk's position for later look-ups; the result changes no byte written.
    SeekChunk(CK_IXML, 4);
    // Track numbers of two digits and more can make the text's length odd: a pad byte follows.
    const uint8_t pad = 0;
    return PatchSizeAt(start, end) && ((end - start) % 2 == 0 || WriteBody(&pad, 1));
}
