// WaveBuilder: makes RIFF/WAVE bytes for tests, valid by default and broken on purpose where asked.
//
// Chunks stand in the order they are added. Each chunk's size field is its body length and
// an odd body gets a zero pad byte, unless a modifier right after it says otherwise:
//
//   WaveBuilder wave;
//   wave.Fmt(WaveFormat::Pcm(2, 24, 48000))
//       .Chunk("bext", std::vector<uint8_t>(602))
//       .Chunk("odd ", {1, 2, 3}).NoPad()          // odd body, pad byte left out
//       .DataFrames(100)                            // 100 frames of the sample pattern
//       .List("INFO", WaveBuilder().Chunk("ISFT", BytesOf("tool")))
//       .Data({1, 2, 3, 4}).StatedSize(4000);       // a second data chunk that claims more
//   wave.WriteTo(folder.File("take.wav"));
//
// The RIFF header ("RIFF", size = file length - 8, "WAVE") is added by Bytes(); RiffSize,
// RiffId, FormType and NoRiffHeader change it, TruncateTo cuts the finished bytes.
// PositionOf tells where a chunk's ID landed, so a test can compare with what a reader finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr uint16_t kTagPcm = 1;
inline constexpr uint16_t kTagFloat = 3;
inline constexpr uint16_t kTagExtensible = 0xFFFE;

// The fields of a fmt chunk. Pcm / Float / Extensible give consistent ones; any field may
// then be changed, also to inconsistent values.
struct WaveFormat {
    uint16_t formatTag = kTagPcm;
    uint16_t channels = 2;
    uint32_t sampleRate = 48000;
    uint16_t bitsPerSample = 16;  // wBitsPerSample: 20 for 20-bit samples in 3-byte containers
    uint16_t blockAlign = 0;  // 0: channels * container bytes
    uint16_t fmtSize = 16;  // body length: 16, 18 (cbSize 0) or 40 (EXTENSIBLE); others cut or zero-fill
    uint16_t validBits = 0;  // EXTENSIBLE only; 0: bitsPerSample
    uint32_t channelMask = 0;  // EXTENSIBLE only
    uint16_t subFormat = kTagPcm;  // EXTENSIBLE only: the GUID's leading tag, PCM or float

    static WaveFormat Pcm(uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate);
    // 32-bit IEEE float (tag 3), or 64-bit with bitsPerSample 64.
    static WaveFormat Float(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample = 32);
    // WAVE_FORMAT_EXTENSIBLE, 40-byte body; containerBits 32 with validBits 24 is "24 in 32".
    static WaveFormat Extensible(uint16_t channels, uint16_t containerBits, uint32_t sampleRate,
                                 uint16_t subFormat = kTagPcm, uint16_t validBits = 0);

    uint16_t BlockAlign() const;  // blockAlign, or the value it stands for when 0
    uint16_t ContainerBytes() const;  // bytes of one sample: (bitsPerSample + 7) / 8
    bool IsFloat() const;  // tag 3, or EXTENSIBLE with the float sub-format
    std::vector<uint8_t> Body() const;  // the fmt chunk's body, fmtSize bytes
};

// The deterministic sample pattern: the bytes of frame f, channel c in format's container
// (little-endian; real float values for float formats; PCM samples narrower than their
// container have the unused low bits zero). Every frame and channel differs.
std::vector<uint8_t> PatternSample(const WaveFormat& format, uint32_t frame, uint16_t channel);

// frames interleaved frames of the pattern, block align bytes each (any bytes beyond the
// channels' containers are zero).
std::vector<uint8_t> PatternFrames(const WaveFormat& format, uint32_t frames);

// The ds64 chunk of an RF64 or BW64 file, which the builder puts right after "WAVE". By default
// it holds the real RIFF size, the first data chunk's body length and its frame count.
struct Ds64Options {
    bool allOnes = true;  // RIFF and data size fields hold 0xFFFFFFFF; false: their real 32-bit values
    std::optional<uint64_t> riffSize;  // instead of the real ones: a ds64 that lies
    std::optional<uint64_t> dataSize;
    std::optional<uint64_t> sampleCount;
    std::vector<std::pair<std::string, uint64_t>> table;  // entries for chunks other than data
    std::optional<uint32_t> tableLength;  // instead of table.size()

    // The RIFF and data size fields hold their real 32-bit values besides the ds64 chunk.
    static Ds64Options RealSizes()
    {
        Ds64Options options;
        options.allOnes = false;
        return options;
    }
};

// The bytes of a text, without a terminating zero.
std::vector<uint8_t> BytesOf(std::string_view text);

class WaveBuilder {
public:
    WaveBuilder& Fmt(const WaveFormat& format);
    // data chunk with the given bytes.
    WaveBuilder& Data(std::vector<uint8_t> bytes);
    // data chunk with frames of the pattern, in the format of the last Fmt (PCM 2 ch 16 bit
    // 48 kHz when there was none).
    WaveBuilder& DataFrames(uint32_t frames);
    // Any chunk: four-character ID and body.
    WaveBuilder& Chunk(std::string_view id, std::vector<uint8_t> body);
    // A LIST chunk: form type, then the chunks of subChunks (their own pads and breaks).
    WaveBuilder& List(std::string_view formType, const WaveBuilder& subChunks);
    // Bytes as they stand, outside any chunk.
    WaveBuilder& Raw(std::vector<uint8_t> bytes);

    // Modifiers of the chunk added last.
    WaveBuilder& StatedSize(uint32_t size);  // the size field says this, whatever the body holds
    WaveBuilder& NoPad();  // an odd body gets no pad byte
    WaveBuilder& PadByte(uint8_t value);  // an odd body's pad byte is this instead of 0

    // The RIFF header.
    WaveBuilder& RiffSize(uint32_t size);  // instead of file length - 8
    WaveBuilder& RiffId(std::string_view id);  // "RF64", "RIFX", ...
    WaveBuilder& FormType(std::string_view form);
    WaveBuilder& NoRiffHeader();  // the file begins with the first chunk
    // An RF64 (or, with form "BW64", a BW64) file: that header and a ds64 chunk right after it.
    WaveBuilder& Ds64(Ds64Options options = {}, std::string_view form = "RF64");
    WaveBuilder& TruncateTo(std::size_t length);  // cut the finished bytes to this length

    // The chunks without the RIFF header, as they stand inside it.
    std::vector<uint8_t> Body() const;
    // The whole file.
    std::vector<uint8_t> Bytes() const;
    // Position in Bytes() of the ID of the occurrence-th (from 0) chunk with this ID added
    // to this builder (not inside a List); -1 when there is none.
    int64_t PositionOf(std::string_view id, int occurrence = 0) const;
    // The same within Body(): for sub-chunks, add it to the LIST's position + 12.
    int64_t BodyPositionOf(std::string_view id, int occurrence = 0) const;
    // The format of the last Fmt, or the default one.
    const WaveFormat& Format() const { return m_format; }

    // Writes Bytes() to path (replacing any file there); false when that fails.
    bool WriteTo(const std::string& path) const;

private:
    struct Piece {
        std::string id;  // empty for Raw bytes
        std::vector<uint8_t> body;
        std::optional<uint32_t> statedSize;
        bool pad = true;
        uint8_t padValue = 0;

        bool IsChunk() const { return !id.empty(); }
        bool Padded() const { return IsChunk() && body.size() % 2 == 1 && pad; }
        std::size_t Length() const { return (IsChunk() ? 8 : 0) + body.size() + (Padded() ? 1 : 0); }
    };
    Piece& Last();
    std::size_t HeaderLength() const;

    std::vector<Piece> m_pieces;
    WaveFormat m_format;
    std::optional<uint32_t> m_riffSize;
    std::string m_riffId = "RIFF";
    std::string m_formType = "WAVE";
    bool m_riffHeader = true;
    std::optional<std::size_t> m_truncateTo;
    std::optional<Ds64Options> m_ds64;
};

}  // namespace testsupport
