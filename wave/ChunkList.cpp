// Lists the top-level chunks of a wave file from the chunk walk, in bounded memory.
#include "wave/ChunkList.h"

#include <cstring>

#include "wave/ByteOrder.h"

namespace {

constexpr int64_t kHeaderBytes = 12;

// The chunks that the info of a recording reads: kept in the list wherever they stand.
constexpr const char* kAlwaysListed[] = {chunk_id::kFmt, chunk_id::kData, chunk_id::kBext, chunk_id::kIxml};

// Below the limit every chunk is taken. Past it, only the first chunk of each always-listed ID
// still gets in, so the list never grows beyond 1024 + 4 entries.
bool ListsEntry(const ChunkListing& listing, const char id[4])
{
    if (listing.chunks.size() < kMaxListedChunks) {
        return true;
    }
    for (const char* listed : kAlwaysListed) {
        if (IsChunkId(id, listed)) {
            return FindListedChunk(listing, id) == nullptr;
        }
    }
    return false;
}

// Fewer zero bytes after the last chunk than a chunk header takes: filler some writers leave.
bool IsZeroFiller(CWaveFile& file, int64_t position, int64_t fileSize)
{
    // Besides ruling out a remainder long enough for a header, this keeps count within the eight
    // bytes of rest.
    if (fileSize - position >= 8) {
        return false;
    }
    uint8_t rest[8] = {};
    const auto count = static_cast<uint32_t>(fileSize - position);
    if (file.Seek(position, platform::kSeekBegin) != position || file.Read(rest, count) != count) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (rest[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The reset presets the end to Whole, so each early return has to set its own reason; NotWave
// leaves endPosition at 0.
int ListChunks(CWaveFile& file, ChunkListing* listing)
{
    *listing = ChunkListing();
    uint8_t head[kHeaderBytes] = {};
    if (file.Seek(0, platform::kSeekBegin) != 0 || file.Read(head, kHeaderBytes) != kHeaderBytes ||
        !IsWaveHeader(head)) {
        listing->end = ChunkListEnd::NotWave;
        return 0;
    }
    std::memcpy(listing->riffId, head, 4);
    listing->riffSize = ReadLE32(head + 4);
    const int64_t fileSize = file.GetSize64();
    ChunkWalk walk = file.WalkChunks();
    ChunkHeader header;
    while (walk.Next(&header)) {
        // Position 0 is the file's own RIFF header, already taken from head above.
        if (header.position == 0 || walk.InList(header)) {
            continue;
        }
        // The walk reports Cut only when no byte of the size field was there. With one to three
        // bytes it gives an ordinary Chunk, which the position test catches; that test also keeps
        // room below from going negative.
        if (header.kind == HeaderKind::Cut || header.position + 8 > fileSize) {
            listing->end = ChunkListEnd::CutHeader;
            listing->endPosition = header.position;
            return 0;
        }
        const bool list = header.kind == HeaderKind::Container && IsChunkId(header.id, chunk_id::kList);
        if (header.kind == HeaderKind::Container && !list) {
            continue;  // a RIFF header inside the file: the walk goes into it
        }
        ChunkListEntry entry;
        std::memcpy(entry.id, header.id, 4);
        entry.position = header.position;
        entry.size = header.length;
        const uint64_t room = static_cast<uint64_t>(fileSize - (header.position + 8));
        entry.held = entry.size < room ? entry.size : room;
        if (list) {
            std::memcpy(entry.form, chunk_id::kAdtl, 4);
        } else if (IsChunkId(header.id, chunk_id::kList) && entry.held >= 4) {
            // Seeking here does not disturb the walk, which keeps its own next position and reads
            // at explicit offsets.
            uint8_t form[4] = {};
            if (file.Seek(header.position + 8, platform::kSeekBegin) == header.position + 8 &&
                file.Read(form, 4) == 4) {
                std::memcpy(entry.form, form, 4);
            }
        }
        if (ListsEntry(*listing, entry.id)) {
            listing->chunks.push_back(entry);
        } else {
            ++listing->unlisted;
        }
        // Tested after the entry is stored or counted, so a cut chunk still shows up, with held
        // below size: 600 of 1000 bytes, say.
        if (entry.held < entry.size) {
            listing->end = ChunkListEnd::CutChunk;
            listing->endPosition = fileSize;
            return 0;
        }
    }
    const int64_t stop = walk.StopPosition();
    if (stop >= 0 && !IsZeroFiller(file, stop, fileSize)) {
        // In a file of 1000 bytes, a stop at 995 leaves too little for a header and gives
        // CutHeader; a stop at 900 gives NoChunkId.
        listing->end = fileSize - stop < 8 ? ChunkListEnd::CutHeader : ChunkListEnd::NoChunkId;
        listing->endPosition = stop;
        return 0;
    }
    listing->endPosition = fileSize;
    return 1;
}

// The result points into listing.chunks, so it holds only until that vector changes.
const ChunkListEntry* FindListedChunk(const ChunkListing& listing, const char id[4])
{
    for (const ChunkListEntry& entry : listing.chunks) {
        if (IsChunkId(entry.id, id)) {
            return &entry;
        }
    }
    return nullptr;
}
