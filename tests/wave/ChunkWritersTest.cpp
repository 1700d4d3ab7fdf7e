// The generated chunks byte for byte, with a fixed clock, and a file made of all of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XmlCheck.h"
#include "wave/WaveFile.h"

using testsupport::LE32At;
using testsupport::TextAt;

namespace {

// Each chunk writer runs against a new temporary file, and the bytes it leaves are compared with
// texts and little-endian numbers spelled out here. The fixture swaps the platform clock for one
// that returns a settable time and counts its calls, so the dated chunk comes out the same on
// every run. A test hands a lambda to the fixture, which runs it, reads the file back from
// position 0 and returns the bytes for checks at fixed offsets. The XML checker gets a test of its
// own, because the iXML test relies on its verdict. The last test writes the chunks one behind the
// other, closes the file and finds them again with a second object.
platform::LocalTime g_now{2007, 5, 1, 7, 3, 9};
int g_clockReads = 0;

platform::LocalTime FixedClock()
{
    ++g_clockReads;
    return g_now;
}

// The chunk bytes one writer call produces in a new file, written from position 0.
class ChunkWriters : public testing::Test {
protected:
    // The time and the counter are globals that outlive each test, and the date test changes the
    // time, so both are set again here. Without that, results would depend on the order in which
    // the tests run.
    void SetUp() override
    {
        platform::SetClockFunction(FixedClock);
        g_now = {2007, 5, 1, 7, 3, 9};
        g_clockReads = 0;
    }
    // Takes the fixed clock out again, so that tests after this fixture do not get its frozen
    // time.
    void TearDown() override { platform::SetClockFunction(nullptr); }

    // Runs one writer on a new file and returns all that it wrote. The checks are EXPECT and not
    // ASSERT because gtest's fatal assertions work only in functions that return void. For a call
    // that is meant to be refused, pass expectedResult 0: the file then stays empty, end is 0 and
    // an empty vector comes back.
    template <typename Writer>
    std::vector<uint8_t> Written(Writer write, int expectedResult = 1)
    {
        // The counter gives each call its own file name, since several tests call this in a loop
        // within one folder.
        const std::string path = m_folder.File("chunk" + std::to_string(m_files++) + ".wav");
        CWaveFile file;
        EXPECT_EQ(file.CreateNew(path.c_str()), 1);
        EXPECT_EQ(write(file), expectedResult);
        const int64_t end = file.Tell();
        EXPECT_EQ(end, file.GetSize64()) << "a writer leaves the file right after what it wrote";
        // Read back before Close, which patches bytes 4..7 (here the chunk's own size field).
        std::vector<uint8_t> bytes(static_cast<std::size_t>(end));
        // Writing left the position at the end, so the read needs this step back to the start.
        file.Seek(0, 0);
        EXPECT_EQ(file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
        return bytes;
    }

    testsupport::TempFolder m_folder;
    int m_files = 0;
};

// Fills the unused rest of fixed-width fields. Adding it to a text makes the comparison cover the
// padding too, so stray bytes behind a text fail the test.
std::string Zeros(std::size_t count)
{
    return std::string(count, '\0');
}

TEST_F(ChunkWriters, HeaderForEachKindAndNothingForOtherValues)
{
    struct Case {
        int kind;
        uint32_t size;
        std::string bytes;
        int result;
    };
    // Texts with zero bytes are built with an explicit length, since a bare literal would end at
    // the first zero. The sizes show the byte order: 1542 is 0x0606, and 0x01020304 comes out as
    // 04 03 02 01. Two kinds differ from the id-and-size pattern: RIFF adds the form type WAVE, 12
    // bytes in all, and adtl is four bytes without a size, so the 1234 passed in appears nowhere.
    // The last three values are no kinds, and must return 0 and write nothing.
    const Case cases[] = {
        {CK_RIFF, 0, std::string("RIFF\0\0\0\0WAVE", 12), 1},
        {CK_ADTL, 1234, "adtl", 1},
        {CK_FMT, 16, std::string("fmt \x10\0\0\0", 8), 1},
        {CK_PAD, 0x01020304, "pad \x04\x03\x02\x01", 1},
        {CK_DATA, 0, std::string("data\0\0\0\0", 8), 1},
        {CK_IXML, 1542, std::string("iXML\x06\x06\0\0", 8), 1},
        {3, 16, "", 0},
        {4096, 16, "", 0},
        {0, 16, "", 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes =
            Written([&](CWaveFile& file) { return file.WriteChunkHeader(c.kind, c.size); }, c.result);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << "kind " << c.kind;
    }
}

TEST_F(ChunkWriters, BextHasTheFixedTextsAndReadsTheClockOnce)
{
    const std::vector<uint8_t> bext = Written([](CWaveFile& file) { return file.WriteBext(2, 24, 48000); });
    // 866 is the 8 byte header, 602 bytes of fixed fields and 256 bytes of coding history. It is
    // an ASSERT because the offsets below are meaningful only at this length.
    ASSERT_EQ(bext.size(), 866u);
    EXPECT_EQ(TextAt(bext, 0, 4), "bext");
    EXPECT_EQ(LE32At(bext, 4), 858u);
    // The text names eight tracks although this call passes two channels: it does not depend on
    // the arguments.
    const std::string description =
        "fUBITS=\r\nfSCENE=\r\nfTAKE=\r\nfTAPE=\r\nfEVENT=00001\r\nfSPEED=\r\nfTRK1=track1\r\nfTRK2=track2\r\n"
        "fTRK3=track3\r\nfTRK4=track4\r\nfTRK5=track5\r\nfTRK6=track6\r\nfTRK7=track7\r\nfTRK8=track8\r\nfNOTE= \r\n";
    ASSERT_EQ(description.size(), 178u);
    // Offsets are written as 8 for the chunk header plus the place in the body. The description
    // takes 256 bytes, the next two texts 32 each, then come the date at 320 and the time at 330.
    // The zeros from 338 run for 264 bytes to 602, so the coding history starts at 8 + 602 = 610.
    EXPECT_EQ(TextAt(bext, 8, 256), description + Zeros(256 - 178));
    EXPECT_EQ(TextAt(bext, 8 + 256, 32), "VARDEN CO. Trackmason" + Zeros(11));
    EXPECT_EQ(TextAt(bext, 8 + 288, 32), "Ver2.00" + Zeros(25));
    EXPECT_EQ(TextAt(bext, 8 + 338, 264), Zeros(264)) << "time reference, version, UMID, reserved";
    EXPECT_EQ(TextAt(bext, 610, 256), "PCM\r\nstereo\r24bit\r48kHz\r" + Zeros(256 - 24));
    // Date and time must come from one reading. With two readings around midnight, the chunk could
    // pair the old date with 00:00:00 of the new day.
    EXPECT_EQ(g_clockReads, 1);
}

TEST_F(ChunkWriters, BextDateAndTimeAreZeroPadded)
{
    struct Case {
        platform::LocalTime now;
        std::string date;
        std::string time;
    };
    // The first case has one digit in month, day, hour, minute and second, the second has two
    // digits throughout, and the third is midnight, where each time part must still print as 00.
    const Case cases[] = {
        {{2007, 5, 1, 7, 3, 9}, "2007-05-01", "07:03:09"},
        {{2007, 12, 31, 23, 59, 59}, "2007-12-31", "23:59:59"},
        {{2024, 1, 10, 0, 0, 0}, "2024-01-10", "00:00:00"},
    };
    for (const Case& c : cases) {
        // Must be set before the writer runs, since WriteBext fetches the time during the call.
        g_now = c.now;
        const std::vector<uint8_t> bext = Written([](CWaveFile& file) { return file.WriteBext(1, 16, 44100); });
        EXPECT_EQ(TextAt(bext, 8 + 320, 10), c.date);
        EXPECT_EQ(TextAt(bext, 8 + 330, 8), c.time);
        EXPECT_EQ(bext[8 + 338], 0) << "the time field ends where the time reference begins";
    }
}

TEST_F(ChunkWriters, BextCodingHistoryFollowsChannelsBitsAndRate)
{
    struct Case {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
        std::string text;
    };
    // One channel gives "mono", two give "stereo", and other counts give the number followed by
    // "channel". Of the rates here, 44100 and 88200 keep a decimal, while the others are cut to
    // whole kHz: 22050 gives 22kHz and 176400 gives 176kHz.
    const Case cases[] = {
        {1, 24, 48000, "PCM\r\nmono\r24bit\r48kHz\r"},       {2, 16, 44100, "PCM\r\nstereo\r16bit\r44.1kHz\r"},
        {3, 24, 88200, "PCM\r\n3channel\r24bit\r88.2kHz\r"}, {8, 16, 44100, "PCM\r\n8channel\r16bit\r44.1kHz\r"},
        {6, 32, 96000, "PCM\r\n6channel\r32bit\r96kHz\r"},   {2, 8, 22050, "PCM\r\nstereo\r8bit\r22kHz\r"},
        {1, 24, 176400, "PCM\r\nmono\r24bit\r176kHz\r"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bext = Written(
            [&](CWaveFile& file) { return file.WriteBext(c.channels, c.bits, c.rate); });
        EXPECT_EQ(TextAt(bext, 610, 256), c.text + Zeros(256 - c.text.size()))
            << c.channels << " ch " << c.bits << " bit " << c.rate << " Hz";
    }
}

TEST_F(ChunkWriters, CueHas99PointsWithTheirIds)
{
    const std::vector<uint8_t> cue = Written([](CWaveFile& file) { return file.WriteCue(); });
    // 8 bytes of header, 4 of point count and 99 points of 24 bytes: 12 + 2376 = 2388. The size
    // field leaves out the header, hence 2380.
    ASSERT_EQ(cue.size(), 2388u);
    EXPECT_EQ(TextAt(cue, 0, 4), "cue ");
    EXPECT_EQ(LE32At(cue, 4), 2380u);
    EXPECT_EQ(LE32At(cue, 8), 99u);
    // Point 0 has id 0. From point 1 on, the low byte is the point number plus one under a top
    // byte of 0xFF, so point 97 has 0x62, which is 98. The samples take both ends of the range.
    const struct {
        int point;
        uint32_t id;
    } ids[] = {{0, 0}, {1, 0xFF000002u}, {2, 0xFF000003u}, {97, 0xFF000062u}, {98, 0xFF000063u}};
    for (const auto& expected : ids) {
        EXPECT_EQ(LE32At(cue, 12 + 24 * expected.point), expected.id) << "point " << expected.point;
    }
    for (int point = 0; point < 99; ++point) {
        // Points start behind the header and the count. The last one, 98, starts at 12 + 24 * 98 =
        // 2364 and ends at 2388, the end of the chunk.
        const std::size_t at = 12 + 24 * static_cast<std::size_t>(point);
        EXPECT_EQ(TextAt(cue, at + 4, 20), Zeros(4) + "data" + Zeros(12)) << "point " << point;
    }
}

TEST_F(ChunkWriters, PlstClaimsNoSegmentsInRoomFor99)
{
    const std::vector<uint8_t> plst = Written([](CWaveFile& file) { return file.WritePlst(); });
    // The size field of 1192 is 4 bytes of segment count plus 99 segments of 12 bytes. The count
    // itself is among the zeros checked below, so the space is there but no segment is claimed.
    ASSERT_EQ(plst.size(), 1200u);
    EXPECT_EQ(TextAt(plst, 0, 4), "plst");
    EXPECT_EQ(LE32At(plst, 4), 1192u);
    EXPECT_EQ(TextAt(plst, 8, 1192), Zeros(1192));
}

TEST_F(ChunkWriters, ListHas99LabelsWithPlainIndexes)
{
    const std::vector<uint8_t> list = Written([](CWaveFile& file) { return file.WriteList(); });
    // 12 bytes up to and including the form type, then 99 labels of 64 bytes: 12 + 6336 = 6348.
    ASSERT_EQ(list.size(), 6348u);
    EXPECT_EQ(TextAt(list, 0, 4), "LIST");
    EXPECT_EQ(LE32At(list, 4), 6340u);
    EXPECT_EQ(TextAt(list, 8, 4), "adtl");
    for (uint32_t label = 0; label < 99; ++label) {
        // A label is an 8 byte header and a body of 56: a 4 byte id and a text field of 52. The
        // ids run from 0 to 98 without the 0xFF top byte of the cue points.
        const std::size_t at = 12 + 64 * static_cast<std::size_t>(label);
        EXPECT_EQ(TextAt(list, at, 4), "labl");
        EXPECT_EQ(LE32At(list, at + 4), 56u);
        EXPECT_EQ(LE32At(list, at + 8), label);
    }
    // Label 0 has a text of its own. The others carry their number in two digits, so label 7 reads
    // "Cue 07", and zeros fill each field up to 52 bytes.
    EXPECT_EQ(TextAt(list, 12 + 12, 52), "Chase Offset byte16-24" + Zeros(30));
    EXPECT_EQ(TextAt(list, 12 + 64 * 1 + 12, 52), "Cue 01" + Zeros(46));
    EXPECT_EQ(TextAt(list, 12 + 64 * 7 + 12, 52), "Cue 07" + Zeros(46));
    EXPECT_EQ(TextAt(list, 12 + 64 * 98 + 12, 52), "Cue 98" + Zeros(46));
}

TEST_F(ChunkWriters, IxmlIsTheFixedTextWithEightTracks)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<BWFXML>\r\n<PROJECT></PROJECT>\r\n<SCENE></SCENE>\r\n"
        "<TAKE></TAKE>\r\n<TAPE></TAPE>\r\n<FILE_UID>00001</FILE_UID>\r\n<UBITS></UBITS>\r\n<SPEED>\r\n"
        "<NOTE></NOTE>\r\n<MASTER_SPEED></MASTER_SPEED>\r\n<CURRENT_SPEED></CURRENT_SPEED>\r\n"
        "<TIMECODE_RATE></TIMECODE_RATE>\r\n<TIMECODE_FLAG></TIMECODE_FLAG>\r\n</SPEED>\r\n<TRACK_LIST>\r\n"
        "<TRACK_COUNT>8</TRACK_COUNT>\r\n";
    for (int n = 1; n <= 8; ++n) {
        const std::string k = std::to_string(n);
        text += "<TRACK>\r\n<CHANNEL_INDEX>" + k + "</CHANNEL_INDEX>\r\n<INTERLEAVE_INDEX>" + k +
                "</INTERLEAVE_INDEX>\r\n<NAME>track" + k + "</NAME>\r\n<FUNCTION>track" + k +
                "</FUNCTION>\r\n</TRACK>\r\n";
    }
    text += "</TRACK_LIST>\r\n</BWFXML>\r\n";
    // Checks the expected text itself, so that a slip in the literal above shows up here and not
    // as a difference in the writer's output.
    ASSERT_EQ(text.size(), 1542u);

    const std::vector<uint8_t> ixml = Written([](CWaveFile& file) { return file.WriteIxml(); });
    ASSERT_EQ(ixml.size(), 1550u);
    EXPECT_EQ(TextAt(ixml, 0, 4), "iXML");
    EXPECT_EQ(LE32At(ixml, 4), 1542u);
    EXPECT_EQ(TextAt(ixml, 8, 1542), text);
}

// The whole generated text is one XML document; the declaration keeps its 39 bytes.
TEST_F(ChunkWriters, IxmlParsesAsXml)
{
    const std::vector<uint8_t> ixml = Written([](CWaveFile& file) { return file.WriteIxml(); });
    ASSERT_EQ(ixml.size(), 1550u);
    const std::string text = TextAt(ixml, 8, 1542);
    // 41 is the declaration's 39 bytes and the CR LF behind it.
    EXPECT_EQ(text.substr(0, 41), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
    std::string error;
    EXPECT_TRUE(testsupport::IsWellFormedXml(text, &error)) << error;
}

// The checker itself: what a parser refuses, it refuses, the declaration we used to write among them.
TEST(XmlCheck, RefusesWhatAParserRefuses)
{
    struct Case {
        const char* text;
        bool wellFormed;
    };
    // The two accepted texts matter as much as the refused ones: a checker that refused everything
    // would fail on them. The others each break one rule, such as a declaration without a version,
    // crossed tags, a second root element, an unquoted attribute value, or an entity that XML does
    // not predefine.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<A><B>x</B><C/></A>\r\n", true},
        {"<A k='v' l=\"w\">&amp;&#65;</A>", true},
        {"<?xml version=\"1.0\" encording=\"UTF-8\"?>\r\n<A></A>", false},
        {"<?xml encoding=\"UTF-8\"?><A/>", false},
        {"<A><B></A></B>", false},
        {"<A></A><B></B>", false},
        {"<A k=v></A>", false},
        {"<A>&nbsp;</A>", false},
        {"<A>", false},
        {"text<A/>", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(testsupport::IsWellFormedXml(c.text, &error), c.wellFormed) << c.text << " " << error;
    }
}

// A poly file's worth of generated chunks, walked back: every writer leaves a chunk that
// the walk finds where it was written, with its size.
TEST_F(ChunkWriters, WriteAFileThatWalksBack)
{
    const std::string path = m_folder.File("poly.wav");
    CWaveFile out;
    ASSERT_EQ(out.CreateNew(path.c_str()), 1);
    ASSERT_EQ(out.WriteChunkHeader(CK_RIFF, 0), 1);
    ASSERT_EQ(out.WriteBext(8, 24, 48000), 1);
    ASSERT_EQ(out.WriteChunkHeader(CK_FMT, 16), 1);
    ASSERT_EQ(out.WriteZeros(16), 16u);
    ASSERT_EQ(out.WriteCue(), 1);
    ASSERT_EQ(out.WritePlst(), 1);
    ASSERT_EQ(out.WriteList(), 1);
    ASSERT_EQ(out.WriteIxml(), 1);
    const int64_t ixmlPosition = out.Tell() - 1550;
    ASSERT_EQ(out.SeekChunk(CK_IXML, 0), 1) << "the iXML writer records its chunk";
    EXPECT_EQ(out.Tell(), ixmlPosition);
    // SeekChunk moved the position back to the start of the iXML chunk. Without a return to the
    // end, the next header would overwrite it.
    ASSERT_EQ(out.Seek(0, 2), ixmlPosition + 1550);
    ASSERT_EQ(out.WriteChunkHeader(CK_PAD, 10), 1);
    ASSERT_EQ(out.WriteZeros(10), 10u);
    ASSERT_EQ(out.WriteChunkHeader(CK_DATA, 0), 1);
    ASSERT_EQ(out.WriteZeros(48), 48u);
    // The data header went out with size 0 because the samples came after it. This puts in the
    // real count, which the walk below expects.
    ASSERT_EQ(out.SetChunkSize(CK_DATA, 48), 1);
    ASSERT_EQ(out.Close(), 1);

    // A second object knows nothing of what the first one recorded, so the results below come from
    // the bytes on disk.
    CWaveFile in;
    ASSERT_EQ(in.OpenRead(path.c_str()), 1);
    EXPECT_EQ(in.IsRiffWave(), 1);
    EXPECT_EQ(in.GetChunkMask(),
              CK_RIFF | CK_FMT | CK_PAD | CK_DATA | CK_BEXT | CK_CUE | CK_PLST | CK_LIST | CK_ADTL | CK_LABL | CK_IXML);
    // Each position is the one before plus that chunk's whole length: 12 + 866 = 878, + 24 = 902,
    // + 2388 = 3290, + 1200 = 4490, + 6348 = 10838 for iXML. The label row is the first of the 99,
    // 12 bytes into the list at 4490.
    const struct {
        int kind;
        uint32_t size;
        int64_t position;
    } chunks[] = {{CK_BEXT, 858, 12},
                  {CK_FMT, 16, 878},
                  {CK_CUE, 2380, 902},
                  {CK_PLST, 1192, 3290},
                  {CK_LIST, 6340, 4490},
                  {CK_LABL, 56, 4502},
                  {CK_IXML, 1542, ixmlPosition},
                  {CK_PAD, 10, ixmlPosition + 1550},
                  {CK_DATA, 48, ixmlPosition + 1568}};
    for (const auto& chunk : chunks) {
        EXPECT_EQ(in.GetChunkSize(chunk.kind), chunk.size) << "kind " << chunk.kind;
        ASSERT_EQ(in.SeekChunk(chunk.kind, 0), 1);
        EXPECT_EQ(in.Tell(), chunk.position) << "kind " << chunk.kind;
    }
    EXPECT_EQ(in.ScanForeignChunks(), 0);
    EXPECT_EQ(in.GetSize64(), ixmlPosition + 1568 + 8 + 48);
}

}  // namespace
