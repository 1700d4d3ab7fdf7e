// CWaveFile as an object: which paths open and create, what Close writes, sizes and formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"
#include "tests/wave/OpenedWave.h"

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

namespace {

// Tests the life of a `CWaveFile`: which paths it accepts, what a failed call leaves alone, what
// `Close` puts into the file, and how the format fields are read. Input comes from `WaveBuilder`,
// either written by hand or through `OpenedWave`, and results are checked against raw file bytes
// or against libsndfile as an independent reader. This small wave is the shared valid input: its
// `fmt ` chunk starts at 12 and its data chunk at 36, offsets that several tests rely on.
const std::vector<uint8_t> kSmallWave = WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4).Bytes();

struct NameCase {
    const char* name;
    int accepted;
};

// Only exactly "wav" or "WAV" after the last dot passes.
const NameCase kNameCases[] = {
    {"take.wav", 1},  {"take.WAV", 1},     {"take.Wav", 0},  {"take.wAV", 0},  {"take", 0},
    {"take.wave", 0}, {"take.wav.bak", 0}, {"a.b.c.wav", 1}, {"take.wav ", 0}, {".wav", 1},
};

TEST(OpenRead, AcceptsOnlyTheWavExtensionInOneCase)
{
    for (const NameCase& c : kNameCases) {
        TempFolder folder;
        const std::string path = folder.File(c.name);
        // The content is valid in every case, so the name alone decides the result.
        ASSERT_TRUE(testsupport::WriteFileBytes(path, kSmallWave));
        CWaveFile file;
        EXPECT_EQ(file.OpenRead(path.c_str()), c.accepted) << c.name;
        EXPECT_EQ(file.IsOpen(), c.accepted) << c.name;
    }
}

TEST(CreateNew, AcceptsOnlyTheWavExtensionInOneCase)
{
    for (const NameCase& c : kNameCases) {
        TempFolder folder;
        const std::string path = folder.File(c.name);
        CWaveFile file;
        EXPECT_EQ(file.CreateNew(path.c_str()), c.accepted) << c.name;
        // A refused name must not leave an empty file behind.
        EXPECT_EQ(std::filesystem::exists(path), c.accepted == 1) << c.name;
    }
}

// A path is refused, never cut: 259 bytes fit the buffers, 260 do not.
TEST(OpenRead, RefusesPathsLongerThan259Bytes)
{
    TempFolder folder;
    for (const std::size_t length : {259u, 260u}) {
        // The length limit applies to the whole path, so the name fills what the folder and one
        // separator leave over.
        const std::size_t nameLength = length - folder.Path().size() - 1;
        // Common file systems limit a single name to 255 bytes; a longer one would fail for that
        // reason and hide the limit under test.
        ASSERT_LE(nameLength, 255u) << "the temp folder's path is too long for this test";
        const std::string path = folder.File(std::string(nameLength - 4, 'n') + ".wav");
        ASSERT_EQ(path.size(), length);
        const bool fits = length <= 259;
        CWaveFile created;
        EXPECT_EQ(created.CreateNew(path.c_str()), fits ? 1 : 0) << length;
        // Lets go of the file before the helper rewrites it. For the refused length nothing is
        // open and the call does nothing.
        created.Close();
        // Written without `CWaveFile`, so the 260-byte path really exists and the refusal below
        // cannot come from a missing file.
        ASSERT_TRUE(testsupport::WriteFileBytes(path, kSmallWave));
        CWaveFile opened;
        EXPECT_EQ(opened.OpenRead(path.c_str()), fits ? 1 : 0) << length;
    }
}

TEST(OpenRead, FailsForAMissingFileAndAFolder)
{
    TempFolder folder;
    CWaveFile file;
    EXPECT_EQ(file.OpenRead(folder.File("missing.wav").c_str()), 0);
    // The folder's name passes the extension check, so the refusal has to come from it being a
    // folder.
    EXPECT_EQ(file.OpenRead(folder.MakeFolder("folder.wav").c_str()), 0);
    EXPECT_EQ(file.IsOpen(), 0);
}

TEST(CreateNew, RefusesAnExistingFileOrFolderAndLeavesItUntouched)
{
    TempFolder folder;
    const std::string existing = folder.File("existing.wav");
    ASSERT_TRUE(testsupport::WriteFileBytes(existing, kSmallWave));
    const std::string existingFolder = folder.MakeFolder("folder.wav");
    CWaveFile file;
    EXPECT_EQ(file.CreateNew(existing.c_str()), 0);
    EXPECT_EQ(file.CreateNew(existingFolder.c_str()), 0);
    EXPECT_EQ(file.IsOpen(), 0);
    // Comparing the content, not just the return value, shows that the failed create did not
    // truncate the file.
    EXPECT_EQ(ReadFileBytes(existing), kSmallWave);
    EXPECT_TRUE(std::filesystem::is_directory(existingFolder));
}

TEST(OpenAndCreate, FailOnAnObjectThatHoldsAFileWhichStaysOpen)
{
    TempFolder folder;
    const std::string held = folder.File("held.wav");
    const std::string other = folder.File("other.wav");
    ASSERT_TRUE(testsupport::WriteFileBytes(held, kSmallWave));
    ASSERT_TRUE(testsupport::WriteFileBytes(other, kSmallWave));
    CWaveFile file;
    ASSERT_EQ(file.OpenRead(held.c_str()), 1);
    // Moves to the first chunk header, away from the position 0 of a fresh open, so that a failed
    // call which reopened or rewound the file would show up in `Tell` and in the id read below.
    file.Seek(12, 0);
    EXPECT_EQ(file.OpenRead(other.c_str()), 0);
    EXPECT_EQ(file.CreateNew(folder.File("new.wav").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.wav")));
    EXPECT_EQ(file.Tell(), 12);
    char id[4] = {};
    EXPECT_EQ(file.Read(id, 4), 4u);
    EXPECT_EQ(std::string(id, 4), "fmt ");
}

TEST(Close, ReturnsWhetherAFileWasOpenAndAllowsAReopen)
{
    TempFolder folder;
    const std::string path = folder.File("take.wav");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, kSmallWave));
    CWaveFile file;
    EXPECT_EQ(file.Close(), 0);
    ASSERT_EQ(file.OpenRead(path.c_str()), 1);
    ASSERT_EQ(file.SeekChunk(CK_DATA, 0), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.Close(), 0);
    // The file was released, and a new open starts with an empty position table.
    ASSERT_EQ(file.OpenRead(path.c_str()), 1);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.SeekChunk(CK_DATA, 0), 1);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt body put the data chunk at 36. An
    // offset of 0 lands on the chunk's header, an offset of 8 on its first body byte.
    EXPECT_EQ(file.Tell(), 36);
}

TEST(Close, NeverWritesToAFileOpenedForReading)
{
    // A RIFF size that a patch would change.
    OpenedWave opened(WaveBuilder().RiffSize(0).Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    const std::vector<uint8_t> before = ReadFileBytes(opened.path);
    EXPECT_EQ(opened.file.Write("xxxx", 4), 0u);
    EXPECT_EQ(opened.file.WriteZeros(4), 0u);
    EXPECT_EQ(opened.file.SetChunkSize(CK_DATA, 1), 0);
    EXPECT_EQ(opened.file.Close(), 1);
    EXPECT_EQ(ReadFileBytes(opened.path), before);
}

TEST(Close, OfAnEmptyNewFileLeavesEightBytes)
{
    TempFolder folder;
    const std::string path = folder.File("empty.wav");
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    EXPECT_EQ(file.Close(), 1);
    // `Close` stores the file length minus 8 at offset 4. For length 0 that wraps to 0xFFFFFFF8,
    // low byte first, and the four bytes before it become zeros because the write starts past the
    // end.
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{0, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF}));
}

TEST(Close, PatchesTheRiffSizeOfANewFile)
{
    TempFolder folder;
    const std::string path = folder.File("new.wav");
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    ASSERT_EQ(file.WriteChunkHeader(CK_RIFF, 0), 1);
    ASSERT_EQ(file.WriteChunkHeader(CK_DATA, 0), 1);
    ASSERT_EQ(file.WriteZeros(1001), 1001u);
    ASSERT_EQ(file.SetChunkSize(CK_DATA, 1001), 1);
    EXPECT_EQ(file.Close(), 1);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // The RIFF header takes 12 bytes including the form id, the data header 8. The odd body of
    // 1001 bytes gets no pad byte here, so the file is 1021 bytes long and the RIFF size 1013.
    ASSERT_EQ(bytes.size(), 12u + 8u + 1001u);
    EXPECT_EQ(testsupport::LE32At(bytes, 4), bytes.size() - 8);
    // The data size field lies at 12 + 4, behind the RIFF header and the chunk id.
    EXPECT_EQ(testsupport::LE32At(bytes, 16), 1001u);
}

// Sizes of 4 GiB and more keep their low 32 bits in the 32-bit fields; the file is sparse.
TEST(Close, WritesTheLow32BitsOfSizesOf4GiBAndMore)
{
    TempFolder folder;
    const std::string path = folder.File("huge.wav");
    const int64_t fourGiB = int64_t{1} << 32;
    CWaveFile file;
    ASSERT_EQ(file.CreateNew(path.c_str()), 1);
    ASSERT_EQ(file.WriteChunkHeader(CK_RIFF, 0), 1);
    // Seeking past the end and writing there leaves a hole, so the test reaches 4 GiB without
    // writing that much.
    ASSERT_EQ(file.Seek(fourGiB + 96, 0), fourGiB + 96);
    ASSERT_EQ(file.Write("tail", 4), 4u);
    EXPECT_EQ(file.GetSize64(), fourGiB + 100);
    EXPECT_EQ(file.Close(), 1);
    // Reads just the header through a stream; loading the whole file would take over 4 GiB of
    // memory.
    std::ifstream in(path, std::ios::binary);
    uint8_t riff[8] = {};
    in.read(reinterpret_cast<char*>(riff), 8);
    // The full size is 2^32 + 100 - 8, whose low 32 bits are 92.
    EXPECT_EQ(testsupport::LE32At(std::vector<uint8_t>(riff, riff + 8), 4), 92u);
}

TEST(GetSize, IsZeroWithoutAnOpenFile)
{
    CWaveFile file;
    EXPECT_EQ(file.GetSize64(), 0);
    EXPECT_EQ(file.IsOpen(), 0);
}

// Formats of every kind the jobs meet: what ReadFormat reports matches libsndfile, and
// the data chunk's first body byte is the first sample libsndfile reads.
struct FormatCase {
    const char* name;
    WaveFormat format;
};

// GoogleTest finds this by argument lookup and shows the case name in messages instead of a dump
// of the struct's bytes.
void PrintTo(const FormatCase& format, std::ostream* out)
{
    *out << format.name;
}

// Works on its own copy, so a table entry can change the fmt size inside one expression.
WaveFormat WithFmtSize(WaveFormat format, uint16_t fmtSize)
{
    format.fmtSize = fmtSize;
    return format;
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
const FormatCase kFormatCases[] = {
    {"Pcm8", WaveFormat::Pcm(1, 8, 22050)},
    {"Pcm16Stereo", WaveFormat::Pcm(2, 16, 44100)},
    {"Pcm24EightChannels", WaveFormat::Pcm(8, 24, 48000)},
    {"Pcm32", WaveFormat::Pcm(2, 32, 96000)},
    {"Pcm20In3Bytes", WaveFormat::Pcm(2, 20, 48000)},
    {"Pcm24With18ByteFmt", WithFmtSize(WaveFormat::Pcm(3, 24, 48000), 18)},
    {"Float32", WaveFormat::Float(1, 48000)},
    {"Float64", WaveFormat::Float(2, 88200, 64)},
    {"Extensible24In32", WaveFormat::Extensible(2, 32, 48000, testsupport::kTagPcm, 24)},
    {"ExtensibleFloat", WaveFormat::Extensible(6, 32, 48000, testsupport::kTagFloat)},
};

class FormatRead : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatRead, AgreesWithLibsndfile)
{
    const WaveFormat& format = GetParam().format;
    const uint32_t frames = 25;
    // The odd-sized chunk in front means the format and the data are found only if the search
    // steps correctly over an odd body.
    OpenedWave opened(WaveBuilder().Chunk("JUNK", std::vector<uint8_t>(27)).Fmt(format).DataFrames(frames));
    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(opened.path, &audio, &error)) << error;

    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    ASSERT_EQ(opened.file.ReadFormat(&channels, &bits, &rate), 1);
    EXPECT_EQ(channels, audio.channels);
    EXPECT_EQ(rate, static_cast<uint32_t>(audio.sampleRate));
    // libsndfile's figure is compared with the container width, so the bits are rounded up to
    // whole bytes: 20 gives 27 / 8 = 3 bytes, which is 24. The next check holds the unrounded
    // value against the format.
    EXPECT_EQ((bits + 7) / 8 * 8, audio.bitsPerSample) << "bits " << bits;
    EXPECT_EQ(bits, format.bitsPerSample);

    const std::vector<uint8_t> expected = testsupport::PatternFrames(format, frames);
    // Checks the builder first, so that a mismatch further down points to `CWaveFile` and not to
    // the test data.
    EXPECT_EQ(audio.InterleavedBytes(), expected) << "the builder's samples as libsndfile reads them";
    ASSERT_EQ(opened.file.SeekChunk(CK_DATA, 8), 1);
    std::vector<uint8_t> samples(expected.size());
    ASSERT_EQ(opened.file.Read(samples.data(), static_cast<uint32_t>(samples.size())), samples.size());
    EXPECT_EQ(samples, expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatRead, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

TEST(ReadFormat, FailsOnAFmtCutShortAndLeavesTheOutputs)
{
    const WaveBuilder whole = WaveBuilder().Fmt(WaveFormat::Pcm(2, 24, 48000));
    // The file ends 10 bytes into the fmt body: the bits field is not there.
    OpenedWave opened(WaveBuilder(whole).TruncateTo(static_cast<std::size_t>(whole.PositionOf("fmt ")) + 8 + 10));
    uint16_t channels = 77;
    uint16_t bits = 77;
    uint32_t rate = 77;
    EXPECT_EQ(opened.file.ReadFormat(&channels, &bits, &rate), 0);
    EXPECT_EQ(channels, 77);
    EXPECT_EQ(bits, 77);
    EXPECT_EQ(rate, 77u);

    // Here the chunk is absent altogether instead of cut short.
    OpenedWave noFmt(WaveBuilder().DataFrames(3));
    EXPECT_EQ(noFmt.file.ReadFormat(&channels, &bits, &rate), 0);
}

// Judging whether a format is usable is left to the caller: an unusual tag, 12 bits and a missing
// data chunk still read successfully.
TEST(ReadFormat, ReportsTheFieldsOfAnyTagUntested)
{
    WaveFormat odd = WaveFormat::Pcm(5, 12, 12345);
    odd.formatTag = 0x0055;
    OpenedWave opened(WaveBuilder().Fmt(odd));
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    ASSERT_EQ(opened.file.ReadFormat(&channels, &bits, &rate), 1);
    EXPECT_EQ(channels, 5);
    EXPECT_EQ(bits, 12);
    EXPECT_EQ(rate, 12345u);
}

}  // namespace
