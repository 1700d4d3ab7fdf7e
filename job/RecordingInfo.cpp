// Reads the format, bext and iXML fields and the chunk list of a recording for the user.
#include "job/RecordingInfo.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "job/BextDescription.h"
#include "job/IxmlDocument.h"
#include "job/IxmlTrackList.h"
#include "job/JobTexts.h"
#include "job/SourceFormat.h"
#include "job/SplitSource.h"
#include "wave/ByteOrder.h"
#include "wave/ChunkBody.h"

namespace {

// The bext fields up to the version: description 256, originator 32, its reference 32,
// date 10, time 8, then the time reference as two 32-bit halves.
constexpr std::size_t kBextDescriptionBytes = 256;
constexpr std::size_t kBextTimeReferenceOffset = 338;
constexpr uint32_t kMaxBextBytes = 1u << 20;

void ReadFmt(CWaveFile& file, const ChunkListEntry& fmt, RecordingInfo* info)
{
    std::string body;
    if (!ReadChunkBody(file, fmt.position, 64, &body) || body.size() < 16) {
        return;  // the split's own check says why
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    info->formatTag = ReadLE16(bytes);
    info->channels = ReadLE16(bytes + 2);
    info->sampleRate = ReadLE32(bytes + 4);
    info->blockAlign = ReadLE16(bytes + 12);
    info->bitsPerSample = ReadLE16(bytes + 14);
    info->sampleFormat = info->formatTag;
    if (info->formatTag == kFormatExtensible && body.size() >= 26) {
        info->sampleFormat = ReadLE16(bytes + 24);
    }
}

void ReadBext(CWaveFile& file, const ChunkListEntry& bext, RecordingInfo* info)
{
    std::string body;
    if (!ReadChunkBody(file, bext.position, kMaxBextBytes, &body)) {
        return;
    }
    const std::string_view field = std::string_view(body).substr(0, kBextDescriptionBytes);
    info->description = std::string(field.substr(0, field.find('\0')));
    if (body.size() >= kBextTimeReferenceOffset + 8) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(body.data()) + kBextTimeReferenceOffset;
        info->timeReference = ReadLE32(bytes) | (uint64_t{ReadLE32(bytes + 4)} << 32);
        info->hasTimeReference = true;
    }
}

uint64_t DecimalOr(const std::string& text, uint64_t otherwise)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
        return otherwise;
    }
    return std::stoull(text);
}

void ReadIxml(CWaveFile& file, const ChunkListEntry& ixml, RecordingInfo* info)
{
    std::string text;
    IxmlElement root;
    if (!ReadChunkBody(file, ixml.position, kMaxIxmlBytes, &text) || !ParseIxml(text, &root)) {
        return;
    }
    info->scene = IxmlChildValue(text, root, "SCENE");
    info->take = IxmlChildValue(text, root, "TAKE");
    info->tape = IxmlChildValue(text, root, "TAPE");
    info->note = IxmlChildValue(text, root, "NOTE");
    info->circled = IxmlChildValue(text, root, "CIRCLED");
    if (const IxmlElement* set = root.Child("FILE_SET")) {
        info->family = IxmlChildValue(text, *set, "FAMILY_UID");
        info->setIndex = IxmlChildValue(text, *set, "FILE_SET_INDEX");
    }
    if (const IxmlElement* speed = root.Child("SPEED")) {
        const std::string rate = IxmlChildValue(text, *speed, "TIMECODE_RATE");
        if (ParseTimecodeRate(rate, IxmlChildValue(text, *speed, "TIMECODE_FLAG"), &info->timecodeRate)) {
            info->timecodeRateText = rate;
        }
        // Without a bext, the iXML's own timestamp is the time reference.
        const std::string low = IxmlChildValue(text, *speed, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO");
        if (!info->hasTimeReference && !low.empty()) {
            const uint64_t high = DecimalOr(IxmlChildValue(text, *speed, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI"), 0);
            info->timeReference = (high << 32) + DecimalOr(low, 0);
            info->hasTimeReference = true;
        }
    }
    IxmlTrackList list;
    if (ReadTrackList(text, root, &list)) {
        info->tracksByInterleave = list.byInterleave;
        for (const IxmlTrack& track : list.tracks) {
            info->ixmlTracks.push_back(
                {track.interleaveIndex, track.channelIndex, track.place, track.name, track.function});
        }
    }
}

// Scene, take, tape and note that the iXML leaves empty, from the description's lines.
void FillFromDescription(RecordingInfo* info)
{
    const struct {
        std::string* field;
        const char* key;
    } fields[] = {{&info->scene, "SCENE"}, {&info->take, "TAKE"}, {&info->tape, "TAPE"}, {&info->note, "NOTE"}};
    for (const auto& field : fields) {
        if (field.field->empty()) {
            *field.field = BextDescriptionField(info->description, field.key);
        }
    }
}

// What the walk met at its end that the split takes as it stands; "" when it read whole.
std::string WalkEndText(const ChunkListing& listing)
{
    switch (listing.end) {
    case ChunkListEnd::Whole:
    case ChunkListEnd::NotWave:
        return "";
    case ChunkListEnd::CutHeader:
        return info_text::CutHeader(listing.endPosition);
    case ChunkListEnd::NoChunkId:
        return info_text::NoChunkId(listing.endPosition);
    case ChunkListEnd::CutChunk: {
        // A data chunk cut short is the split's warning.
        const ChunkListEntry& last = listing.chunks.back();
        if (IsChunkId(last.id, chunk_id::kData)) {
            return "";
        }
        return info_text::CutChunk(std::string(last.id, 4), last.position, last.size, last.held);
    }
    }
    return "";
}

// The reason of a job message about path: what follows "<path>\r\n\r\n".
std::string ReasonOf(const char* path, const std::string& message)
{
    const std::string prefix = std::string(path) + "\r\n\r\n";
    return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
}

// A track's NAME; a surround file from an editor names its tracks by FUNCTION alone (L, R, C, LFE).
const std::string& TrackLabel(const RecordingTrack& track)
{
    return track.name.empty() ? track.function : track.name;
}

}  // namespace

int ReadRecordingInfo(const char* path, RecordingInfo* info)
{
    *info = RecordingInfo();
    CWaveFile file;
    if (!file.OpenRead(path)) {
        // The info names the file itself; the problem is the reason alone.
        info->problem = OpenFailureReason(path, errno);
        return 0;
    }
    ChunkListing listing;
    ListChunks(file, &listing);
    if (listing.end != ChunkListEnd::NotWave) {
        info->container = std::string(listing.riffId, 4);
    }
    info->chunks = listing.chunks;
    info->unlistedChunks = listing.unlisted;
    if (const ChunkListEntry* fmt = FindListedChunk(listing, chunk_id::kFmt)) {
        ReadFmt(file, *fmt, info);
    }
    if (const ChunkListEntry* data = FindListedChunk(listing, chunk_id::kData)) {
        info->frames = info->blockAlign == 0 ? 0 : data->held / info->blockAlign;
    }
    if (const ChunkListEntry* bext = FindListedChunk(listing, chunk_id::kBext)) {
        ReadBext(file, *bext, info);
    }
    if (const ChunkListEntry* ixml = FindListedChunk(listing, chunk_id::kIxml)) {
        ReadIxml(file, *ixml, info);
    }
    // The split's own reading of the file decides: what it refuses is the problem, in its words,
    // and what it converts gets its frames and its warnings.
    SourceFormat format;
    std::string message;
    const int splits = ReadSplitSource(file, path, &format, &message);
    // What the reads gave before one failed is no account of the file: only the failure is.
    if (file.HasReadError()) {
        *info = RecordingInfo();
        info->problem = ReadFailureReason(file.ReadErrorPosition(), file.ReadErrorCode());
        return 0;
    }
    file.Close();
    FillFromDescription(info);
    if (info->hasTimeReference) {
        info->timecode = FormatTimecode(info->timeReference, info->sampleRate, info->timecodeRate);
    }
    if (!splits) {
        info->problem = ReasonOf(path, message);
        return 0;
    }
    info->frames = SplitFrames(format);
    for (const std::string& warning : SplitWarnings(path, format)) {
        info->warnings.push_back(ReasonOf(path, warning));
    }
    info->walkEnd = WalkEndText(listing);
    return 1;
}

std::string PolyTrackName(const RecordingInfo& info, int channel)
{
    for (const RecordingTrack& track : info.ixmlTracks) {
        if (track.place == channel && !TrackLabel(track).empty()) {
            return TrackLabel(track);
        }
    }
    return BextDescriptionField(info.description, "TRK" + std::to_string(channel));
}

std::string MonoTrackName(const RecordingInfo& info, int channel)
{
    if (info.ixmlTracks.size() == 1 && !TrackLabel(info.ixmlTracks[0]).empty()) {
        return TrackLabel(info.ixmlTracks[0]);
    }
    return PolyTrackName(info, channel);
}
