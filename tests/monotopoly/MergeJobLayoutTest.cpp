// The merged file's chunks: order per layout, pad sizes, copied and generated metadata, foreign chunks.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/monotopoly/MergeJobFixture.h"

namespace mergetest {
namespace {

using mergetest::PrintTo;

// The bytes count up from first and wrap after 255, so Filled(25, 0x10) runs from 0x10 to 0x28. A
// copy that is shifted or cut short then differs from its source, which a constant fill could
// hide.
std::vector<uint8_t> Filled(std::size_t size, uint8_t first)
{
    std::vector<uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k) {
        bytes[k] = static_cast<uint8_t>(first + k);
    }
    return bytes;
}

// The body of the written chunk, as the walk found it.
std::vector<uint8_t> BodyOf(const std::vector<uint8_t>& file, const WrittenChunk& chunk)
{
    // The 8 bytes skipped are the ID and the size field. The size does not count the pad byte of
    // an odd chunk, so that byte is not part of the body.
    return BytesAt(file, chunk.position + 8, chunk.size);
}

// padSize is the size field of the pad chunk, without its header; firstSample is the file offset
// of the data chunk's body, not of its header.
struct LayoutCase {
    const char* name;
    int layout;
    std::vector<std::string> ids;
    uint32_t padSize;
    std::size_t firstSample;
};

class MergeLayouts : public MergeJobTest, public ::testing::WithParamInterface<LayoutCase> {};

// A lead with nothing but fmt and data: every metadata chunk is generated.
TEST_P(MergeLayouts, PlaceGeneratedChunksAndPadTheSamplesToTheirOffset)
{
    const LayoutCase& c = GetParam();
    WriteMonoChannel(1, kMono16, 100);
    const MergeRun run = Run(Channels({1}), c.layout);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;

    const std::vector<uint8_t> file = Output();
    const ChunkWalkResult walk = WalkWritten(file);
    EXPECT_EQ(IdsOf(walk), c.ids);
    EXPECT_TRUE(walk.endsAtFileEnd);
    // The RIFF size field at byte 4 counts everything after itself, which is the file length less
    // the 8 bytes of the RIFF ID and the field.
    EXPECT_EQ(LE32At(file, 4), file.size() - 8);
    EXPECT_EQ(ChunkNamed(walk, "pad ").size, c.padSize);
    EXPECT_EQ(ChunkNamed(walk, "data").position + 8, c.firstSample);
    const std::pair<const char*, uint32_t> generatedSizes[] = {
        {"bext", 858}, {"cue ", 2380}, {"plst", 1192}, {"LIST", 6340}, {"iXML", 1542}};
    // A chunk that is absent is passed over here, since layouts 2 and 3 have no iXML. That the
    // right chunks are present is settled by the comparison of IDs above.
    for (const auto& [id, size] : generatedSizes) {
        for (const WrittenChunk& chunk : walk.chunks) {
            if (chunk.id == id) {
                EXPECT_EQ(chunk.size, size) << id;
            }
        }
    }
}

// The pad size is what remains after the head and two 8-byte headers, the pad's own and that of
// data: 32768 - 12388 - 16 = 20364 for layout 1, and 4096 - 902 - 16 = 3178 for layout 3. Chunks
// behind the samples do not count towards the head.
INSTANTIATE_TEST_SUITE_P(
    AllGenerated, MergeLayouts,
    ::testing::Values(
        // Head 12 + 866 + 24 + 2388 + 1200 + 6348 + 1550 = 12388 bytes.
        LayoutCase{"VdBwf1", 1, {"bext", "fmt ", "cue ", "plst", "LIST", "iXML", "pad ", "data"}, 20364, 32768},
        // Head 12 + 866 + 24 = 902 bytes.
        LayoutCase{"VdBwf2", 2, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST"}, 31850, 32768},
        LayoutCase{"VdBwf3", 3, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST"}, 3178, 4096}),
    CaseName());

struct PadCase {
    const char* name;
    uint32_t bextSize;  // sets the head: 12 + (8 + bextSize) + 24
    bool hasPad;
    std::size_t firstSample;
};

class MergePad : public MergeJobTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(MergePad, IsWrittenOnlyWhereItsHeaderFitsBeforeTheSamples)
{
    const PadCase& c = GetParam();
    // The size of the lead's bext is used to move the end of the head byte by byte, as the merge
    // copies a bext of such a size unchanged. Layout 3 is chosen for its nearer sample offset of
    // 4096.
    WriteChannel(1, WaveBuilder().Chunk("bext", Filled(c.bextSize, 1)).Fmt(kMono16).Data(MonoSamples(kMono16, 50, 0)));
    const MergeRun run = Run(Channels({1}), 3);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;

    const ChunkWalkResult walk = WalkWritten(Output());
    const std::vector<std::string> ids = IdsOf(walk);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "pad "), c.hasPad ? 1 : 0);
    if (c.hasPad) {
        EXPECT_EQ(ChunkNamed(walk, "pad ").size, 0u);
    }
    EXPECT_EQ(ChunkNamed(walk, "data").position + 8, c.firstSample);
}

// With 4036 the head ends at 4080, and the 16 bytes left hold the pad and data headers, so the pad
// has size 0. With 4038 it ends at 4082; 14 bytes cannot hold both headers, so data follows at
// once and its samples start at 4090. With 5000 the head ends at 5044, already past 4096, and the
// samples start at 5052.
INSTANTIATE_TEST_SUITE_P(HeadEnds, MergePad,
                         ::testing::Values(PadCase{"SixteenBytesBeforeTheSamples", 4036, true, 4096},
                                           PadCase{"FourteenBytesBeforeTheSamples", 4038, false, 4090},
                                           PadCase{"BeyondTheSampleOffset", 5000, false, 5052}),
                         CaseName());

// The text must fit in 256 bytes. The rest of the field stays zero, so comparing all 256 bytes
// also checks that nothing follows the text.
std::vector<uint8_t> CodingHistory(const char* text)
{
    std::vector<uint8_t> bytes(256, 0);
    std::memcpy(bytes.data(), text, std::strlen(text));
    return bytes;
}

// An 858-byte bext of another tool: its own description, a mono coding history.
std::vector<uint8_t> RecorderBext()
{
    // A bext chunk has 602 bytes of fixed fields before its coding history; with the 256 bytes of
    // history this makes 858.
    std::vector<uint8_t> body = Filled(602, 0x20);
    const std::vector<uint8_t> history = CodingHistory("A=PCM,F=48000,W=24,M=mono,T=Recorder\r\n");
    body.insert(body.end(), history.begin(), history.end());
    return body;
}

struct BextCase {
    const char* name;
    std::vector<uint8_t> leadBext;  // empty: the lead has none
    std::vector<uint8_t> expectedBody;  // empty: the generated one, checked by its coding history
};

class MergeBext : public MergeJobTest, public ::testing::WithParamInterface<BextCase> {};

// Channels 1 and 3 of 24 bits at 48 kHz: the merged file has three channels.
TEST_P(MergeBext, DescribesTheMergedFileWhereItHoldsTheCodingHistory)
{
    const BextCase& c = GetParam();
    const WaveFormat format = WaveFormat::Pcm(1, 24, 48000);
    WaveBuilder lead;
    if (!c.leadBext.empty()) {
        lead.Chunk("bext", c.leadBext);
    }
    WriteChannel(1, lead.Fmt(format).Data(MonoSamples(format, 40, 0)));
    WriteMonoChannel(3, format, 40);
    const MergeRun run = Run(Channels({1, 3}), 2);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;

    const std::vector<uint8_t> file = Output();
    const ChunkWalkResult walk = WalkWritten(file);
    // For the 603-byte bext this depends on the pad byte: without it the walk would step one byte
    // too far and lose every later chunk.
    EXPECT_TRUE(walk.endsAtFileEnd);
    const WrittenChunk bext = ChunkNamed(walk, "bext");
    EXPECT_EQ(bext.position, 12u);
    // The generated body is checked only in part: its size, the start of its description and its
    // coding history at offset 602. A copied body is compared whole.
    if (c.expectedBody.empty()) {
        ASSERT_EQ(bext.size, 858u);
        EXPECT_EQ(testsupport::TextAt(file, bext.position + 8, 9), "fUBITS=\r\n");
        EXPECT_EQ(BytesAt(file, bext.position + 8 + 602, 256), CodingHistory("PCM\r\n3channel\r24bit\r48kHz\r"));
    } else {
        EXPECT_EQ(BodyOf(file, bext), c.expectedBody);
    }
}

// Only the history differs from the lead's. The new text has 26 characters and the old one 38, so
// the last 12 must be cleared for the bodies to match.
std::vector<uint8_t> RecorderBextForThreeChannels()
{
    std::vector<uint8_t> body = RecorderBext();
    const std::vector<uint8_t> history = CodingHistory("PCM\r\n3channel\r24bit\r48kHz\r");
    std::copy(history.begin(), history.end(), body.begin() + 602);
    return body;
}

INSTANTIATE_TEST_SUITE_P(LeadBext, MergeBext,
                         ::testing::Values(BextCase{"Generated", {}, {}},
                                           BextCase{"Copied858WithItsHistoryRewritten", RecorderBext(),
                                                    RecorderBextForThreeChannels()},
                                           // Another size is no layout we know: copied as it is, with its pad byte.
                                           BextCase{"CopiedOddSizeUnchanged", Filled(603, 7), Filled(603, 7)}),
                         CaseName());

struct CopyCase {
    const char* name;
    int layout;
    std::vector<std::string> ids;
};

class MergeCopies : public MergeJobTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    // Odd sizes on purpose: each copy must get its pad byte or the file stops being walkable.
    const std::vector<uint8_t> cue = Filled(25, 0x10);
    const std::vector<uint8_t> plst = Filled(12, 0x30);
    const std::vector<uint8_t> ixml = BytesOf("<BWFXML><NOTE>x</NOTE></BWFXML>");
    const WaveBuilder labels = WaveBuilder().Chunk("labl", Filled(9, 0x50)).Chunk("note", BytesOf("noted!"));
    // The two chunks share an ID but not their content, so the test can tell whether both were
    // carried and in which order.
    const std::vector<uint8_t> first = BytesOf("first");
    const std::vector<uint8_t> second = BytesOf("second!!");
    const WaveBuilder info = WaveBuilder().Chunk("ISFT", BytesOf("tool"));
};

// A lead that holds every kind: each is copied byte for byte, in the layout's order; its
// PAD and elmo fillers and the sub-chunks of its label list do not become chunks of their own.
TEST_P(MergeCopies, CarryTheLeadsChunksWithTheirOwnBytes)
{
    const CopyCase& c = GetParam();
    WaveBuilder lead;
    // The lead mixes the kinds on purpose: one XYZW stands before plst and the other after the
    // label list, so the layout's order cannot come from copying in sequence. All stand ahead of
    // the samples, because chunks of other kinds behind them are left out by default. There is no
    // bext, so the one in the expected IDs is generated.
    lead.Fmt(kMono16)
        .Chunk("cue ", cue)
        .Chunk("XYZW", first)
        .Chunk("PAD ", std::vector<uint8_t>(10))
        .Chunk("plst", plst)
        .List("adtl", labels)
        .Chunk("XYZW", second)
        .List("INFO", info)
        .Chunk("elmo", std::vector<uint8_t>(4))
        .Chunk("iXML", ixml)
        .Data(MonoSamples(kMono16, 100, 0));
    WriteChannel(1, lead);
    WriteMonoChannel(2, kMono16, 100);
    const MergeRun run = Run(Channels({1, 2}), c.layout);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;

    const std::vector<uint8_t> file = Output();
    const ChunkWalkResult walk = WalkWritten(file);
    EXPECT_EQ(IdsOf(walk), c.ids);
    EXPECT_TRUE(walk.endsAtFileEnd);
    EXPECT_EQ(ChunkNamed(walk, "data").position + 8, static_cast<std::size_t>(c.layout == 3 ? 4096 : 32768));

    // ChunkNamed returns just the first match, so IDs that occur twice are gathered here in file
    // order.
    std::vector<std::vector<uint8_t>> foreign;
    std::vector<std::vector<uint8_t>> lists;
    for (const WrittenChunk& chunk : walk.chunks) {
        if (chunk.id == "XYZW") {
            foreign.push_back(BodyOf(file, chunk));
        } else if (chunk.id == "LIST") {
            lists.push_back(BodyOf(file, chunk));
        }
    }
    EXPECT_EQ(BodyOf(file, ChunkNamed(walk, "cue ")), cue);
    EXPECT_EQ(BodyOf(file, ChunkNamed(walk, "plst")), plst);
    EXPECT_EQ(foreign, (std::vector<std::vector<uint8_t>>{first, second}));
    // The body of a LIST starts with its four-character type, followed by the sub-chunks. The
    // expected bodies are put together the same way, so the sub-chunks and their padding must
    // match too.
    std::vector<uint8_t> adtl = BytesOf("adtl");
    const std::vector<uint8_t> labelBytes = labels.Body();
    adtl.insert(adtl.end(), labelBytes.begin(), labelBytes.end());
    std::vector<uint8_t> infoList = BytesOf("INFO");
    const std::vector<uint8_t> infoBytes = info.Body();
    infoList.insert(infoList.end(), infoBytes.begin(), infoBytes.end());
    EXPECT_EQ(lists, (std::vector<std::vector<uint8_t>>{adtl, infoList}));
    if (c.layout == 1) {
        EXPECT_EQ(BodyOf(file, ChunkNamed(walk, "iXML")), ixml);
    }
}

// The first LIST is the label list, which has a fixed place after plst. The INFO list is treated
// like the XYZW chunks: it comes after the known kinds, in the order the lead had them.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MergeCopies,
    ::testing::Values(
        CopyCase{"VdBwf1", 1, {"bext", "fmt ", "cue ", "plst", "LIST", "iXML", "XYZW", "XYZW", "LIST", "pad ", "data"}},
        // Layouts 2 and 3 carry no iXML.
        CopyCase{"VdBwf2", 2, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST", "XYZW", "XYZW", "LIST"}},
        CopyCase{"VdBwf3", 3, {"bext", "fmt ", "pad ", "data", "cue ", "plst", "LIST", "XYZW", "XYZW", "LIST"}}),
    CaseName());

}  // namespace
}  // namespace mergetest
