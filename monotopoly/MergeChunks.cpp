// Writes the chunks of a merged file in the order of its layout, copying the lead's or generating them.
#include "monotopoly/MergeChunks.h"

#include <cstring>

#include "job/ChunkCopy.h"
#include "job/CodingHistoryRewrite.h"
#include "job/Md5Chunk.h"
#include "job/TextChunk.h"
#include "wave/ByteOrder.h"
#include "wave/GeneratedChunkSizes.h"

namespace {

// Sizes the chunks around the samples of a merged file from a LeadChunks, then stores them from
// the same LeadChunks, so plan and output rest on the same choices. FindLeadChunks has to fill it
// first; a chunk with a position below 0 is generated, any other is copied from the lead. Layout 1
// puts the metadata into the head, the other layouts put it into the tail without iXML.
// WritePadChunk measures from the current output position, so it has to follow WriteHeadChunks
// directly.
constexpr uint64_t kRiffHeaderBytes = 12;
constexpr uint64_t kFmtChunkBytes = 8 + 16;
constexpr uint64_t kChunkHeaderBytes = 8;

CarriedChunk FindKind(CWaveFile& lead, int mask, int kind)
{
    CarriedChunk chunk;
    if ((mask & kind) != 0 && lead.SeekChunk(kind, 0)) {
        chunk.position = lead.Tell();
        chunk.size = HeldChunkSize(lead, chunk.position, lead.GetChunkSize(kind));
    }
    return chunk;
}

// The list names sub-chunks of a LIST/adtl (note, ltxt) too; they travel inside their list.
bool LiesInside(const CarriedChunk& chunk, const CarriedChunk& container)
{
    // A list at 100 with size 50 ends at 158: a chunk at 112 lies inside, one at 158 is its
    // neighbour. A list that is to be generated has no position and contains nothing.
    return container.position >= 0 && chunk.position > container.position &&
           chunk.position < container.position + 8 + static_cast<int64_t>(container.size);
}

// A copy, and a generated chunk, always get their pad byte, so the stored length is even.
uint64_t StoredBytes(const CarriedChunk& chunk, uint32_t generatedBodySize)
{
    // This is the same test on position as in CopyOrMake; if the two differed, the planned size
    // would not match what gets written.
    if (chunk.position < 0) {
        return kChunkHeaderBytes + generatedBodySize + (generatedBodySize & 1u);
    }
    return kChunkHeaderBytes + chunk.size + (chunk.size & 1u);
}

int CopyOrMake(CWaveFile& lead, const CarriedChunk& chunk, int kind, CWaveFile& out, uint8_t* buffer)
{
    if (chunk.position >= 0) {
        return CopyChunkAt(lead, chunk.position, out, buffer);
    }
    switch (kind) {
    case CK_CUE:
        return out.WriteCue();
    case CK_PLST:
        return out.WritePlst();
    case CK_LIST:
        // WriteList reports success even when its labels fell short; the error flag does not.
        return out.WriteList() && !out.HasWriteError();
    // A kind without a generator here fails unless the lead has the chunk to copy.
    default:
        return 0;
    }
}

// Has to count the same chunks as WriteMetadata stores, with the same choice for iXML: edited text
// first, then the lead's chunk, then a generated one.
uint64_t MetadataBytes(const LeadChunks& chunks, bool withIxml)
{
    uint64_t bytes = StoredBytes(chunks.cue, kGeneratedCueSize) + StoredBytes(chunks.plst, kGeneratedPlstSize) +
                     StoredBytes(chunks.list, kGeneratedListSize);
    if (withIxml) {
        bytes += chunks.ixmlText.empty() ? StoredBytes(chunks.ixml, GeneratedIxmlSize(chunks.generatedTracks))
                                         : TextChunkBytes(chunks.ixmlText);
    }
    for (const CarriedChunk& chunk : chunks.foreign) {
        bytes += StoredBytes(chunk, 0);
    }
    return bytes;
}

// cue, plst, LIST, iXML where the layout keeps it, then the foreign chunks.
int WriteMetadata(CWaveFile& lead, LeadChunks& chunks, bool withIxml, CWaveFile& out, uint8_t* buffer,
                  const CancelFlag* cancel)
{
    if (!CopyOrMake(lead, chunks.cue, CK_CUE, out, buffer) || !CopyOrMake(lead, chunks.plst, CK_PLST, out, buffer) ||
        !CopyOrMake(lead, chunks.list, CK_LIST, out, buffer)) {
        return 0;
    }
    if (withIxml) {
        int stored = 0;
        if (!chunks.ixmlText.empty()) {
            stored = WriteTextChunk(out, CK_IXML, chunks.ixmlText);
        } else if (chunks.ixml.position >= 0) {
            stored = CopyChunkAt(lead, chunks.ixml.position, out, buffer);
        } else {
            stored = out.WriteIxml(chunks.generatedTracks);
        }
        if (!stored) {
            return 0;
        }
    }
    // A lead can hold a million small chunks: the user may stop between any two of them.
    for (const CarriedChunk& chunk : chunks.foreign) {
        // The place is taken before the copy moves the output position. A chunk that the end of
        // the lead cuts short differs in size and is not noted; of several matches the last one
        // counts.
        if (IsChunkId(chunk.id, kMd5ChunkId) && chunk.size == kMd5ChunkSize) {
            chunks.md5Written = out.Tell();
        }
        // A cancel returns the same 0 as a failed copy, so the caller has to look at the flag to
        // tell them apart.
        if (cancel->load(std::memory_order_relaxed) != 0 || !CopyChunkAt(lead, chunk.position, out, buffer)) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

int64_t SampleStartOffset(int layout)
{
    return layout == 3 ? 4096 : 32768;
}

// Both lists are cleared, so chunks may be used again for another lead. The LIST has to be located
// before the foreign chunks are gone through, since LiesInside compares each of them with it.
void FindLeadChunks(CWaveFile& lead, LeadChunks* chunks, const CancelFlag* cancel, bool keepAll)
{
    const int mask = lead.GetChunkMask();
    chunks->bext = FindKind(lead, mask, CK_BEXT);
    chunks->cue = FindKind(lead, mask, CK_CUE);
    chunks->plst = FindKind(lead, mask, CK_PLST);
    chunks->list = FindKind(lead, mask, CK_LIST);
    chunks->ixml = FindKind(lead, mask, CK_IXML);
    chunks->foreign.clear();
    chunks->notCarried.clear();
    std::vector<ForeignChunk> filtered;
    const int count = lead.ScanForeignChunks(cancel, &filtered);
    std::vector<ForeignChunk> found;
    found.reserve(static_cast<std::size_t>(count) + filtered.size());
    for (int index = 0; index < count; ++index) {
        ForeignChunk entry;
        if (lead.GetForeignChunk(index, entry.id, &entry.size) &&
            lead.GetForeignChunkPosition(index, &entry.position)) {
            found.push_back(entry);
        }
    }
    // The filtered ones all lie behind the samples, so file order stays.
    if (keepAll) {
        found.insert(found.end(), filtered.begin(), filtered.end());
    }
    for (const ForeignChunk& entry : found) {
        CarriedChunk chunk;
        std::memcpy(chunk.id, entry.id, 4);
        chunk.position = entry.position;
        if (!LiesInside(chunk, chunks->list)) {
            // Copies are cut at the end of the lead, so the planned size is too.
            chunk.size = HeldChunkSize(lead, chunk.position, entry.size);
            chunks->foreign.push_back(chunk);
        }
    }
    if (!keepAll) {
        // The length is given because an ID is four characters with no terminator to rely on.
        for (const ForeignChunk& entry : filtered) {
            chunks->notCarried.emplace_back(entry.id, 4);
        }
    }
}

uint64_t HeadBytes(const LeadChunks& chunks, int layout)
{
    uint64_t bytes = kRiffHeaderBytes + StoredBytes(chunks.bext, kGeneratedBextSize) + kFmtChunkBytes;
    if (layout == 1) {
        bytes += MetadataBytes(chunks, true);
    }
    return bytes;
}

// Passes the same false for iXML as WriteTailChunks does, so outside layout 1 neither head nor
// tail counts one.
uint64_t TailBytes(const LeadChunks& chunks, int layout)
{
    return layout == 1 ? 0 : MetadataBytes(chunks, false);
}

uint64_t FirstSampleAt(uint64_t headBytes, int layout)
{
    const auto start = static_cast<uint64_t>(SampleStartOffset(layout));
    // The fixed start needs room for two headers, pad and data. With a start of 32768, a head of
    // 32752 bytes just fits with an empty pad chunk; at 32754 there is no pad chunk and the
    // samples begin at 32762.
    return headBytes + 2 * kChunkHeaderBytes <= start ? start : headBytes + kChunkHeaderBytes;
}

int WriteHeadChunks(CWaveFile& lead, LeadChunks& chunks, int layout, const PolyFormat& format, WaveForm form,
                    CWaveFile& out, uint8_t* buffer, const CancelFlag* cancel)
{
    // The RIFF size stays 0 here; Close puts in the real one (into ds64 for RF64).
    const int header = form == WaveForm::Riff ? out.WriteChunkHeader(CK_RIFF, 0) : out.WriteLargeHeader(form);
    if (!header) {
        return 0;
    }
    const int bextStored = chunks.bext.position >= 0
                               ? CopyChunkAt(lead, chunks.bext.position, out, buffer)
                               : out.WriteBext(format.channels, format.bitsPerSample, format.sampleRate);
    if (!bextStored || !out.WriteChunkHeader(CK_FMT, 16)) {
        return 0;
    }
    const auto blockAlign = static_cast<uint16_t>(format.bytesPerSample * format.channels);
    uint8_t body[16];
    WriteLE16(body, format.formatTag);
    WriteLE16(body + 2, format.channels);
    WriteLE32(body + 4, format.sampleRate);
    // Bytes per second: 8 channels of 3 bytes give a block align of 24, which at 48000 Hz makes
    // 1152000.
    WriteLE32(body + 8, blockAlign * format.sampleRate);
    WriteLE16(body + 12, blockAlign);
    WriteLE16(body + 14, format.bitsPerSample);
    if (out.Write(body, sizeof body) != sizeof body) {
        return 0;
    }
    return layout == 1 ? WriteMetadata(lead, chunks, true, out, buffer, cancel) : 1;
}

int WritePadChunk(CWaveFile& out, int layout)
{
    const int64_t head = out.Tell();
    const int64_t start = SampleStartOffset(layout);
    // Has to agree with the test in FirstSampleAt, or the samples would land elsewhere than
    // planned.
    if (head + 16 > start) {
        return 1;
    }
    // The 16 bytes are this chunk's own header and the data header behind it. For a head of 1000
    // and a start of 4096 the pad body is 3080 bytes, from 1008 to 4088; the data header then ends
    // at 4096.
    const auto padSize = static_cast<uint32_t>(start - head - 16);
    return out.WriteChunkHeader(CK_PAD, padSize) && out.WriteZeros(padSize) == padSize;
}

int WriteTailChunks(CWaveFile& lead, LeadChunks& chunks, int layout, CWaveFile& out, uint8_t* buffer,
                    const CancelFlag* cancel)
{
    // In layout 1 WriteHeadChunks has stored the metadata already, so there is nothing left to
    // write.
    return layout == 1 ? 1 : WriteMetadata(lead, chunks, false, out, buffer, cancel);
}

// Works on the bext chunk already in the output and moves the output position, so no sequential
// writing may rely on it afterwards. An output in which no bext is found counts as done.
int RewriteBextHistory(CWaveFile& out, const PolyFormat& format)
{
    if (!out.SeekChunk(CK_BEXT, 0)) {
        return 1;
    }
    const int64_t position = out.Tell();
    return RewriteCodingHistory(out, position, out.GetChunkSize(CK_BEXT), format.channels, format.bitsPerSample,
                                format.sampleRate);
}
