// RF64 and BW64 files: the walk and the sizes through their ds64 chunk, and the header we write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/TempFolder.h"
#include "tests/wave/OpenedWave.h"
#include "wave/WaveFile.h"

namespace {

using testsupport::Ds64Options;
using testsupport::LE32At;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const WaveFormat kStereo16 = WaveFormat::Pcm(2, 16, 48000);

// A JUNK chunk whose size field holds 0xFFFFFFFF and whose size is in the ds64 table.
Ds64Options WithTable()
{
    Ds64Options options;
    options.table = {{"JUNK", 10}};
    return options;
}

std::vector<uint8_t> BytesOfText(const char* text)
{
    return testsupport::BytesOf(text);
}

struct BuiltCase {
    const char* name;
    Ds64Options options;
    const char* form;
    bool junkInTable;
};

class BuiltLargeWave : public testing::TestWithParam<BuiltCase> {};

// Every chunk, the one after the samples too, is found where the builder put it, and the data
// chunk's size is the ds64 value wherever its field holds 0xFFFFFFFF.
TEST_P(BuiltLargeWave, WalksWithTheDs64Sizes)
{
    const BuiltCase& c = GetParam();
    WaveBuilder wave;
    wave.Ds64(c.options, c.form).Chunk("bext", std::vector<uint8_t>(602));
    if (c.junkInTable) {
        wave.Chunk("JUNK", std::vector<uint8_t>(10)).StatedSize(0xFFFFFFFF);
    }
    wave.Fmt(kStereo16).DataFrames(300).Chunk("iXML", BytesOfText("<x/>"));
    OpenedWave opened(wave);
    EXPECT_EQ(opened.file.GetForm(), std::string(c.form) == "BW64" ? WaveForm::Bw64 : WaveForm::Rf64);
    EXPECT_EQ(opened.file.HasDs64(), 1);
    EXPECT_EQ(opened.file.IsRiffWave(), 0);
    EXPECT_EQ(opened.file.GetChunkSize64(CK_DATA), 1200u);
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("data") + 8);
    EXPECT_EQ(opened.file.GetSamplesEnd(), SamplesEnd::AtSize);
    for (const char* id : {"bext", "fmt ", "data", "iXML"}) {
        ASSERT_EQ(opened.file.FindChunk(id, 0), 1) << id;
        EXPECT_EQ(opened.file.Tell(), wave.PositionOf(id)) << id;
    }
    EXPECT_EQ(opened.file.GetChunkMask(), CK_FMT | CK_DATA | CK_BEXT | CK_IXML);
    // The ds64 chunk belongs to its file: never a foreign chunk to carry over.
    const int count = opened.file.ScanForeignChunks();
    for (int index = 0; index < count; ++index) {
        char id[4];
        uint32_t size = 0;
        ASSERT_EQ(opened.file.GetForeignChunk(index, id, &size), 1);
        EXPECT_NE(std::string(id, 4), "ds64");
    }
    EXPECT_EQ(count, c.junkInTable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, BuiltLargeWave,
                         testing::Values(BuiltCase{"Rf64AllOnes", {}, "RF64", false},
                                         BuiltCase{"Rf64RealSizes", Ds64Options::RealSizes(), "RF64", false},
                                         BuiltCase{"Rf64Table", WithTable(), "RF64", true},
                                         BuiltCase{"Bw64AllOnes", {}, "BW64", false},
                                         BuiltCase{"Bw64Table", WithTable(), "BW64", true}),
                         [](const testing::TestParamInfo<BuiltCase>& test) { return std::string(test.param.name); });

// A plain RIFF file whose data size field holds 0xFFFFFFFF: the samples run to the end.
TEST(PlainRiffSizes, DataOfAllOnesRunsToTheEndOfTheFile)
{
    OpenedWave opened(WaveBuilder().Fmt(kStereo16).DataFrames(100).StatedSize(0xFFFFFFFF));
    EXPECT_EQ(opened.file.GetForm(), WaveForm::Riff);
    EXPECT_EQ(opened.file.GetSamplesEnd(), SamplesEnd::SizeUnknown);
    EXPECT_EQ(opened.file.GetChunkSize64(CK_DATA), 400u);
    EXPECT_EQ(opened.file.GetChunkSize(CK_DATA), 0xFFFFFFFFu);

    OpenedWave sized(WaveBuilder().Fmt(kStereo16).DataFrames(100));
    EXPECT_EQ(sized.file.GetSamplesEnd(), SamplesEnd::AtSize);
    EXPECT_EQ(sized.file.GetChunkSize64(CK_DATA), 400u);
}

// A data size of 0 (or an RF64 ds64 data size of 0) with bytes behind it that are no chunk header:
// a recorder lost power before it wrote the size, and the samples run to the end. An empty data
// chunk with a chunk behind it, or at the end of the file, stays empty.
TEST(DataSizeZero, RunsToTheEndOnlyWhenNoChunkHeaderFollows)
{
    struct Case {
        const char* name;
        WaveBuilder wave;
        SamplesEnd end;
        uint64_t length;
    };
    Ds64Options emptyDs64;
    emptyDs64.dataSize = 0;
    const Case cases[] = {
        {"SamplesBehind", WaveBuilder().Fmt(kStereo16).DataFrames(100).StatedSize(0), SamplesEnd::SizeZero, 400},
        {"ZerosBehind", WaveBuilder().Fmt(kStereo16).Data({}).Raw(std::vector<uint8_t>(64)), SamplesEnd::SizeZero, 64},
        {"Rf64Ds64SizeZero", WaveBuilder().Ds64(emptyDs64).Fmt(kStereo16).DataFrames(100), SamplesEnd::SizeZero, 400},
        {"ChunkBehind", WaveBuilder().Fmt(kStereo16).Data({}).Chunk("LIST", BytesOfText("INFOIENG")),
         SamplesEnd::AtSize, 0},
        {"DataChunkBehind", WaveBuilder().Fmt(kStereo16).Data({}).DataFrames(10), SamplesEnd::AtSize, 0},
        {"NothingBehind", WaveBuilder().Fmt(kStereo16).Data({}), SamplesEnd::AtSize, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedWave opened(c.wave);
        EXPECT_EQ(opened.file.GetSamplesEnd(), c.end);
        EXPECT_EQ(opened.file.GetChunkSize64(CK_DATA), c.length);
        EXPECT_EQ(opened.file.Tell(), c.wave.PositionOf("data") + 8);
    }
}

// A plain RIFF file past 4 GiB whose data chunk is last and whose size field kept only the low 32
// bits of its size (a pad byte after an odd size allowed): the samples run to the end. A field
// that is right (a chunk follows the samples) is taken as it stands. The files are sparse.
TEST(PlainRiffSizes, SizeCutTo32BitsInAFilePast4GiBRunsToTheEnd)
{
    struct Case {
        const char* name;
        uint64_t dataBytes;  // from the first sample to the end of the file
        uint32_t field;
        bool runsToEnd;
    };
    const uint64_t wrap = uint64_t{1} << 32;
    const Case cases[] = {
        {"LowBitsOfTheSize", wrap + 4000, 4000, true},
        {"LowBitsAndAPadByte", wrap + 4002, 4001, true},
        {"RealSizeWithAChunkBehind", wrap + 4000, 0xFFFFF000u, false},
        {"NotPast4GiB", 0xFFFF0000u, 0xFFFE0000u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const std::string path = folder.File("take.wav");
        const std::vector<uint8_t> head = WaveBuilder().Fmt(kStereo16).Data({}).StatedSize(c.field).Bytes();
        ASSERT_TRUE(testsupport::WriteSparseFile(path, head, static_cast<int64_t>(head.size() + c.dataBytes)));
        CWaveFile file;
        ASSERT_EQ(file.OpenRead(path.c_str()), 1);
        EXPECT_EQ(file.GetSamplesEnd(), c.runsToEnd ? SamplesEnd::SizeUnknown : SamplesEnd::AtSize);
        EXPECT_EQ(file.GetChunkSize64(CK_DATA), c.runsToEnd ? c.dataBytes : c.field);
    }
}

// An RF64 file whose data field holds 0xFFFFFFFF but that has no ds64 chunk keeps the field.
TEST(PlainRiffSizes, Rf64WithoutDs64HasNoLargeSizes)
{
    OpenedWave opened(WaveBuilder().RiffId("RF64").Fmt(kStereo16).DataFrames(10).StatedSize(0xFFFFFFFF));
    EXPECT_EQ(opened.file.GetForm(), WaveForm::Rf64);
    EXPECT_EQ(opened.file.HasDs64(), 0);
    EXPECT_EQ(opened.file.GetChunkSize64(CK_DATA), 0xFFFFFFFFu);
}

// The header of a file past 4 GiB as we write it: 0xFFFFFFFF in both fields, the real sizes in ds64.
TEST(LargeHeaderWriters, WriteRf64ThatLibsndfileReads)
{
    for (WaveForm form : {WaveForm::Rf64, WaveForm::Bw64}) {
        testsupport::TempFolder folder;
        const std::string path = folder.File("out.wav");
        CWaveFile file;
        ASSERT_EQ(file.CreateNew(path.c_str()), 1);
        ASSERT_EQ(file.WriteLargeHeader(form), 1);
        ASSERT_EQ(file.WriteChunkHeader(CK_FMT, 16), 1);
        const std::vector<uint8_t> fmt = kStereo16.Body();
        ASSERT_EQ(file.Write(fmt.data(), 16), 16u);
        ASSERT_EQ(file.WriteChunkHeader(CK_DATA, kSizeInDs64), 1);
        const std::vector<uint8_t> samples = testsupport::PatternFrames(kStereo16, 50);
        ASSERT_EQ(file.Write(samples.data(), 200), 200u);
        ASSERT_EQ(file.SetDs64Sizes(200, 50), 1);
        EXPECT_EQ(file.Tell(), 12 + 36 + 24 + 8 + 200);
        ASSERT_EQ(file.Close(), 1);

        const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), 280u);
        EXPECT_EQ(testsupport::TextAt(bytes, 0, 4), form == WaveForm::Rf64 ? "RF64" : "BW64");
        EXPECT_EQ(LE32At(bytes, 4), 0xFFFFFFFFu) << "Close leaves the RIFF size field alone";
        EXPECT_EQ(testsupport::TextAt(bytes, 8, 8), "WAVEds64");
        EXPECT_EQ(LE32At(bytes, 16), 28u);
        EXPECT_EQ(LE32At(bytes, 20), 272u) << "RIFF size: file size - 8";
        EXPECT_EQ(LE32At(bytes, 24), 0u);
        EXPECT_EQ(LE32At(bytes, 28), 200u);
        EXPECT_EQ(LE32At(bytes, 36), 50u);
        EXPECT_EQ(LE32At(bytes, 44), 0u) << "no table";
        EXPECT_EQ(LE32At(bytes, 76), 0xFFFFFFFFu) << "data size field";

        if (form == WaveForm::Rf64) {
            testsupport::SndfileAudio audio;
            std::string error;
            ASSERT_TRUE(testsupport::ReadWithSndfile(path, &audio, &error)) << error;
            EXPECT_EQ(audio.frames, 50);
            EXPECT_EQ(audio.InterleavedBytes(), samples);
        }
        CWaveFile reread;
        ASSERT_EQ(reread.OpenRead(path.c_str()), 1);
        EXPECT_EQ(reread.GetChunkSize64(CK_DATA), 200u);
    }
}

}  // namespace
