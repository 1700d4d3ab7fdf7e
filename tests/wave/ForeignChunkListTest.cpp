// The foreign chunk list: which chunks are listed, with which sizes and positions, and the filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WaveBuilder.h"
#include "tests/wave/ForeignEntries.h"
#include "tests/wave/OpenedWave.h"

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

namespace {

// Builds small wave files in memory, opens them and compares the foreign chunks that the scan
// lists with the ids, sizes and positions the builder knows. Most tests go through one helper that
// opens the file, scans, reads the list back entry by entry and checks that the returned count
// agrees with it. The filter is tested from one base file with a foreign chunk on each side of the
// samples: the one behind them is dropped unless a cue chunk or a LIST follows the samples as
// well. The later tests keep the file object open to themselves, because they check how the list
// behaves over repeated scans, closing, clearing and removals.
std::vector<ForeignEntry> Scan(const WaveBuilder& wave)
{
    OpenedWave opened(wave);
    const int count = opened.file.ScanForeignChunks();
    std::vector<ForeignEntry> entries = ForeignEntriesOf(opened.file);
    EXPECT_EQ(count, static_cast<int>(entries.size()));
    return entries;
}

// The expected size is given by hand, and the position of the chunk's header comes from the
// builder. The occurrence, counted from 0, tells chunks with the same id apart.
ForeignEntry Entry(const WaveBuilder& wave, const char* id, uint32_t size, int occurrence = 0)
{
    return {id, size, wave.PositionOf(id, occurrence)};
}

// The filler is not zero, so a walk that lands inside a body by mistake would read the id "BBBB"
// and a size of 0x42424242 instead of something harmless.
std::vector<uint8_t> Body(std::size_t length)
{
    return std::vector<uint8_t>(length, 0x42);
}

// XYZW lies before the samples and ABCD behind them, so the list shows whether the filter worked:
// one entry when it dropped ABCD, two when it did not. Tests append a chunk to the end to change
// the outcome.
WaveBuilder BwfWithForeignChunks()
{
    return std::move(WaveBuilder()
                         .Fmt(WaveFormat::Pcm(2, 24, 48000))
                         .Chunk("bext", Body(858))
                         .Chunk("XYZW", Body(10))
                         .DataFrames(4)
                         .Chunk("ABCD", Body(4)));
}

TEST(ScanForeignChunks, DropsChunksBehindTheSamplesWhenNoCueOrLabelsFollowThem)
{
    const WaveBuilder wave = BwfWithForeignChunks();
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "XYZW", 10)}));
}

TEST(ScanForeignChunks, KeepsEverythingWhenACueChunkFollowsTheSamples)
{
    // The cue chunk comes after ABCD, so whether ABCD stays can be decided only once the rest of
    // the file has been walked.
    const WaveBuilder wave = BwfWithForeignChunks().Chunk("cue ", Body(4));
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "XYZW", 10), Entry(wave, "ABCD", 4)}));
}

TEST(ScanForeignChunks, KeepsEverythingWhenAnAdtlListFollowsTheSamples)
{
    // Neither the adtl list nor the labl chunk in it is foreign, so the list changes the filter
    // without adding an entry.
    const WaveBuilder wave = BwfWithForeignChunks().List("adtl", WaveBuilder().Chunk("labl", Body(8)));
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "XYZW", 10), Entry(wave, "ABCD", 4)}));
}

// L is the last LIST of any form type: an INFO list behind the samples keeps every chunk, the
// list itself (a foreign record, stepped over whole) among them.
TEST(ScanForeignChunks, AnInfoListBehindTheSamplesKeepsEverything)
{
    const WaveBuilder wave = BwfWithForeignChunks().List("INFO", WaveBuilder().Chunk("ISFT", Body(6)));
    // The list's size of 18 is its 4 byte form type, the 8 byte header of ISFT and the 6 byte
    // body. ISFT gets no entry of its own.
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "XYZW", 10), Entry(wave, "ABCD", 4),
                                                     Entry(wave, "LIST", 4 + 8 + 6)}));
}

TEST(ScanForeignChunks, RemovesNothingFromAFileWithoutData)
{
    // Without a data chunk nothing counts as lying behind the samples, so both entries stay
    // although the file has neither a cue chunk nor a list.
    const WaveBuilder wave =
        WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).Chunk("XYZW", Body(10)).Chunk("ABCD", Body(4));
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "XYZW", 10), Entry(wave, "ABCD", 4)}));
}

TEST(ScanForeignChunks, ListsJunkAndPeakButNotOurKindsOrEmptyOrNamelessChunks)
{
    // All candidates lie before the samples, so a missing entry is due to its kind, its size of 0
    // or its id, and not to the filter. The id that starts with a zero byte needs the string_view
    // with a length, since a plain C string would end before its first letter.
    const WaveBuilder wave = WaveBuilder()
                                 .Chunk("JUNK", Body(28))
                                 .Fmt(WaveFormat::Pcm(2, 16, 48000))
                                 .Chunk("PEAK", Body(24))
                                 .Chunk("PAD ", Body(100))
                                 .Chunk("pad ", Body(100))
                                 .Chunk("elmo", Body(12))
                                 .Chunk("bext", Body(602))
                                 .Chunk("iXML", Body(20))
                                 .Chunk("plst", Body(4))
                                 .Chunk("EMPT", {})
                                 .Chunk(std::string_view("\0abc", 4), Body(6))
                                 .Chunk("cue ", Body(4))
                                 .DataFrames(2);
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "JUNK", 28), Entry(wave, "PEAK", 24)}));
}

TEST(ScanForeignChunks, ListsAdtlSubChunksOtherThanLablAtTheirPlaceInTheList)
{
    // The odd note chunk stands before the last labl, so the walk inside the list has to handle
    // its odd size too.
    const WaveBuilder labels = WaveBuilder()
                                   .Chunk("labl", Body(14))
                                   .Chunk("ltxt", Body(20))
                                   .Chunk("note", BytesOf("odd"))
                                   .Chunk("labl", Body(8));
    const WaveBuilder wave =
        WaveBuilder().Fmt(WaveFormat::Pcm(1, 32, 48000)).DataFrames(3).Chunk("cue ", Body(4)).List("adtl", labels);
    // 12 skips the list's header and form type, which leads to its first sub-chunk. The expected
    // positions count from the start of the file: ltxt lies behind a labl of 8 + 14 bytes, so at
    // inList + 22, and note 28 bytes further, at inList + 50.
    const int64_t inList = wave.PositionOf("LIST") + 12;
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{{"ltxt", 20, inList + labels.BodyPositionOf("ltxt")},
                                                     {"note", 3, inList + labels.BodyPositionOf("note")}}));
}

TEST(ScanForeignChunks, ListsOtherListsWholeAndFindsWhatLiesBehindThem)
{
    const WaveBuilder info = WaveBuilder().Chunk("ISFT", BytesOf("Sound Forge")).Chunk("IENG", BytesOf("abc"));
    // Ids are compared with their case: the lower-case "list" is an ordinary foreign chunk. Its
    // body starts like an adtl list, but must not be entered.
    const WaveBuilder wave = WaveBuilder()
                                 .Fmt(WaveFormat::Pcm(2, 24, 44100))
                                 .List("INFO", info)
                                 .Chunk("list", BytesOf("adtllabl"))
                                 .Chunk("JUNK", Body(2))
                                 .DataFrames(2);
    // The size covers the form type and the sub-chunks with their headers and pad bytes: 4 + 20 +
    // 12 = 36.
    const uint32_t infoSize = static_cast<uint32_t>(4 + info.Body().size());
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "LIST", infoSize), Entry(wave, "list", 8),
                                                     Entry(wave, "JUNK", 2)}));
}

TEST(ScanForeignChunks, ListsTwoChunksOfOneIdEachWithItsOwnPlace)
{
    const WaveBuilder wave =
        WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).Chunk("JUNK", Body(28)).Chunk("JUNK", Body(92)).DataFrames(2);
    EXPECT_EQ(Scan(wave), (std::vector<ForeignEntry>{Entry(wave, "JUNK", 28, 0), Entry(wave, "JUNK", 92, 1)}));
}

TEST(ScanForeignChunks, FollowsOddChunksWithAndWithoutPadBytes)
{
    // AFAn has an odd size and a pad byte, axml an odd size and none, so chna starts at once
    // behind its fifth byte. Always skipping a pad byte would miss chna, and never skipping one
    // would miss axml. The listed sizes stay the stated ones, 753 and not 754.
    const WaveBuilder wave = WaveBuilder()
                                 .Fmt(WaveFormat::Pcm(1, 24, 48000))
                                 .Chunk("AFAn", Body(753))
                                 .Chunk("axml", Body(5))
                                 .NoPad()
                                 .Chunk("chna", Body(4))
                                 .DataFrames(2);
    EXPECT_EQ(Scan(wave),
              (std::vector<ForeignEntry>{Entry(wave, "AFAn", 753), Entry(wave, "axml", 5), Entry(wave, "chna", 4)}));
}

TEST(ScanForeignChunks, GivesTheSameListWhenScannedTwice)
{
    OpenedWave opened(BwfWithForeignChunks().Chunk("cue ", Body(4)));
    EXPECT_EQ(opened.file.ScanForeignChunks(), 2);
    const std::vector<ForeignEntry> first = ForeignEntriesOf(opened.file);
    // A second scan has to replace the list. If it appended, the count would be 4.
    EXPECT_EQ(opened.file.ScanForeignChunks(), 2);
    EXPECT_EQ(ForeignEntriesOf(opened.file), first);
}

TEST(ScanForeignChunks, ListsNothingWithoutAnOpenFile)
{
    CWaveFile file;
    EXPECT_EQ(file.ScanForeignChunks(), 0);
}

TEST(GetForeignChunk, RefusesIndexesOutsideTheListAndLeavesTheOutputs)
{
    OpenedWave opened(BwfWithForeignChunks());
    // Marker values: a refused call must leave them as they are, which the checks at the end of
    // the test confirm.
    char id[4] = {'k', 'e', 'e', 'p'};
    uint32_t size = 77;
    int64_t position = 77;
    EXPECT_EQ(opened.file.GetForeignChunk(0, id, &size), 0) << "before any scan";
    ASSERT_EQ(opened.file.ScanForeignChunks(), 1);
    // The scan lists one chunk, so 0 is the only valid index and 1 is the first one past the end.
    for (int index : {-1, 1, 1000}) {
        EXPECT_EQ(opened.file.GetForeignChunk(index, id, &size), 0) << index;
        EXPECT_EQ(opened.file.GetForeignChunkPosition(index, &position), 0) << index;
    }
    EXPECT_EQ(std::string(id, 4), "keep");
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(position, 77);
}

TEST(ForeignChunkList, SurvivesCloseAndEndsWithClear)
{
    OpenedWave opened(BwfWithForeignChunks());
    ASSERT_EQ(opened.file.ScanForeignChunks(), 1);
    // The entries belong to the object and not to the open file, so they can still be read after
    // Close. Only the explicit clear below empties the list here.
    opened.file.Close();
    EXPECT_EQ(ForeignEntriesOf(opened.file).size(), 1u);
    opened.file.ClearForeignChunks();
    EXPECT_TRUE(ForeignEntriesOf(opened.file).empty());
}

TEST(RemoveForeignChunk, UnlinksTheEntryAtAnyPlace)
{
    // There is no data chunk, so the filter drops nothing and the four entries have the indexes 0
    // to 3 in file order.
    const WaveBuilder wave =
        WaveBuilder().Chunk("AAAA", Body(2)).Chunk("BBBB", Body(2)).Chunk("CCCC", Body(2)).Chunk("DDDD", Body(2));
    struct Case {
        std::vector<int> removals;
        std::string left;
    };
    // Removals run one after the other, and each shifts the later indexes down. For {3, 0, 1},
    // DDDD goes first, then AAAA, which leaves BBBB and CCCC, and index 1 is now CCCC. The indexes
    // 4 and -1 lie outside the list and change nothing.
    const Case cases[] = {{{0}, "BBBBCCCCDDDD"},     {{1}, "AAAACCCCDDDD"},      {{3}, "AAAABBBBCCCC"},
                          {{4}, "AAAABBBBCCCCDDDD"}, {{-1}, "AAAABBBBCCCCDDDD"}, {{3, 0, 1}, "BBBB"},
                          {{0, 0, 0, 0}, ""}};
    for (const Case& c : cases) {
        // Each case opens and scans anew, since removals change the list held by the object.
        OpenedWave opened(wave);
        ASSERT_EQ(opened.file.ScanForeignChunks(), 4);
        for (int index : c.removals) {
            opened.file.RemoveForeignChunk(index);
        }
        std::string left;
        for (const ForeignEntry& entry : ForeignEntriesOf(opened.file)) {
            left += entry.id;
        }
        EXPECT_EQ(left, c.left) << "after removing " << testing::PrintToString(c.removals);
    }
}

}  // namespace
