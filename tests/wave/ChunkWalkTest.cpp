// The chunk walk: where SeekChunk lands on well-formed, padded, unpadded and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/WaveBuilder.h"
#include "tests/wave/OpenedWave.h"
#include "wave/ChunkKind.h"

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

namespace {

// A lower-case "list" holding an adtl form and one labl: a chunk of no kind of ours.
constexpr std::string_view kLowerCaseAdtlList("adtllabl\x04\0\0\0abcd", 16);

// Collects the sub-chunks handed to List(). Its Body() gives the bytes of those chunks alone,
// which lets a case work out where a sub-chunk lies.
WaveBuilder Sub()
{
    return WaveBuilder();
}

// The default fill 0x11 is a control byte, so a walk that strayed into a body would find nothing
// there that reads as an ID. A fill of 0 gives the stretches of zeros.
std::vector<uint8_t> Body(std::size_t length, uint8_t fill = 0x11)
{
    return std::vector<uint8_t>(length, fill);
}

// A file, the kind sought, and where its ID really is (-1: the walk must not find it).
struct WalkCase {
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    // Called inside the test, so the bytes of a case are put together only when that case runs.
    std::function<WaveBuilder()> build;
    int kind;
    // Receives the builder that made the file, so the position follows from the chunks written and
    // need not be counted by hand.
    std::function<int64_t(const WaveBuilder&)> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << walk.name;
}

int64_t First(const WaveBuilder& wave, const char* id)
{
    return wave.PositionOf(id);
}

const WalkCase kWalkCases[] = {
    {"PlainDataAfterFmt", [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4); }, CK_DATA,
     [](const WaveBuilder& w) { return First(w, "data"); }},
    {"OddChunkWithPadByte",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).Chunk("odd ", Body(3)).DataFrames(4); }, CK_DATA,
     [](const WaveBuilder& w) { return First(w, "data"); }},
    {"OddChunkWithoutPadByte",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).Chunk("odd ", Body(3)).NoPad().DataFrames(4); },
     CK_DATA, [](const WaveBuilder& w) { return First(w, "data"); }},
    {"OddChunkWithNonZeroPadByte",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).Chunk("odd ", Body(3)).PadByte(0xFF).DataFrames(4); },
     CK_DATA, [](const WaveBuilder& w) { return First(w, "data"); }},
    // A pad byte that reads as the first byte of an ID: the header behind it is what counts.
    {"OddChunkWithSpacePadByte",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).Chunk("odd ", Body(3)).PadByte(0x20).DataFrames(4); },
     CK_DATA, [](const WaveBuilder& w) { return First(w, "data"); }},
    {"OddChunkWithLetterPadByte",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).Chunk("odd ", Body(3)).PadByte('c').DataFrames(4); },
     CK_DATA, [](const WaveBuilder& w) { return First(w, "data"); }},
    {"OddIxmlWithSpacePadThenBext",
     [] {
         // The iXML text has 9 bytes, so a pad byte follows it. Taken as the start of an ID, the
         // space would give " bex", which is readable but wrong.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(1, 16, 48000))
             .DataFrames(2)
             .Chunk("iXML", BytesOf("<BWFXML/>"))
             .PadByte(' ')
             .Chunk("bext", Body(602));
     },
     CK_BEXT, [](const WaveBuilder& w) { return First(w, "bext"); }},
    // A data size of 0 with samples behind it: they run to the end, so nothing is found behind them.
    {"DataSizeZeroRunsToTheEnd",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(8).StatedSize(0).Chunk("iXML", Body(8)); },
     CK_IXML, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"EmptyDataChunkWithChunksBehindStaysEmpty",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Data({}).Chunk("iXML", Body(8)); }, CK_IXML,
     [](const WaveBuilder& w) { return First(w, "iXML"); }},
    {"OddDataWithPadThenIxml",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).DataFrames(3).Chunk("iXML", BytesOf("<BWFXML/>")); },
     CK_IXML, [](const WaveBuilder& w) { return First(w, "iXML"); }},
    {"OddIxmlWithoutPadThenBext",
     [] {
         // The same 9 bytes with no pad byte, so bext begins at once. A walk that skipped a byte
         // regardless would read "ext" and the low byte of the size: 602 is 0x025A, and 0x5A is
         // 'Z', giving the readable but wrong "extZ".
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(1, 16, 48000))
             .DataFrames(2)
             .Chunk("iXML", BytesOf("<BWFXML/>"))
             .NoPad()
             .Chunk("bext", Body(602));
     },
     CK_BEXT, [](const WaveBuilder& w) { return First(w, "bext"); }},
    {"InfoListBeforeDataIsSteppedOver",
     [] {
         // The sub-chunk IENG has an odd body of 3 bytes. The step over the LIST has to come out
         // right in spite of it.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 24, 44100))
             .List("INFO", Sub().Chunk("ISFT", BytesOf("Lavf")).Chunk("IENG", BytesOf("odd")))
             .DataFrames(4);
     },
     CK_DATA, [](const WaveBuilder& w) { return First(w, "data"); }},
    {"InfoListIsNotTheListKind",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 44100)).List("INFO", Sub().Chunk("ISFT", Body(4))); },
     CK_LIST, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"AdtlListBehindInfoListIsTheListKind",
     [] {
         // Both lists carry the ID "LIST" and only the form type behind the size tells them apart.
         // The index 1 in the expected position counts from 0 and so means the second one.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 16, 44100))
             .List("INFO", Sub().Chunk("ISFT", Body(4)))
             .List("adtl", Sub().Chunk("labl", Body(8)));
     },
     CK_LIST, [](const WaveBuilder& w) { return w.PositionOf("LIST", 1); }},
    {"AdtlIsTheFormTypeInsideTheList",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 44100)).List("adtl", Sub().Chunk("labl", Body(8))); },
     CK_ADTL, [](const WaveBuilder& w) { return First(w, "LIST") + 8; }},
    {"LablInsideAdtlList",
     [] {
         // The LIST starts at 36 and its sub-chunks at 36 + 12 = 48. The note takes 8 bytes of
         // header, 3 of text and 1 of padding, which puts labl at 60.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 16, 44100))
             .List("adtl", Sub().Chunk("note", BytesOf("odd")).Chunk("labl", Body(8)));
     },
     CK_LABL,
     [](const WaveBuilder& w) { return First(w, "LIST") + 12 + Sub().Chunk("note", BytesOf("odd")).Body().size(); }},
    {"LablInsideLowerCaseListIsNotEntered",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 44100)).Chunk("list", BytesOf(kLowerCaseAdtlList)); },
     CK_LABL, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"TwoDataChunksFindTheFirst",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 8000)).Data(Body(6)).Data(Body(10)); }, CK_DATA,
     [](const WaveBuilder& w) { return First(w, "data"); }},
    {"FmtAfterData", [] { return WaveBuilder().DataFrames(5).Fmt(WaveFormat::Pcm(2, 16, 48000)); }, CK_FMT,
     [](const WaveBuilder& w) { return First(w, "fmt "); }},
    // Given up after its first 12 bytes: without "RIFF", size, "WAVE" no chunk is looked for.
    {"FileWithoutRiffHeader",
     [] {
         // The chunks themselves are intact, so only the absent header can make this search fail.
         return WaveBuilder().NoRiffHeader().Chunk("JUNK", Body(4)).Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(1);
     },
     CK_DATA, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"UpperCasePadIsNotThePadKind",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Chunk("PAD ", Body(100, 0)).DataFrames(1); }, CK_PAD,
     [](const WaveBuilder&) { return int64_t{-1}; }},
    {"DataSizeOfAllOnesEndsTheWalk",
     [] {
         // The data chunk really holds 32 bytes, but the walk steps by the stated size. That leads
         // far past the end, so the intact iXML chunk is never reached.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 16, 44100))
             .DataFrames(8)
             .StatedSize(0xFFFFFFFF)
             .Chunk("iXML", Body(8));
     },
     CK_IXML, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"ChunkRunningPastTheEndHidesWhatFollows",
     [] {
         // JUNK states 5000 bytes and has 10, while the whole file is 70 bytes long. The step ends
         // behind the file, and the data chunk in between is not looked for.
         return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 44100)).Chunk("JUNK", Body(10)).StatedSize(5000).DataFrames(2);
     },
     CK_DATA, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"OddChunkEndingAtEndOfFileWithoutPad",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).DataFrames(1).NoPad(); }, CK_BEXT,
     [](const WaveBuilder&) { return int64_t{-1}; }},
    {"RiffIdOtherThanRiff",
     [] { return WaveBuilder().RiffId("RIFX").Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(2); }, CK_FMT,
     [](const WaveBuilder&) { return int64_t{-1}; }},
    {"FormTypeOtherThanWave",
     [] { return WaveBuilder().FormType("AVI ").Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(2); }, CK_FMT,
     [](const WaveBuilder&) { return int64_t{-1}; }},
    // Zeros where an ID should stand end the walk: what lies before them is found, nothing after.
    {"ChunksBeforeZerosStand",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Raw(Body(64, 0)).DataFrames(2); }, CK_FMT,
     [](const WaveBuilder& w) { return First(w, "fmt "); }},
    {"ZerosHideTheChunksBehindThem",
     [] { return WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Raw(Body(64, 0)).DataFrames(2); }, CK_DATA,
     [](const WaveBuilder&) { return int64_t{-1}; }},
    {"ControlByteInAnIdEndsTheWalk",
     [] {
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 16, 48000))
             .Chunk(std::string_view("ab\x01c", 4), Body(4))
             .DataFrames(2);
     },
     CK_DATA, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"HighByteInAnIdEndsTheWalk",
     [] {
         // Eight bytes of 0xC3 stand where an ID and a size should be. The walk stops there and
         // does not search on for the next readable ID, so the iXML chunk stays hidden.
         return WaveBuilder()
             .Fmt(WaveFormat::Pcm(2, 16, 48000))
             .DataFrames(2)
             .Raw(Body(8, 0xC3))
             .Chunk("iXML", Body(8));
     },
     CK_IXML, [](const WaveBuilder&) { return int64_t{-1}; }},
    {"ChunksBeyondTheRiffSizeAreStillFound",
     [] {
         // 13 frames of 3 bytes end at 12 + 24 + 8 + 39 = 83, which is what a RIFF size of 75
         // covers with its own 8 bytes of header. The pad byte is at 83 and iXML at 84, both
         // outside the stated size.
         return WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 44100)).DataFrames(13).Chunk("iXML", Body(20)).RiffSize(75);
     },
     CK_IXML, [](const WaveBuilder& w) { return First(w, "iXML"); }},
};

class SeekChunkWalk : public testing::TestWithParam<WalkCase> {};

// Runs each case twice with different offsets. The second call starts wherever the first one left
// the file, so its answer must not depend on the current position.
TEST_P(SeekChunkWalk, LandsOnTheChunkOrReportsItMissing)
{
    const WalkCase& walk = GetParam();
    const WaveBuilder wave = walk.build();
    OpenedWave opened(wave);
    const int64_t expected = walk.expected(wave);
    if (expected < 0) {
        EXPECT_EQ(opened.file.SeekChunk(walk.kind, 0), 0);
        EXPECT_EQ(opened.file.Tell(), opened.size) << "a failed search leaves the file at its end";
        // Nothing was recorded, so the next call walks again and fails again.
        EXPECT_EQ(opened.file.SeekChunk(walk.kind, 8), 0);
    } else {
        // An ASSERT, because the position checked next means nothing after a failed search.
        ASSERT_EQ(opened.file.SeekChunk(walk.kind, 0), 1);
        EXPECT_EQ(opened.file.Tell(), expected);
        ASSERT_EQ(opened.file.SeekChunk(walk.kind, 8), 1);
        EXPECT_EQ(opened.file.Tell(), expected + 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SeekChunkWalk, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& param) { return std::string(param.param.name); });

// Where the walk gave up, for the message about a chunk it did not find.
TEST(WalkStopPosition, IsWhereBytesThatAreNoIdStand)
{
    struct Case {
        const char* name;
        WaveBuilder wave;
        int64_t stop;  // -1: the walk reaches the end of the file
    };
    const WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, the first byte behind
    // fmt. Three stray letters also stop the walk there, though they are too few for an ID.
    // Without a RIFF header no walk takes place, and the answer is -1 as for a whole file.
    const Case cases[] = {
        {"WellFormed", WaveBuilder().Fmt(format).DataFrames(4), -1},
        {"ZerosAfterFmt", WaveBuilder().Fmt(format).Raw(Body(40, 0)).DataFrames(4), 12 + 8 + 16},
        {"ControlByteAfterFmt", WaveBuilder().Fmt(format).Chunk(std::string_view("\tXYZ", 4), Body(2)), 12 + 8 + 16},
        {"ThreeStrayBytesAtTheEnd", WaveBuilder().Fmt(format).Raw({'a', 'b', 'c'}), 12 + 8 + 16},
        {"NotRiffAtAll", WaveBuilder().NoRiffHeader().Raw(Body(40, 0)), -1},
    };
    for (const Case& c : cases) {
        OpenedWave opened(c.wave);
        EXPECT_EQ(opened.file.WalkStopPosition(), c.stop) << c.name;
    }
}

// The data ID is at 36. The first call asks for offset 8 and lands on 44; if 44 were what is
// remembered, the next two calls would give 44 and 48 in place of 36 and 40.
TEST(SeekChunk, RecordsTheIdPositionNotThePositionWithOffset)
{
    OpenedWave opened(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    ASSERT_EQ(opened.file.SeekChunk(CK_DATA, 8), 1);
    EXPECT_EQ(opened.file.Tell(), 44);
    ASSERT_EQ(opened.file.SeekChunk(CK_DATA, 0), 1);
    EXPECT_EQ(opened.file.Tell(), 36);
    ASSERT_EQ(opened.file.SeekChunk(CK_DATA, 4), 1);
    EXPECT_EQ(opened.file.Tell(), 40);
}

TEST(SeekChunk, RefusesValuesThatAreNoSingleKind)
{
    OpenedWave opened(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    // A kind is a single bit among the twelve of the mask 0xFFF. 0 has no bit, 3 and the
    // combination have two, -1 has all of them, and 4096 is a single bit just above the twelve.
    for (int value : {0, 3, 4096, -1, CK_FMT | CK_DATA}) {
        EXPECT_EQ(opened.file.SeekChunk(value, 0), 0) << value;
        EXPECT_EQ(opened.file.GetChunkSize(value), 0u) << value;
    }
}

// An object on which nothing was opened answers 0 to each of these calls.
TEST(SeekChunk, FailsWithoutAnOpenFile)
{
    CWaveFile file;
    EXPECT_EQ(file.SeekChunk(CK_DATA, 0), 0);
    EXPECT_EQ(file.GetChunkSize(CK_DATA), 0u);
    EXPECT_EQ(file.GetChunkMask(), 0);
}

// FindChunk takes the four characters of an ID where SeekChunk takes a kind, so it also reaches
// chunks such as JUNK that have no kind.
TEST(FindChunk, FindsTheFirstOfAnIdAndStandsAtIdPlusOffset)
{
    const WaveBuilder wave =
        WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Chunk("JUNK", Body(30)).DataFrames(2).Chunk("JUNK", Body(4));
    OpenedWave opened(wave);
    ASSERT_EQ(opened.file.FindChunk("JUNK", 0), 1);
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("JUNK"));
    ASSERT_EQ(opened.file.FindChunk("JUNK", 4), 1);
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("JUNK") + 4);
    // A missing ID leaves the file at its end, just as a failed SeekChunk does.
    EXPECT_EQ(opened.file.FindChunk("ABCD", 0), 0);
    EXPECT_EQ(opened.file.Tell(), opened.size);
}

TEST(GetChunkSize, GivesTheSizeFieldAndStandsOnTheFirstBodyByte)
{
    const WaveBuilder wave =
        WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Chunk("bext", Body(858)).DataFrames(10).StatedSize(123456);
    OpenedWave opened(wave);
    EXPECT_EQ(opened.file.GetChunkSize(CK_BEXT), 858u);
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("bext") + 8);
    // The field is reported as it stands, although only 40 bytes of samples follow it.
    EXPECT_EQ(opened.file.GetChunkSize(CK_DATA), 123456u);
    // fmt lies before the data chunk just visited, so kinds can be asked for in any order.
    EXPECT_EQ(opened.file.GetChunkSize(CK_FMT), 16u);
    EXPECT_EQ(opened.file.GetChunkSize(CK_CUE), 0u);
}

// The position of adtl is that of the form type at LIST + 8, which has no size field of its own.
// The four bytes behind it, at LIST + 12, are the first sub-chunk's ID, so "labl" is read as the
// little-endian number 0x6C62616C.
TEST(GetChunkSize, OfAdtlIsTheFirstSubChunkIdReadAsANumber)
{
    OpenedWave opened(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).List("adtl", Sub().Chunk("labl", Body(8))));
    EXPECT_EQ(opened.file.GetChunkSize(CK_ADTL), testsupport::LE32At(BytesOf("labl"), 0));
}

TEST(GetChunkMask, FindsEveryKindAndStandsOnIxml)
{
    // One chunk of each kind. iXML is deliberately not the last: with data behind it, standing on
    // iXML differs from standing on the last chunk met.
    const WaveBuilder wave = WaveBuilder()
                                 .Chunk("bext", Body(858))
                                 .Fmt(WaveFormat::Pcm(2, 24, 48000))
                                 .Chunk("elmo", Body(10))
                                 .Chunk("pad ", Body(100, 0))
                                 .Chunk("cue ", Body(28))
                                 .Chunk("plst", Body(16))
                                 .List("adtl", Sub().Chunk("labl", Body(8)))
                                 .Chunk("iXML", Body(40))
                                 .DataFrames(10);
    OpenedWave opened(wave);
    // Twelve bits for twelve kinds: RIFF, LIST, adtl and labl each count on their own, next to the
    // eight other chunks.
    EXPECT_EQ(opened.file.GetChunkMask(), 0xFFF);
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("iXML"));
    // Every position was recorded on the way.
    ASSERT_EQ(opened.file.SeekChunk(CK_PLST, 0), 1);
    // plst lies before iXML, where the file now stands, so this call has to go backwards.
    EXPECT_EQ(opened.file.Tell(), wave.PositionOf("plst"));
}

TEST(GetChunkMask, LeavesOutLookAlikesAndStandsAtTheEndWithoutIxml)
{
    // "PAD " is no pad, a lower-case list and an INFO list are no LIST/adtl.
    OpenedWave opened(WaveBuilder()
                          .Fmt(WaveFormat::Pcm(2, 16, 44100))
                          .Chunk("PAD ", Body(12, 0))
                          .Chunk("list", BytesOf(kLowerCaseAdtlList))
                          .List("INFO", Sub().Chunk("ISFT", Body(4)))
                          .DataFrames(3));
    // The RIFF header has its own bit, so a file with only fmt and data gives three bits.
    EXPECT_EQ(opened.file.GetChunkMask(), CK_RIFF | CK_FMT | CK_DATA);
    EXPECT_EQ(opened.file.Tell(), opened.size);
}

TEST(IsRiffWave, TellsRiffWaveFromRf64AndOthersWithoutMovingTheFile)
{
    struct Case {
        const char* riffId;
        const char* formType;
        int riffWave;
        int rf64;
    };
    // RF64 with the form type WAVE is told apart from RIFF, so no file here answers 1 to both
    // questions.
    const Case cases[] = {{"RIFF", "WAVE", 1, 0},
                          {"RF64", "WAVE", 0, 1},
                          {"RIFX", "WAVE", 0, 0},
                          {"RIFF", "AVI ", 0, 0}};
    for (const Case& c : cases) {
        OpenedWave opened(WaveBuilder().RiffId(c.riffId).FormType(c.formType).Fmt(WaveFormat::Pcm(2, 16, 48000)));
        // A position away from the header, which both calls have to read. They must put the file
        // back here afterwards.
        opened.file.Seek(20, 0);
        EXPECT_EQ(opened.file.IsRiffWave(), c.riffWave) << c.riffId << c.formType;
        EXPECT_EQ(opened.file.IsRf64(), c.rf64) << c.riffId << c.formType;
        EXPECT_EQ(opened.file.Tell(), 20);
    }
    // Eight bytes hold the RIFF ID and its size but not the form type at 8 to 11, so the answer
    // has to be 0.
    OpenedWave tooShort(WaveBuilder().TruncateTo(8));
    EXPECT_EQ(tooShort.file.IsRiffWave(), 0);
}

// Random damage to a file with every kind of chunk: each walk must end, and nothing may
// read or write out of bounds (the sanitizer build watches that).
TEST(ChunkWalk, EndsOnDamagedFiles)
{
    // Several bodies have an odd length (61, 5, 9, 3 and 33), and the last of these has no pad
    // byte. Damaged copies therefore also run through the decision about padding.
    const std::vector<uint8_t> valid = WaveBuilder()
                                           .Chunk("bext", Body(61))
                                           .Fmt(WaveFormat::Pcm(2, 24, 48000))
                                           .List("INFO", Sub().Chunk("ISFT", Body(5)))
                                           .Chunk("cue ", Body(28))
                                           .List("adtl", Sub().Chunk("labl", Body(9)).Chunk("note", Body(3)))
                                           .DataFrames(7)
                                           .Chunk("iXML", Body(33))
                                           .NoPad()
                                           .Chunk("JUNK", Body(4))
                                           .Bytes();
    // The seed is fixed and the C++ standard defines the output of mt19937, so a failing round
    // comes back the same on the next run.
    std::mt19937 random(20240501);
    testsupport::TempFolder folder;
    const std::string path = folder.File("damaged.wav");
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = valid;
        // Between 1 and 8 bytes are overwritten; the same place may be hit more than once.
        const int damage = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < damage; ++k) {
            const std::size_t at = random() % bytes.size();
            // Sizes of all ones, zero and random bytes are the damage that walks meet.
            const uint8_t values[] = {0xFF, 0x00, static_cast<uint8_t>(random())};
            bytes[at] = values[random() % 3];
        }
        // The new length is anything from 0 to the full size, both included. The cut must come
        // after the damage, because an empty vector would make the modulo above a division by
        // zero.
        bytes.resize(random() % (bytes.size() + 1));
        ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
        CWaveFile file;
        // Opening has to succeed even for an empty file; it is the calls below that find out what
        // is in it.
        ASSERT_EQ(file.OpenRead(path.c_str()), 1);
        // The results of these calls are ignored, since random damage makes them unpredictable.
        // What counts is that each call returns.
        file.GetChunkMask();
        file.ScanForeignChunks();
        uint16_t channels = 0;
        uint16_t bits = 0;
        uint32_t rate = 0;
        file.ReadFormat(&channels, &bits, &rate);
        file.GetChunkSize(CK_DATA);
        file.FindChunk("none", 0);
        // After all these failed or partial reads the file must still close without an error.
        EXPECT_EQ(file.Close(), 1);
    }
}

}  // namespace
