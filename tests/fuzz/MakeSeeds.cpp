// fuzz_seeds OUTDIR [REALDIR]: writes the seed corpora of the fuzz targets into OUTDIR/wave,
// OUTDIR/split and OUTDIR/merge: recordings made with the fixture builder, valid and broken in
// the ways recorders break them, and the real recordings of REALDIR cut to their first 64 KiB.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

namespace fs = std::filesystem;

// Longer inputs than the fuzzers' -max_len would only be cut by them.
constexpr std::size_t kMaxSeedLength = 64 * 1024;

// A bext body with 256 bytes of room for the coding history, which starts at offset 602 after the
// fixed fields. The text fills 602 to 625 and zeros follow. Its line ends are mixed on purpose of
// the data: CR LF after PCM, a lone CR after the rest.
std::vector<uint8_t> Bext858()
{
    std::vector<uint8_t> body(858, 0);
    const std::string history = "PCM\r\nstereo\r24bit\r48kHz\r";
    std::copy(history.begin(), history.end(), body.begin() + 602);
    return body;
}

// The chunks for an adtl list. The first two open with the cue number 1 as four little-endian
// bytes; ltxt is 21 bytes long, an odd length, so the list also exercises chunk padding.
WaveBuilder Adtl()
{
    return WaveBuilder()
        .Chunk("labl", {1, 0, 0, 0, 'c', 'u', 'e', 0})
        .Chunk("note", {1, 0, 0, 0, 'n', 0})
        .Chunk("ltxt", std::vector<uint8_t>(21, 1));
}

// A cue body: a 4-byte count, then 24 bytes per point, so Cue(2) is 52 bytes. Only the lowest
// count byte is written, so points must stay below 256.
std::vector<uint8_t> Cue(uint32_t points)
{
    std::vector<uint8_t> body(4 + 24 * points, 0);
    body[0] = static_cast<uint8_t>(points);
    for (uint32_t i = 0; i < points; ++i) {
        // The chunk name stands 8 bytes into each point: at 12 for the first and at 36 for the
        // second. The other fields stay zero.
        std::copy_n("data", 4, body.begin() + 4 + 24 * i + 8);
    }
    return body;
}

// Each name becomes a file name in main, so it must be unique: a second seed of the same name
// would overwrite the first.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuiltSeeds()
{
    const WaveFormat stereo = WaveFormat::Pcm(2, 16, 48000);
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    const WaveFormat mono24 = WaveFormat::Pcm(1, 24, 44100);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    auto add = [&](const std::string& name, const WaveBuilder& wave) { seeds.emplace_back(name, wave.Bytes()); };

    add("stereo16", WaveBuilder().Fmt(stereo).DataFrames(600));
    add("mono16", WaveBuilder().Fmt(mono).DataFrames(1100));
    add("mono24", WaveBuilder().Fmt(mono24).DataFrames(700));
    add("mono8", WaveBuilder().Fmt(WaveFormat::Pcm(1, 8, 22050)).DataFrames(900));
    add("mono-float", WaveBuilder().Fmt(WaveFormat::Float(1, 96000)).DataFrames(300));
    add("quad24", WaveBuilder().Fmt(WaveFormat::Pcm(4, 24, 48000)).DataFrames(200));
    // 24 valid bits in a 32-bit container, so the sample width and the stored width differ.
    add("extensible-24in32",
        WaveBuilder().Fmt(WaveFormat::Extensible(2, 32, 48000, testsupport::kTagPcm, 24)).DataFrames(200));
    add("mono-extensible", WaveBuilder().Fmt(WaveFormat::Extensible(1, 24, 48000)).DataFrames(400));
    add("bwf-poly", WaveBuilder()
                        .Chunk("bext", Bext858())
                        .Fmt(WaveFormat::Pcm(3, 24, 48000))
                        .Chunk("iXML", BytesOf("<BWFXML><TRACK_LIST></TRACK_LIST></BWFXML>"))
                        .Chunk("JUNK", std::vector<uint8_t>(100))
                        .DataFrames(300)
                        .Chunk("cue ", Cue(2))
                        .List("adtl", Adtl()));
    add("bwf-mono", WaveBuilder()
                        .Chunk("bext", Bext858())
                        .Fmt(mono)
                        .Chunk("cue ", Cue(3))
                        .Chunk("plst", std::vector<uint8_t>(16))
                        .List("adtl", Adtl())
                        .Chunk("iXML", BytesOf("<BWFXML/>"))
                        .Chunk("PEAK", std::vector<uint8_t>(24, 9))
                        .Chunk("PAD ", std::vector<uint8_t>(12))
                        .DataFrames(800)
                        .Chunk("umid", std::vector<uint8_t>(24, 4)));
    // Here the metadata follows the samples, so a reader that stops at the data chunk misses it.
    // The bext body of 602 bytes has no coding history at all.
    add("mono-chunks-after-data", WaveBuilder()
                                      .Fmt(mono)
                                      .DataFrames(500)
                                      .Chunk("bext", std::vector<uint8_t>(602))
                                      .Chunk("cue ", Cue(1))
                                      .Chunk("XYZW", {1, 2, 3})
                                      .List("INFO", WaveBuilder().Chunk("ISFT", BytesOf("tool"))));
    // Without the pad byte after 3 bytes of content, the next chunk header starts one byte earlier
    // than the RIFF even-alignment rule places it.
    add("odd-chunks-unpadded",
        WaveBuilder().Fmt(stereo).Chunk("odd ", {1, 2, 3}).NoPad().DataFrames(101).Chunk("tail", {7}).NoPad());
    add("odd-data-padded",
        WaveBuilder().Fmt(WaveFormat::Pcm(1, 8, 8000)).Data(std::vector<uint8_t>(301, 5)).Chunk("tail", {1, 2}));
    // The data chunk states 1,048,576 bytes, but 400 frames of 4 bytes give only 1,600.
    add("truncated", WaveBuilder().Fmt(stereo).DataFrames(400).StatedSize(1 << 20));
    // States 0 although 50 frames follow; the next seed's data chunk is really empty, so a reader
    // has to tell the two apart.
    add("data-size-zero", WaveBuilder().Fmt(mono).DataFrames(50).StatedSize(0));
    add("empty-data-then-chunk", WaveBuilder().Fmt(mono).Data({}).Chunk("umid", std::vector<uint8_t>(24)));
    add("space-pad", WaveBuilder().Fmt(stereo).Chunk("odd ", {1, 2, 3}).PadByte(' ').DataFrames(60));
    add("zero-tail", WaveBuilder().Fmt(stereo).DataFrames(60).Raw(std::vector<uint8_t>(4096)));
    add("fmt-after-data", WaveBuilder().DataFrames(100).Fmt(mono));
    // A fmt body of 14 bytes ends before the bits-per-sample field. It reads as tag 1, one
    // channel, 0xBB80 = 48000 Hz, 0x17700 = 96000 bytes per second and block align 2.
    add("fmt-14", WaveBuilder()
                      .Chunk("fmt ", std::vector<uint8_t>{1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0})
                      .DataFrames(20));
    // The inner INAM chunk claims 4000 bytes but holds 4, so its stated end lies far beyond the
    // list around it.
    add("list-info-overrun", WaveBuilder()
                                 .Fmt(mono)
                                 .List("INFO", WaveBuilder().Chunk("INAM", BytesOf("name")).StatedSize(4000))
                                 .DataFrames(100));
    // 0x7FFFFFF0 is 15 below the largest signed 32-bit value, so adding it to the chunk's offset
    // would overflow 32-bit arithmetic.
    add("adtl-overrun", WaveBuilder()
                            .Fmt(mono)
                            .List("adtl", WaveBuilder().Chunk("labl", {0, 0, 0, 0}).StatedSize(0x7FFFFFF0))
                            .DataFrames(100));
    // JUNK states 5000 bytes but holds 64, and the RIFF size of 100 ends before the 200 sample
    // bytes do, so both stated ends disagree with the real layout.
    add("chunk-past-riff", WaveBuilder()
                               .Fmt(stereo)
                               .Chunk("JUNK", std::vector<uint8_t>(64))
                               .StatedSize(5000)
                               .DataFrames(50)
                               .RiffSize(100));
    // 33000 bytes of JUNK push the data chunk past the first 32 KiB (32768 bytes) of the file.
    add("big-header", WaveBuilder().Fmt(mono).Chunk("JUNK", std::vector<uint8_t>(33000)).DataFrames(100));
    // The ds64 body is all zeros, so the 64-bit sizes it gives are 0 while 50 frames are present.
    add("rf64", WaveBuilder().RiffId("RF64").Chunk("ds64", std::vector<uint8_t>(28)).Fmt(stereo).DataFrames(50));
    add("no-riff", WaveBuilder().NoRiffHeader().Fmt(mono).DataFrames(10));
    return seeds;
}

std::vector<uint8_t> FirstBytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(kMaxSeedLength);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer makes read fail, but gcount still tells how many bytes
    // arrived: a 10,000-byte file yields 10,000 bytes, and one that cannot be opened yields none.
    // A longer recording is cut, so its data chunk then states more than the seed holds.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool IsWaveName(const fs::path& path)
{
    // The comparison is exact, so a mixed-case extension such as .Wav is passed over.
    const std::string extension = path.extension().string();
    return extension == ".wav" || extension == ".WAV";
}

// One seed per real recording, named after its path below REALDIR.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RealSeeds(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    std::error_code error;
    // A folder that cannot be opened gives no seeds, and an error while advancing ends the walk
    // but keeps the seeds gathered so far.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file() || !IsWaveName(it->path())) {
            continue;
        }
        std::string name = "real-" + fs::relative(it->path(), folder).string();
        // A slash left in the name would point into a subfolder that main does not make. So "day
        // 1/take.wav" becomes "real-day_1_take.wav".
        for (char& c : name) {
            if (c == '/' || c == ' ') {
                c = '_';
            }
        }
        seeds.emplace_back(name, FirstBytesOf(it->path()));
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [REALDIR]\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = BuiltSeeds();
    // A REALDIR that is not a directory is passed over without a message, and only the built seeds
    // are written.
    if (argc == 3 && fs::is_directory(argv[2])) {
        for (auto& seed : RealSeeds(argv[2])) {
            seeds.push_back(std::move(seed));
        }
    }
    // Every target gets the same full set. The ixml target also takes whole wave files, because it
    // skips to the first '<' of an input that begins with RIFF.
    for (const char* target : {"wave", "split", "merge", "ixml", "info"}) {
        const fs::path folder = fs::path(argv[1]) / target;
        fs::create_directories(folder);
        for (const auto& [name, bytes] : seeds) {
            std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (folder / name).c_str());
                return 1;
            }
        }
    }
    // The count is per folder; five times as many files were written.
    std::printf("%zu seeds in each of %s/{wave,split,merge,ixml,info}\n", seeds.size(), argv[1]);
    return 0;
}
