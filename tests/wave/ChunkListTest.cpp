// The chunk list: what the walk meets at the top level, where it ends, and a bound on the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WaveBuilder.h"
#include "tests/wave/OpenedWave.h"
#include "wave/ChunkList.h"

namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const WaveFormat kStereo16 = WaveFormat::Pcm(2, 16, 48000);

std::vector<std::string> IdsOf(const ChunkListing& listing)
{
    std::vector<std::string> ids;
    for (const ChunkListEntry& entry : listing.chunks) {
        ids.emplace_back(entry.id, 4);
    }
    return ids;
}

TEST(ListChunks, EndsWhereTheJobsWalkEnds)
{
    struct Case {
        const char* name;
        WaveBuilder wave;
        std::vector<std::string> ids;
        ChunkListEnd end;
        const char* endAt;  // the chunk whose end is where the walk stopped; "" for the end of the file
    };
    const Case cases[] = {
        {"WellFormed",
         WaveBuilder().Fmt(kStereo16).DataFrames(10).Chunk("umid", std::vector<uint8_t>(24)),
         {"fmt ", "data", "umid"},
         ChunkListEnd::Whole,
         ""},
        // Zeros behind the last chunk are no chunks of 0 bytes each: the walk ends on them.
        {"ZerosBehind",
         WaveBuilder().Fmt(kStereo16).DataFrames(10).Raw(std::vector<uint8_t>(1 << 20)),
         {"fmt ", "data"},
         ChunkListEnd::NoChunkId,
         "data"},
        {"FewZerosBehind",
         WaveBuilder().Fmt(kStereo16).DataFrames(10).Raw({0, 0, 0}),
         {"fmt ", "data"},
         ChunkListEnd::Whole,
         ""},
        {"CutHeaderBehind",
         WaveBuilder().Fmt(kStereo16).DataFrames(10).Raw({'J', 'U', 'N', 'K', 1}),
         {"fmt ", "data"},
         ChunkListEnd::CutHeader,
         "data"},
        // The sub-chunks of a LIST are the LIST's; a space pad byte does not hide the data chunk.
        {"ListAndSpacePad",
         WaveBuilder()
             .Fmt(kStereo16)
             .List("adtl", WaveBuilder().Chunk("labl", {1, 0, 0, 0, 'a', 0}))
             .List("INFO", WaveBuilder().Chunk("ISFT", BytesOf("tool")))
             .Chunk("odd ", {1, 2, 3})
             .PadByte(' ')
             .DataFrames(10),
         {"fmt ", "LIST", "LIST", "odd ", "data"},
         ChunkListEnd::Whole,
         ""},
        {"DataSizeZeroRunsToTheEnd",
         WaveBuilder().Fmt(kStereo16).DataFrames(10).StatedSize(0),
         {"fmt ", "data"},
         ChunkListEnd::Whole,
         ""},
        {"NotWave", WaveBuilder().NoRiffHeader().Fmt(kStereo16).DataFrames(10), {}, ChunkListEnd::NotWave, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedWave opened(c.wave);
        ChunkListing listing;
        EXPECT_EQ(ListChunks(opened.file, &listing), c.end == ChunkListEnd::Whole ? 1 : 0);
        EXPECT_EQ(IdsOf(listing), c.ids);
        EXPECT_EQ(listing.end, c.end);
        if (std::string(c.endAt).empty()) {
            continue;
        }
        const ChunkListEntry* last = FindListedChunk(listing, c.endAt);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(listing.endPosition, last->position + 8 + static_cast<int64_t>(last->size));
    }
}

TEST(ListChunks, GivesTheSizesTheWalkStepsOver)
{
    OpenedWave opened(WaveBuilder().Ds64().Fmt(kStereo16).DataFrames(100));
    ChunkListing listing;
    ASSERT_EQ(ListChunks(opened.file, &listing), 1);
    const ChunkListEntry* data = FindListedChunk(listing, "data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->size, 400u) << "the ds64 size, not 0xFFFFFFFF";

    OpenedWave zero(WaveBuilder().Fmt(kStereo16).DataFrames(100).StatedSize(0));
    ASSERT_EQ(ListChunks(zero.file, &listing), 1);
    EXPECT_EQ(FindListedChunk(listing, "data")->size, 400u) << "the samples that run to the end";
}

// Thousands of chunks: a bounded list that still holds the chunks the info reads, and a count.
TEST(ListChunks, ListsABoundedNumberAndCountsTheRest)
{
    WaveBuilder wave;
    for (int k = 0; k < 3000; ++k) {
        wave.Chunk("JUNK", {});
    }
    wave.Chunk("bext", std::vector<uint8_t>(602)).Fmt(kStereo16).DataFrames(10);
    OpenedWave opened(wave);
    ChunkListing listing;
    ASSERT_EQ(ListChunks(opened.file, &listing), 1);
    EXPECT_EQ(listing.chunks.size(), kMaxListedChunks + 3);
    EXPECT_EQ(listing.unlisted, 3000u - kMaxListedChunks);
    for (const char* id : {"bext", "fmt ", "data"}) {
        ASSERT_NE(FindListedChunk(listing, id), nullptr) << id;
        EXPECT_EQ(FindListedChunk(listing, id)->position, wave.PositionOf(id)) << id;
    }
}

}  // namespace
