// Writes one channel of an open poly source as a mono file: layout, samples, trailing chunks.
#include "polytomono/MonoFileWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "job/ChunkCopy.h"
#include "job/CodingHistoryRewrite.h"
#include "job/DataChunkEnd.h"
#include "job/IxmlDocument.h"
#include "job/IxmlFileSet.h"
#include "job/IxmlSplitEdit.h"
#include "job/Md5Chunk.h"
#include "job/MonoChannelMetadata.h"
#include "job/OutputFile.h"
#include "job/ProgressScale.h"
#include "job/SizeLimits.h"
#include "job/SplitSource.h"
#include "job/TextChunk.h"
#include "job/ThreeByteSample.h"
#include "platform/MappedFile.h"
#include "wave/ByteOrder.h"
#include "wave/ChunkBody.h"
#include "wave/ChunkWalk.h"

namespace {

constexpr int64_t kRiffHeaderSize = 12;
constexpr int64_t kChunkHeaderSize = 8;
// Editors that stream from disk like their samples on a 32 KiB boundary; the pad chunk's header
// and the data chunk's header must both fit in front of it, hence the 32760 limit.
constexpr int64_t kFirstSampleOffset = 32768;
constexpr int64_t kPadRoomLimit = kFirstSampleOffset - kChunkHeaderSize;
// nChannels, nSamplesPerSec, nAvgBytesPerSec and nBlockAlign, from fmt body byte 2 on.
constexpr int64_t kFmtChannelsOffset = kChunkHeaderSize + 2;
constexpr uint32_t kFmtPatchSize = 12;
// dwChannelMask of a WAVE_FORMAT_EXTENSIBLE fmt body.
constexpr uint32_t kExtensibleMaskOffset = 20;
// The ADM track table of BW64 files: a few entries per channel.
constexpr char kChnaId[] = "chna";
constexpr uint32_t kMaxChnaBytes = 1u << 20;
// Source blocks gathered between two checks that the source still holds them: about 1 MiB.
constexpr uint32_t kSpanBlocks = 512;
// How far ahead of the frame being gathered the next source bytes are asked for. One pass
// streams the whole source from memory and uses a few bytes of each frame, so without the hint
// the loop waits on nearly every cache line; about eight lines ahead keeps the loads in flight.
constexpr uint32_t kPrefetchAhead = 512;

// Copies the bytes of one channel out of count bytes of whole (or one last partial) frames.
template <uint32_t kBytes>
void GatherFixed(const uint8_t* in, uint32_t count, uint32_t frameSize, uint8_t* out)
{
    for (uint32_t frame = 0; frame < count; frame += frameSize) {
        __builtin_prefetch(in + frame + kPrefetchAhead);
        std::memcpy(out, in + frame, kBytes);
        out += kBytes;
    }
}

// The fourth byte of each four-byte move lies in the next frame; the last frame is copied exactly.
void GatherThree(const uint8_t* in, uint32_t count, uint32_t frameSize, uint8_t* out)
{
    if (count == 0) {
        return;
    }
    const uint32_t last = (count - 1) / frameSize * frameSize;
    for (uint32_t frame = 0; frame < last; frame += frameSize) {
        __builtin_prefetch(in + frame + kPrefetchAhead);
        MoveThreeByteSample(out, in + frame);
        out += 3;
    }
    std::memcpy(out, in + last, 3);
}

void Gather(const uint8_t* in, uint32_t count, uint32_t frameSize, uint32_t bytes, uint8_t* out)
{
    switch (bytes) {
    case 2:
        GatherFixed<2>(in, count, frameSize, out);
        break;
    case 3:
        GatherThree(in, count, frameSize, out);
        break;
    case 4:
        GatherFixed<4>(in, count, frameSize, out);
        break;
    default:
        for (uint32_t frame = 0; frame < count; frame += frameSize) {
            std::memcpy(out, in + frame, bytes);
            out += bytes;
        }
        break;
    }
}

class CMonoFileWriter {
public:
    CMonoFileWriter(CWaveFile& source, const char* sourcePath, const SourceFormat& format,
                    platform::CMappedFile& samples, CWaveFile& mono, const MonoTarget& target, bool large)
        : m_source(source),
          m_sourcePath(sourcePath),
          m_format(format),
          m_mono(mono),
          m_target(target),
          m_samples(samples),
          m_large(large)
    {
    }

    // The file came out past what a RIFF size can describe although its planned size fitted:
    // the source changed between the plan and the copy. Nothing was kept; the channel is to be
    // written again in the large form.
    bool PassedRiffLimit() const { return m_passedRiffLimit; }

    MonoFileResult Run(int channelIndex, IProgressBar* progress, CancelFlag* cancel, std::string* message)
    {
        if (!m_output.Create(m_target.folder, m_target.name, m_target.path, &m_mono, m_target.sync, message)) {
            return MonoFileResult::Failed;
        }
        m_channel = channelIndex + 1;
        FindSourceBext();
        m_cancel = cancel;
        if (!ChooseForm() || !CopyHeader() || !WritePadAndDataHeader()) {
            return Abandon(Cancelled() ? MonoFileResult::Cancelled : MonoFileResult::Failed, message);
        }
        const MonoFileResult samples = CopySamples(channelIndex, progress);
        if (samples != MonoFileResult::Written) {
            return Abandon(samples, message);
        }
        if (!FillAndSizeData() || !CopyTrailingChunks() || !PatchFormat() || !RewriteCodingHistory() || !RewriteMd5()) {
            return Abandon(Cancelled() ? MonoFileResult::Cancelled : MonoFileResult::Failed, message);
        }
        return Finish(message);
    }

private:
    uint32_t FrameSize() const { return static_cast<uint32_t>(m_format.channels) * m_format.bytesPerSample; }
    bool Cancelled() const { return m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed) != 0; }

    bool SourceIsLarge() const { return m_format.form == WaveForm::Rf64 || m_format.form == WaveForm::Bw64; }

    // A mono file that a RIFF size can describe stays RIFF; a larger one is written as RF64, or
    // as BW64 when its source is one. Decided before the first byte is written, by the size that
    // a dry run of the same steps gives the RIFF form: pad bytes that the source leaves out and
    // edited chunks count as the copy will write them. false when the source could not be read
    // or the user stopped.
    bool ChooseForm()
    {
        m_form = WaveForm::Riff;
        if (!m_large) {
            m_dryRun = true;
            const bool planned = PlanFile();
            m_dryRun = false;
            m_planned = planned;
            if (!planned || m_source.HasReadError()) {
                return false;
            }
        }
        const bool large = m_large || static_cast<uint64_t>(m_plannedEnd) > kLargestRiffFileSize;
        m_form = !large ? WaveForm::Riff : m_format.form == WaveForm::Bw64 ? WaveForm::Bw64 : WaveForm::Rf64;
        return true;
    }

    // Leaves in m_plannedEnd the size of the RIFF form of the mono file.
    bool PlanFile()
    {
        m_plannedEnd = kRiffHeaderSize;
        if (!CopyChunks(kRiffHeaderSize, m_format.dataPosition)) {
            return false;
        }
        const int64_t pad = PadSizeAfter(m_plannedEnd);
        m_plannedEnd += (pad >= 0 ? kChunkHeaderSize + pad : 0) + kChunkHeaderSize;
        const uint64_t sampleBytes = SplitFrames(m_format) * m_format.bytesPerSample;
        m_plannedEnd += static_cast<int64_t>(sampleBytes + BlockFillFor(sampleBytes, m_format.bytesPerSample));
        return CopyTrailingChunks();
    }

    // Where the next byte of the mono file goes, in the file or in the dry run.
    int64_t MonoEnd() { return m_dryRun ? m_plannedEnd : m_mono.Tell(); }

    // Appends bytes to the mono file, or counts them in the dry run.
    bool Put(const void* bytes, uint32_t count)
    {
        if (m_dryRun) {
            m_plannedEnd += count;
            return true;
        }
        return m_mono.Write(bytes, count) == count;
    }

    bool PutPadByte()
    {
        if (m_dryRun) {
            ++m_plannedEnd;
            return true;
        }
        return m_mono.WriteZeros(1) == 1;
    }

    bool PutBodyChunk(const char* id, const std::string& body)
    {
        if (m_dryRun) {
            m_plannedEnd += static_cast<int64_t>(TextChunkBytes(body));
            return true;
        }
        return WriteBodyChunk(m_mono, id, body) != 0;
    }

    // The chunk at position as CopyChunkAt copies it: cut at the end of the source, padded.
    bool PutChunkAt(int64_t position, uint32_t size)
    {
        if (m_dryRun) {
            const uint32_t held = HeldChunkSize(m_source, position, size);
            m_plannedEnd += kChunkHeaderSize + held + (held & 1u);
            return true;
        }
        if (!CopyChunkAt(m_source, position, m_mono, m_in)) {
            if (!m_mono.HasWriteError()) {
                m_failure = ReadFailure(position);
            }
            return false;
        }
        return true;
    }

    bool MonoIsLarge() const { return m_form != WaveForm::Riff; }

    std::string ReadFailure(int64_t offset) const { return ReadFailureMessage(m_sourcePath, offset); }

    void FindSourceBext()
    {
        m_sourceBextPosition = -1;
        m_sourceBextSize = 0;
        if (m_source.SeekChunk(CK_BEXT, 0)) {
            m_sourceBextPosition = m_source.Tell();
            m_sourceBextSize = m_source.GetChunkSize(CK_BEXT);
        }
        m_monoFmtPosition = -1;
        m_monoBextPosition = -1;
    }

    // The copy of source bytes [position, position + length) begins at the mono file's end:
    // notes where the fmt and bext chunks land.
    void NoteCopy(int64_t position, int64_t length)
    {
        if (m_dryRun) {
            return;
        }
        const int64_t shift = m_mono.Tell() - position;
        if (m_format.fmtPosition >= position && m_format.fmtPosition < position + length) {
            m_monoFmtPosition = m_format.fmtPosition + shift;
        }
        if (m_sourceBextPosition >= position && m_sourceBextPosition < position + length) {
            m_monoBextPosition = m_sourceBextPosition + shift;
        }
    }

    // Copies count source bytes from position to the end of the mono file. A short copy is a
    // read failure when the source delivered no more than was stored, else a write failure.
    bool CopyRange(int64_t position, uint64_t count)
    {
        if (m_dryRun) {
            m_plannedEnd += static_cast<int64_t>(count);
            return true;
        }
        if (m_source.Seek(position, platform::kSeekBegin) != position) {
            m_failure = ReadFailure(position);
            return false;
        }
        NoteCopy(position, static_cast<int64_t>(count));
        const uint64_t stored = CopyBytes(m_source, m_mono, count);
        if (stored == count) {
            return true;
        }
        if (m_source.Tell() == position + static_cast<int64_t>(stored)) {
            m_failure = ReadFailure(position + static_cast<int64_t>(stored));
        }
        return false;
    }

    bool WriteAt(int64_t position, const void* bytes, uint32_t count)
    {
        return m_mono.Seek(position, platform::kSeekBegin) == position && m_mono.Write(bytes, count) == count &&
               m_mono.Seek(0, platform::kSeekEnd) >= 0;
    }

    // The RIFF header and every chunk ahead of the samples, fmt among them. An RF64 or BW64 mono
    // file gets its own ds64 chunk right after "WAVE"; the source's ds64 never travels.
    bool CopyHeader()
    {
        bool header = false;
        if (MonoIsLarge()) {
            header = m_mono.WriteLargeHeader(m_form) != 0;
        } else if (SourceIsLarge()) {
            header = m_mono.WriteChunkHeader(CK_RIFF, 0) != 0;
        } else {
            header = CopyRange(0, kRiffHeaderSize);
        }
        return header && CopyChunks(kRiffHeaderSize, m_format.dataPosition);
    }

    // The pad chunk's body after a header that ends at headerEnd; -1 where no pad chunk fits.
    static int64_t PadSizeAfter(int64_t headerEnd)
    {
        const int64_t headerLength = headerEnd + kChunkHeaderSize;
        return headerLength <= kPadRoomLimit ? kPadRoomLimit - headerLength : -1;
    }

    // The mono header can be a pad byte or two longer than the source's, so the room for the
    // pad chunk is measured in the mono file.
    bool WritePadAndDataHeader()
    {
        const int64_t pad = PadSizeAfter(m_mono.Tell());
        if (pad >= 0) {
            const auto padSize = static_cast<uint32_t>(pad);
            if (!m_mono.WriteChunkHeader(CK_PAD, padSize) || m_mono.WriteZeros(padSize) != padSize) {
                return false;
            }
        }
        m_monoDataPosition = m_mono.Tell();
        return m_mono.WriteChunkHeader(CK_DATA, MonoIsLarge() ? kSizeInDs64 : 0) != 0;
    }

    // The source's samples are read through the map, so each channel's pass touches the page
    // cache instead of copying out of it. A page that the source lost meanwhile (another program
    // cut it short) ends the pass as a read failure. Only the gathering of a span runs inside the
    // guard; the bar, the messages and the checks of the source run between spans.
    MonoFileResult CopySamples(int channelIndex, IProgressBar* progress)
    {
        const uint64_t total = m_format.dataBytes;
        const ProgressScale scale(total);
        progress->SetRange(0, scale.Of(total));
        progress->SetPos(0);
        m_sampleBytes = 0;
        const uint32_t frameSize = FrameSize();
        const uint32_t readBlock = kBlockSize / frameSize * frameSize;
        const uint32_t spanBytes = kSpanBlocks * readBlock;
        uint64_t done = 0;
        while (done < total) {
            const auto span = static_cast<uint32_t>(std::min<uint64_t>(spanBytes, total - done));
            const int64_t spanStart = m_format.dataStart + static_cast<int64_t>(done);
            const uint8_t* in = m_samples.View(spanStart, span);
            if (in == nullptr) {
                m_failure = ReadFailure(spanStart);
                return MonoFileResult::Failed;
            }
            MonoFileResult result = MonoFileResult::Failed;
            uint32_t gathered = 0;
            auto pass = [&] { result = GatherSpan(in, span, readBlock, channelIndex, &gathered); };
            const platform::CMappedFile* faulted = nullptr;
            int64_t faultOffset = 0;
            if (!platform::CallGuarded(pass, &faulted, &faultOffset)) {
                const int64_t size = m_samples.CurrentSize();
                m_failure = ReadFailure(size >= 0 ? std::min(size, faultOffset) : faultOffset);
                return MonoFileResult::Failed;
            }
            // The bar keeps the 2048-byte blocks of the source, and stands still from a cancel on.
            for (uint32_t at = 0; at < gathered && !Cancelled(); at += readBlock) {
                progress->SetPos(scale.Of(done + std::min(at + readBlock, span)));
            }
            if (Cancelled()) {
                return MonoFileResult::Cancelled;
            }
            if (result != MonoFileResult::Written) {
                return result;
            }
            done += span;
            // A file cut inside its last page reads as zeros there instead of faulting.
            const int64_t size = m_samples.CurrentSize();
            const int64_t spanEnd = m_format.dataStart + static_cast<int64_t>(done);
            if (size < spanEnd) {
                m_failure = ReadFailure(size >= 0 ? size : spanEnd);
                return MonoFileResult::Failed;
            }
        }
        return MonoFileResult::Written;
    }

    // Gathers the channel out of the span bytes at in, block by block, straight into the mono
    // file's buffer; *gathered: the span bytes done. Runs inside the guard: it holds nothing that
    // needs a destructor, allocates nothing and calls nothing back.
    MonoFileResult GatherSpan(const uint8_t* in, uint32_t span, uint32_t readBlock, int channelIndex,
                              uint32_t* gathered)
    {
        const uint32_t bytes = m_format.bytesPerSample;
        const uint32_t frameSize = FrameSize();
        const uint32_t sampleOffset = static_cast<uint32_t>(channelIndex) * bytes;
        // The cancel test keeps the 2048-byte blocks of the source.
        for (uint32_t at = 0; at < span; at += readBlock) {
            if (Cancelled()) {
                return MonoFileResult::Cancelled;
            }
            const uint32_t got = std::min(readBlock, span - at);
            const uint32_t produced = (got + frameSize - 1) / frameSize * bytes;
            uint8_t* to = m_mono.WriteSpace(produced);
            if (to == nullptr) {
                return MonoFileResult::Failed;
            }
            const uint8_t* frames = in + at;
            // A partial last frame still gives one sample per channel, silence where the
            // data ended. Only the last block can be partial, so only it goes through m_in.
            const uint32_t partial = got % frameSize;
            if (partial != 0) {
                std::memcpy(m_in, frames, got);
                std::memset(m_in + got, m_format.silence, frameSize - partial);
                frames = m_in;
            }
            Gather(frames + sampleOffset, got, frameSize, bytes, to);
            if (m_mono.CommitWrite(produced) != produced) {
                return MonoFileResult::Failed;
            }
            m_sampleBytes += produced;
            *gathered = at + got;
        }
        return MonoFileResult::Written;
    }

    bool FillAndSizeData()
    {
        const bool sized = FinishDataChunk(m_mono, m_monoDataPosition, m_format.silence, m_form,
                                           m_format.bytesPerSample) != 0;
        m_monoDataEnd = m_mono.Tell();
        return sized;
    }

    // A checksum copied from the poly file describes its audio, not this file's.
    bool RewriteMd5()
    {
        return m_monoMd5Position < 0 ||
               RewriteMd5Chunk(m_mono, m_monoMd5Position, m_monoDataPosition + kChunkHeaderSize, m_monoDataEnd);
    }

    // Copies the chunks in [position, end) of the source one by one, so that each odd chunk gets
    // the pad byte that some writers leave out. What is not a whole chunk (a chunk cut off by
    // the end, a few stray bytes) is copied as it stands, and so is everything from bytes that
    // are no chunk ID on (zeros, noise), where the chunk walk ends too: in one copy, not chunk
    // by chunk.
    bool CopyChunks(int64_t position, int64_t end)
    {
        while (position < end) {
            // A source can hold a million small chunks: the user may stop between any two.
            if (Cancelled()) {
                return false;
            }
            uint8_t header[kChunkHeaderSize];
            const bool whole = end - position >= kChunkHeaderSize &&
                               m_source.Seek(position, platform::kSeekBegin) == position &&
                               m_source.Read(header, kChunkHeaderSize) == kChunkHeaderSize;
            if (whole && !IsPrintableChunkId(header)) {
                return CopyRange(position, static_cast<uint64_t>(end - position));
            }
            const uint32_t size = whole ? ReadLE32(header + 4) : 0;
            const char* id = reinterpret_cast<char*>(header);
            if (whole && SourceIsLarge() && IsChunkId(id, chunk_id::kDs64)) {
                position = m_source.ChunkEnd(position, size);
                continue;
            }
            const uint64_t tableSize = whole ? m_source.GetLargeSizes().SizeOf(id, position, size) : size;
            if (tableSize != size && tableSize < kSizeInDs64 &&
                position + kChunkHeaderSize + static_cast<int64_t>(tableSize) <= end) {
                if (!CopyWithTableSize(position, header, tableSize)) {
                    return false;
                }
                position = m_source.ChunkEnd(position, tableSize);
                continue;
            }
            const int64_t length = kChunkHeaderSize + static_cast<int64_t>(size);
            if (!whole || position + length > end) {
                return CopyRange(position, static_cast<uint64_t>(end - position));
            }
            NoteCopy(position, length);
            if (!m_dryRun && IsChunkId(id, kMd5ChunkId) && size == kMd5ChunkSize) {
                m_monoMd5Position = m_mono.Tell();
            }
            std::string edited;
            if (EditedChunk(id, position, &edited)) {
                if (!PutBodyChunk(id, edited)) {
                    return false;
                }
            } else if (const uint32_t shorter = FillerShortening(id, position, size, end); shorter != 0) {
                WriteLE32(header + 4, size - shorter);
                if (!Put(header, kChunkHeaderSize) || !CopyRange(position + kChunkHeaderSize, size - shorter) ||
                    ((size & 1u) != 0 && !PutPadByte())) {
                    return false;
                }
            } else if (!PutChunkAt(position, size)) {
                return false;
            }
            position = m_source.ChunkEnd(position, size);
        }
        return true;
    }

    // Where the source's header leaves no room for a pad chunk, its samples stay where they
    // are: a filler chunk ahead of them gives up the bytes by which the chunks before it grew
    // (an edited iXML). The bytes to take off the filler chunk at position, 0 to copy it whole.
    uint32_t FillerShortening(const char* id, int64_t position, uint32_t size, int64_t end)
    {
        const int64_t grown = MonoEnd() - position;
        const bool filler = IsChunkId(id, chunk_id::kPad) || IsChunkId(id, chunk_id::kPadUpper) ||
                            IsChunkId(id, "JUNK") || IsChunkId(id, "junk") || IsChunkId(id, "FLLR");
        if (!filler || grown <= 0 || grown % 2 != 0 || grown > size || end != m_format.dataPosition ||
            m_format.dataStart <= kFirstSampleOffset) {
            return 0;
        }
        return static_cast<uint32_t>(grown);
    }

    // A chunk whose size only the source's ds64 table gives: the copy says it in its own field.
    bool CopyWithTableSize(int64_t position, uint8_t* header, uint64_t size)
    {
        NoteCopy(position, kChunkHeaderSize + static_cast<int64_t>(size));
        WriteLE32(header + 4, static_cast<uint32_t>(size));
        return Put(header, kChunkHeaderSize) && CopyRange(position + kChunkHeaderSize, size) &&
               ((size & 1u) == 0 || PutPadByte());
    }

    // The source's iXML with only this channel's track in its track list and the mono file's own
    // place in the file set, fitted to the source's chunk size where it got shorter.
    bool EditedIxml(const std::string& source, std::string* edited)
    {
        std::string text;
        const bool tracks = EditIxmlForChannel(source, m_channel, &text);
        if (!tracks) {
            text = source;
        }
        IxmlFileSetPlace place;
        place.number = m_channel;
        place.totalFiles = m_target.setFiles;
        place.fileName = m_target.name;
        place.fileUid = MonoFileUid(IxmlFileUid(source), m_channel);
        std::string placed;
        const bool set = EditIxmlFileSet(text, place, &placed);
        if (!tracks && !set) {
            return false;
        }
        *edited = FittedIxmlBody(source, set ? std::move(placed) : std::move(text));
        return true;
    }

    // The body that the mono file gets in place of the source's chunk with ID id at position:
    // the iXML with only this channel's track in its track list, the chna with only its
    // track's entries. false when the chunk is to be copied as it stands (no track list, no
    // track of this channel, or no well-formed text).
    bool EditedChunk(const char* id, int64_t position, std::string* edited)
    {
        // The dry run read and edited these chunks already; the copy writes the bodies it sized.
        if (m_planned) {
            const auto planned = m_plannedEdits.find(position);
            if (planned == m_plannedEdits.end()) {
                return false;
            }
            *edited = planned->second;
            return true;
        }
        std::string body;
        bool changed = false;
        if (IsChunkId(id, chunk_id::kIxml)) {
            changed = ReadChunkBody(m_source, position, kMaxIxmlBytes, &body) && EditedIxml(body, edited);
        } else if (IsChunkId(id, kChnaId)) {
            changed = ReadChunkBody(m_source, position, kMaxChnaBytes, &body) &&
                      ChnaForChannel(body, m_channel, edited);
        }
        if (changed && m_dryRun) {
            m_plannedEdits.emplace(position, *edited);
        }
        return changed;
    }

    bool CopyTrailingChunks()
    {
        if (m_format.truncated || m_format.RunsToEnd()) {
            return true;  // the samples run to the end of the file
        }
        return CopyChunks(m_source.ChunkEnd(m_format.dataPosition, m_format.dataSize), m_source.GetSize64());
    }

    // nChannels 1, nAvgBytesPerSec and nBlockAlign for one sample container; the sample rate
    // between them is written back unchanged. Everything else of the fmt body stays as copied.
    bool PatchFormat()
    {
        if (m_monoFmtPosition < 0) {
            m_failure = FileMessage(m_sourcePath, split_text::FmtNotCarried(m_format.fmtPosition));
            return false;
        }
        uint8_t fields[kFmtPatchSize];
        WriteLE16(fields, 1);
        WriteLE32(fields + 2, m_format.sampleRate);
        WriteLE32(fields + 6, m_format.sampleRate * m_format.bytesPerSample);
        WriteLE16(fields + 10, m_format.bytesPerSample);
        return WriteAt(m_monoFmtPosition + kFmtChannelsOffset, fields, sizeof fields) && PatchSpeakerMask();
    }

    // An EXTENSIBLE mono file names its own channel's speaker, not the poly file's layout, which
    // readers refuse with one channel.
    bool PatchSpeakerMask()
    {
        uint8_t body[kExtensibleMaskOffset + 4];
        if (m_format.formatTag != kFormatExtensible ||
            m_source.Seek(m_format.fmtPosition, platform::kSeekBegin) != m_format.fmtPosition ||
            m_source.Read(body, kChunkHeaderSize) != kChunkHeaderSize ||
            ReadLE32(body + 4) < kExtensibleMaskOffset + 4 || m_source.Read(body, sizeof body) != sizeof body) {
            return true;
        }
        uint8_t mask[4];
        WriteLE32(mask, ChannelSpeakerBit(ReadLE32(body + kExtensibleMaskOffset), m_channel));
        return WriteAt(m_monoFmtPosition + kChunkHeaderSize + kExtensibleMaskOffset, mask, sizeof mask);
    }

    bool RewriteCodingHistory()
    {
        if (m_monoBextPosition < 0) {
            return true;
        }
        return ::RewriteCodingHistory(m_mono, m_monoBextPosition, m_sourceBextSize, 1, m_format.bitsPerSample,
                                      m_format.sampleRate) &&
               m_mono.Seek(0, platform::kSeekEnd) >= 0;
    }

    MonoFileResult Finish(std::string* message)
    {
        // A read that failed anywhere (a walk's header, a pad byte looked at) may have shaped
        // what was written: nothing of it is kept.
        if (m_mono.HasWriteError() || m_source.HasReadError()) {
            return Abandon(MonoFileResult::Failed, message);
        }
        if (!MonoIsLarge() && m_mono.GetSize64() > static_cast<int64_t>(kLargestRiffFileSize)) {
            m_passedRiffLimit = true;
            return Abandon(MonoFileResult::Failed, message);
        }
        return m_output.Commit(message) ? MonoFileResult::Written : MonoFileResult::Failed;
    }

    MonoFileResult Abandon(MonoFileResult result, std::string* message)
    {
        if (result == MonoFileResult::Failed && m_source.HasReadError()) {
            *message = ReadErrorMessage(m_source, m_sourcePath);
        } else if (result == MonoFileResult::Failed) {
            *message = m_failure.empty() ? WriteFailureMessage(m_target.path, m_mono.ErrorCode()) : m_failure;
        }
        m_output.Abandon();
        return result;
    }

    CWaveFile& m_source;
    const char* m_sourcePath;
    const SourceFormat& m_format;
    CWaveFile& m_mono;
    const MonoTarget& m_target;
    COutputFile m_output;
    WaveForm m_form = WaveForm::Riff;
    int64_t m_sourceBextPosition = -1;
    uint32_t m_sourceBextSize = 0;
    int64_t m_monoDataPosition = -1;
    int64_t m_monoFmtPosition = -1;
    int64_t m_monoBextPosition = -1;
    int64_t m_monoMd5Position = -1;  // the ID of an MD5 chunk that the mono file carries
    int64_t m_monoDataEnd = -1;  // the end of the data chunk's body, fill included
    uint64_t m_sampleBytes = 0;
    int m_channel = 0;  // 1-based
    CancelFlag* m_cancel = nullptr;
    std::string m_failure;  // a reason that a step found; empty when a write to the mono file failed
    platform::CMappedFile& m_samples;
    bool m_large;  // written in the large form whatever its planned size
    bool m_dryRun = false;  // the chunk steps count the bytes they would write instead of writing
    int64_t m_plannedEnd = 0;  // the dry run's end of the mono file
    bool m_planned = false;  // the dry run ran through: m_plannedEdits holds every edited body
    std::map<int64_t, std::string> m_plannedEdits;  // by the source position of the chunk
    bool m_passedRiffLimit = false;
    uint8_t m_in[kBlockSize];
};

}  // namespace

MonoFileResult WriteMonoFile(CWaveFile& source, const char* sourcePath, const SourceFormat& format,
                             platform::CMappedFile& samples, int channelIndex, CWaveFile& mono,
                             const MonoTarget& target, IProgressBar* progress, CancelFlag* cancel, std::string* message)
{
    {
        CMonoFileWriter writer(source, sourcePath, format, samples, mono, target, false);
        const MonoFileResult result = writer.Run(channelIndex, progress, cancel, message);
        if (!writer.PassedRiffLimit()) {
            return result;
        }
    }
    // The source changed under the plan; the file was removed and the channel is written again,
    // as RF64 (or BW64) from the start.
    message->clear();
    CMonoFileWriter large(source, sourcePath, format, samples, mono, target, true);
    return large.Run(channelIndex, progress, cancel, message);
}
