// Writes a poly BWF test recording (bext, iXML, interleaved PCM) of a given length for the benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The casts keep the low 8 bits, so 0x1234 is stored as 34 12 and anything above bit 15 is
// dropped.
void PutLE16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    PutLE16(out, value & 0xFFFF);
    PutLE16(out, value >> 16);
}

// id must have at least four characters; exactly four are copied, without a terminator.
void PutId(std::vector<uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s OUT.wav CHANNELS BITS RATE SECONDS\n", argv[0]);
        return 2;
    }
    const uint32_t channels = static_cast<uint32_t>(std::atoi(argv[2]));
    const uint32_t bits = static_cast<uint32_t>(std::atoi(argv[3]));
    const uint32_t rate = static_cast<uint32_t>(std::atoi(argv[4]));
    const uint32_t seconds = static_cast<uint32_t>(std::atoi(argv[5]));
    // 24 bits give 3 bytes. Fewer than 8 bits give 0, which the check below refuses.
    const uint32_t bytesPerSample = bits / 8;
    const uint32_t blockAlign = channels * bytesPerSample;
    // Widened before multiplying, so a long recording cannot wrap before its size is compared with
    // the limit of the 32-bit size field.
    const uint64_t frames = static_cast<uint64_t>(rate) * seconds;
    const uint64_t dataSize = frames * blockAlign;
    if (channels == 0 || bytesPerSample == 0 || dataSize > 0xFFFFFF00u) {
        std::fprintf(stderr, "unsupported format or length\n");
        return 2;
    }

    std::vector<uint8_t> head;
    PutId(head, "RIFF");
    // Holds the place of the RIFF size, which is filled into bytes 4 to 7 once the header is
    // complete.
    PutLE32(head, 0);
    PutId(head, "WAVE");
    PutId(head, "bext");
    PutLE32(head, 858);
    std::vector<uint8_t> bext(858, 0);
    // 21 is the text's length without its terminator. The description starts the chunk and the
    // originator follows at byte 256; the zeros around them end both strings.
    std::memcpy(bext.data(), "sSCENE=12A\r\nsTAKE=3\r\n", 21);
    std::memcpy(bext.data() + 256, "Bench recorder", 14);
    head.insert(head.end(), bext.begin(), bext.end());
    const char ixml[] = "<?xml version=\"1.0\"?><BWFXML><SCENE>12A</SCENE><TAKE>3</TAKE></BWFXML>";
    const uint32_t ixmlSize = static_cast<uint32_t>(std::strlen(ixml));
    PutId(head, "iXML");
    PutLE32(head, ixmlSize);
    head.insert(head.end(), ixml, ixml + ixmlSize);
    // RIFF chunks start on even offsets, so an odd length needs a pad byte, which the chunk's own
    // size does not count.
    if (ixmlSize & 1u) {
        head.push_back(0);
    }
    PutId(head, "fmt ");
    PutLE32(head, 16);
    PutLE16(head, 1);
    PutLE16(head, channels);
    PutLE32(head, rate);
    PutLE32(head, rate * blockAlign);
    PutLE16(head, blockAlign);
    PutLE16(head, bits);
    PutId(head, "data");
    PutLE32(head, static_cast<uint32_t>(dataSize));
    // The RIFF size leaves out its own 8-byte header but counts the pad byte after odd sample
    // data. With 4 channels, 24 bits, 48000 Hz and 1 second the header is 988 bytes, so the size
    // is 988 - 8 + 576000 = 576980.
    const uint64_t riffSize = head.size() - 8 + dataSize + (dataSize & 1u);
    head[4] = static_cast<uint8_t>(riffSize);
    head[5] = static_cast<uint8_t>(riffSize >> 8);
    head[6] = static_cast<uint8_t>(riffSize >> 16);
    head[7] = static_cast<uint8_t>(riffSize >> 24);

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fwrite(head.data(), 1, head.size(), out);
    // A different ramp per channel, so a swapped or shifted channel shows in any comparison.
    std::vector<uint8_t> block(blockAlign * 4096);
    uint64_t frame = 0;
    while (frame < frames) {
        // The last pass may be shorter: 48000 frames make 11 blocks of 4096 and one of 2944.
        const uint64_t count = frames - frame < 4096 ? frames - frame : 4096;
        uint8_t* p = block.data();
        for (uint64_t f = 0; f < count; ++f) {
            for (uint32_t c = 0; c < channels; ++c) {
                // The product is formed in 64 bits and cut to 32. Channel c steps c + 1 times as
                // fast as the first, and the XOR sets channels apart even at frame 0, where the
                // product is zero: at 24 bits, channel index 1 starts with the bytes 00 00 10.
                const uint32_t value = static_cast<uint32_t>((frame + f) * (c + 1) * 2654435761u) ^ (c << 20);
                for (uint32_t b = 0; b < bytesPerSample; ++b) {
                    *p++ = static_cast<uint8_t>(value >> (8 * b));
                }
            }
        }
        std::fwrite(block.data(), 1, count * blockAlign, out);
        frame += count;
    }
    if (dataSize & 1u) {
        std::fputc(0, out);
    }
    // Closing flushes what stdio still buffers, so a disk that fills at the very end shows up
    // here.
    return std::fclose(out) == 0 ? 0 : 1;
}
