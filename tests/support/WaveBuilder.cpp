// WaveBuilder: chunk pieces laid out as RIFF/WAVE bytes, and the deterministic sample pattern.
#include "tests/support/WaveBuilder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Builds wave files byte by byte, well-formed or deliberately odd. Calls on WaveBuilder collect
// pieces in order, and Bytes lays them out: RIFF header, optional ds64 chunk, then Body.
// StatedSize, NoPad and PadByte change the piece added last, so they must directly follow it, and
// DataFrames uses the format of the latest Fmt call. Sample content depends on format, frame and
// channel alone, so a test can work out the expected bytes of a single sample without the rest.
void PutLE16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

std::string FourCc(std::string_view id)
{
    // An ID of another length would shift the fields behind it, so it is refused before it gets
    // into the layout.
    if (id.size() != 4) {
        throw std::invalid_argument("a chunk ID has four characters: \"" + std::string(id) + "\"");
    }
    return std::string(id);
}

// A well-mixed 64-bit value for each (frame, channel), so neighbours never repeat.
uint64_t PatternValue(uint32_t frame, uint16_t channel)
{
    // Frame and channel share one number without overlap: frame 2, channel 1 gives 0x20001. The
    // steps after it can each be undone, so different pairs give different 64-bit values.
    uint64_t value = (static_cast<uint64_t>(frame) << 16 | channel) + 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The GUID tail shared by the KSDATAFORMAT sub-types: xxxxxxxx-0000-0010-8000-00AA00389B71.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

WaveFormat WaveFormat::Pcm(uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate)
{
    WaveFormat format;
    format.channels = channels;
    format.bitsPerSample = bitsPerSample;
    format.sampleRate = sampleRate;
    return format;
}

WaveFormat WaveFormat::Float(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample)
{
    WaveFormat format = Pcm(channels, bitsPerSample, sampleRate);
    format.formatTag = kTagFloat;
    return format;
}

WaveFormat WaveFormat::Extensible(uint16_t channels, uint16_t containerBits, uint32_t sampleRate, uint16_t subFormat,
                                  uint16_t validBits)
{
    WaveFormat format = Pcm(channels, containerBits, sampleRate);
    format.formatTag = kTagExtensible;
    format.fmtSize = 40;
    format.subFormat = subFormat;
    format.validBits = validBits;
    // One bit per channel from bit 0 up: 6 channels give 0x3F. Shifting a 32-bit value by 32 or
    // more is undefined, hence the separate case.
    format.channelMask = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
    return format;
}

uint16_t WaveFormat::ContainerBytes() const
{
    // Rounds up to whole bytes: 12 bits take 2, 20 take 3, and 0 take none.
    return static_cast<uint16_t>((bitsPerSample + 7) / 8);
}

uint16_t WaveFormat::BlockAlign() const
{
    // A blockAlign set by hand wins over the computed one, even when it does not fit the channels;
    // PatternFrames copes with that.
    return blockAlign != 0 ? blockAlign : static_cast<uint16_t>(channels * ContainerBytes());
}

bool WaveFormat::IsFloat() const
{
    return formatTag == kTagFloat || (formatTag == kTagExtensible && subFormat == kTagFloat);
}

std::vector<uint8_t> WaveFormat::Body() const
{
    std::vector<uint8_t> body;
    PutLE16(body, formatTag);
    PutLE16(body, channels);
    PutLE32(body, sampleRate);
    PutLE32(body, sampleRate * BlockAlign());
    PutLE16(body, BlockAlign());
    PutLE16(body, bitsPerSample);
    // The bytes that follow this field: 22 for a fmtSize of 40, and 0 for 18 or less.
    PutLE16(body, static_cast<uint16_t>(fmtSize >= 18 ? fmtSize - 18 : 0));  // cbSize
    PutLE16(body, validBits != 0 ? validBits : bitsPerSample);
    PutLE32(body, channelMask);
    PutLE16(body, subFormat);
    body.insert(body.end(), kGuidTail, kGuidTail + sizeof kGuidTail);
    // The full 40-byte layout has been written by now whatever the format; this cuts it to
    // fmtSize, such as 16 or 18, or fills up with zeros beyond 40.
    body.resize(fmtSize, 0);
    return body;
}

std::vector<uint8_t> PatternSample(const WaveFormat& format, uint32_t frame, uint16_t channel)
{
    const uint16_t width = format.ContainerBytes();
    const uint64_t value = PatternValue(frame, channel);
    std::vector<uint8_t> bytes(width, 0);
    // Raw pattern bits could form a NaN, so a real number is computed: value >> 11 leaves 53 bits,
    // which a double holds exactly, and dividing by 2^52 gives [0, 2) before 1 is taken off.
    // Floats of other widths get the raw bytes below.
    if (format.IsFloat() && (width == 4 || width == 8)) {
        // A real value in [-1, 1), so every reader gives it back unchanged.
        const double real = static_cast<double>(value >> 11) / static_cast<double>(1ull << 52) - 1.0;
        if (width == 4) {
            const auto single = static_cast<float>(real);
            std::memcpy(bytes.data(), &single, 4);
        } else {
            std::memcpy(bytes.data(), &real, 8);
        }
        return bytes;
    }
    // The pattern has 8 bytes to give; the bytes of a wider sample beyond them stay zero.
    for (uint16_t k = 0; k < width && k < 8; ++k) {
        bytes[k] = static_cast<uint8_t>(value >> (8 * k));
    }
    // Samples narrower than their container are left-justified: the unused low bits are zero.
    const uint16_t valid = format.formatTag == kTagExtensible && format.validBits != 0 ? format.validBits
                                                                                       : format.bitsPerSample;
    // With 20 valid bits in a 3-byte container, 24 - 20 = 4 low bits of the first byte are
    // cleared. When valid fills the container or exceeds it, nothing is.
    for (int bit = 0; bit < width * 8 - valid; ++bit) {
        bytes[bit / 8] &= static_cast<uint8_t>(~(1u << (bit % 8)));
    }
    return bytes;
}

std::vector<uint8_t> PatternFrames(const WaveFormat& format, uint32_t frames)
{
    const uint16_t blockAlign = format.BlockAlign();
    const uint16_t width = format.ContainerBytes();
    // Zeros from the start, so the spare bytes of a block align larger than the samples stay zero.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(frames) * blockAlign, 0);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        for (uint16_t channel = 0; channel < format.channels; ++channel) {
            const std::size_t offset = static_cast<std::size_t>(frame) * blockAlign + channel * width;
            // With a block align of 4 and two 3-byte channels, the second sample would end at 6,
            // so it is left out and does not run into the next frame.
            if (offset + width > static_cast<std::size_t>(frame + 1) * blockAlign) {
                break;  // a block align too small for the channels: keep what fits
            }
            const std::vector<uint8_t> sample = PatternSample(format, frame, channel);
            if (width != 0) {  // zero-width samples (0 bits) have no bytes to place
                std::memcpy(bytes.data() + offset, sample.data(), width);
            }
        }
    }
    return bytes;
}

std::vector<uint8_t> BytesOf(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

WaveBuilder& WaveBuilder::Fmt(const WaveFormat& format)
{
    m_format = format;
    return Chunk("fmt ", format.Body());
}

WaveBuilder& WaveBuilder::Data(std::vector<uint8_t> bytes)
{
    return Chunk("data", std::move(bytes));
}

WaveBuilder& WaveBuilder::DataFrames(uint32_t frames)
{
    // The frames are made right here, so a later Fmt call does not change them.
    return Data(PatternFrames(m_format, frames));
}

WaveBuilder& WaveBuilder::Chunk(std::string_view id, std::vector<uint8_t> body)
{
    Piece piece;
    piece.id = FourCc(id);
    piece.body = std::move(body);
    m_pieces.push_back(std::move(piece));
    return *this;
}

WaveBuilder& WaveBuilder::List(std::string_view formType, const WaveBuilder& subChunks)
{
    std::vector<uint8_t> body = BytesOf(FourCc(formType));
    // Only the pieces of subChunks are taken, not its RIFF header, ds64 chunk or truncation. The
    // form type in front counts towards the LIST chunk's size.
    const std::vector<uint8_t> inner = subChunks.Body();
    body.insert(body.end(), inner.begin(), inner.end());
    return Chunk("LIST", std::move(body));
}

WaveBuilder& WaveBuilder::Raw(std::vector<uint8_t> bytes)
{
    Piece piece;
    piece.body = std::move(bytes);
    m_pieces.push_back(std::move(piece));
    return *this;
}

WaveBuilder::Piece& WaveBuilder::Last()
{
    // back() of an empty vector is undefined, so a modifier called too early throws instead.
    if (m_pieces.empty()) {
        throw std::logic_error("a chunk modifier needs a chunk before it");
    }
    return m_pieces.back();
}

WaveBuilder& WaveBuilder::StatedSize(uint32_t size)
{
    // Changes only the size field that is written; the body keeps all its bytes.
    Last().statedSize = size;
    return *this;
}

WaveBuilder& WaveBuilder::NoPad()
{
    Last().pad = false;
    return *this;
}

WaveBuilder& WaveBuilder::PadByte(uint8_t value)
{
    Last().padValue = value;
    return *this;
}

WaveBuilder& WaveBuilder::RiffSize(uint32_t size)
{
    // Wins over both the computed size and the all-ones value of a ds64 file.
    m_riffSize = size;
    return *this;
}

WaveBuilder& WaveBuilder::RiffId(std::string_view id)
{
    m_riffId = FourCc(id);
    return *this;
}

WaveBuilder& WaveBuilder::FormType(std::string_view form)
{
    m_formType = FourCc(form);
    return *this;
}

WaveBuilder& WaveBuilder::NoRiffHeader()
{
    // This drops the ds64 chunk too, and positions then count from the first piece.
    m_riffHeader = false;
    return *this;
}

WaveBuilder& WaveBuilder::Ds64(Ds64Options options, std::string_view form)
{
    m_ds64 = std::move(options);
    // Sets the outer ID as well, so a RiffId call has to come after this one to have an effect.
    m_riffId = FourCc(form);
    return *this;
}

WaveBuilder& WaveBuilder::TruncateTo(std::size_t length)
{
    m_truncateTo = length;
    return *this;
}

std::vector<uint8_t> WaveBuilder::Body() const
{
    std::vector<uint8_t> out;
    bool firstData = true;
    for (const Piece& piece : m_pieces) {
        if (piece.IsChunk()) {
            out.insert(out.end(), piece.id.begin(), piece.id.end());
            uint32_t size = static_cast<uint32_t>(piece.body.size());
            // The 32-bit field holds all ones and the real size stands in the ds64 chunk. That
            // chunk has one data size, taken from the first data chunk, so later ones keep their
            // own size here.
            if (m_ds64 && m_ds64->allOnes && piece.id == "data" && firstData) {
                size = 0xFFFFFFFF;
            }
            // A stated size goes before everything else, the all-ones value included.
            PutLE32(out, piece.statedSize.value_or(size));
            firstData = firstData && piece.id != "data";
        }
        out.insert(out.end(), piece.body.begin(), piece.body.end());
        if (piece.Padded()) {
            out.push_back(piece.padValue);
        }
    }
    return out;
}

std::size_t WaveBuilder::HeaderLength() const
{
    if (!m_riffHeader) {
        return 0;
    }
    // 12 bytes of RIFF header, then the ds64 chunk: 8 of chunk header, 28 for three 64-bit values
    // and the table length, and 12 per table entry. With one entry that is 12 + 8 + 28 + 12 = 60.
    // It must stay in step with what Bytes writes.
    return 12 + (m_ds64 ? 8 + 28 + 12 * m_ds64->table.size() : 0);
}

std::vector<uint8_t> WaveBuilder::Bytes() const
{
    const std::vector<uint8_t> body = Body();
    std::vector<uint8_t> out;
    if (m_riffHeader) {
        // The RIFF size leaves out its own first 8 bytes: without ds64, a body of 100 bytes gives
        // 12 - 8 + 100 = 104. It is worked out before truncation, so a cut file still states its
        // full size.
        const uint64_t riffSize = HeaderLength() - 8 + body.size();
        out.insert(out.end(), m_riffId.begin(), m_riffId.end());
        const bool allOnes = m_ds64 && m_ds64->allOnes;
        PutLE32(out, m_riffSize.value_or(allOnes ? 0xFFFFFFFF : static_cast<uint32_t>(riffSize)));
        out.insert(out.end(), m_formType.begin(), m_formType.end());
        if (m_ds64) {
            uint64_t dataSize = 0;
            for (const Piece& piece : m_pieces) {
                if (piece.id == "data") {
                    dataSize = piece.body.size();
                    break;
                }
            }
            const uint16_t blockAlign = m_format.BlockAlign();
            // 64-bit values go out as two 32-bit halves, the low one first.
            const auto put64 = [&out](uint64_t value) {
                PutLE32(out, static_cast<uint32_t>(value));
                PutLE32(out, static_cast<uint32_t>(value >> 32));
            };
            out.insert(out.end(), {'d', 's', '6', '4'});
            PutLE32(out, static_cast<uint32_t>(28 + 12 * m_ds64->table.size()));
            put64(m_ds64->riffSize.value_or(riffSize));
            put64(m_ds64->dataSize.value_or(dataSize));
            // A block align of 0 would divide by zero, so the sample count is then 0 unless one
            // was given.
            put64(m_ds64->sampleCount.value_or(blockAlign == 0 ? 0 : dataSize / blockAlign));
            // The stated length can differ from the entries that follow, while the chunk's size
            // above counts the real ones.
            PutLE32(out, m_ds64->tableLength.value_or(static_cast<uint32_t>(m_ds64->table.size())));
            for (const auto& [id, size] : m_ds64->table) {
                const std::string fourCc = FourCc(id);
                out.insert(out.end(), fourCc.begin(), fourCc.end());
                put64(size);
            }
        }
    }
    out.insert(out.end(), body.begin(), body.end());
    // The cut comes last and can fall anywhere, even inside the header; a length beyond the end
    // adds nothing.
    if (m_truncateTo && *m_truncateTo < out.size()) {
        out.resize(*m_truncateTo);
    }
    return out;
}

int64_t WaveBuilder::BodyPositionOf(std::string_view id, int occurrence) const
{
    int64_t position = 0;
    for (const Piece& piece : m_pieces) {
        // occurrence counts from 0, and the && lets it go down only at a chunk with this ID: for
        // 1, the first match lowers it to 0 and the second is returned.
        if (piece.IsChunk() && piece.id == id && occurrence-- == 0) {
            return position;
        }
        position += static_cast<int64_t>(piece.Length());
    }
    return -1;
}

int64_t WaveBuilder::PositionOf(std::string_view id, int occurrence) const
{
    const int64_t position = BodyPositionOf(id, occurrence);
    // The -1 for a chunk that is not there must be passed on before the header is added, or it
    // would look like a real position.
    return position < 0 ? -1 : position + static_cast<int64_t>(HeaderLength());
}

bool WaveBuilder::WriteTo(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace testsupport
