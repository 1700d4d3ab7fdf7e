// The iXML of each mono file holds only its channel's track; everything else of the source's iXML stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IxmlProbe.h"
#include "tests/support/RealRecordings.h"
#include "tests/support/SndfileReader.h"
#include "tests/support/XmlCheck.h"

namespace {

using splittest::ChunksOf;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::BytesOf;
using testsupport::IxmlChunksOf;
using testsupport::PrintTo;
using testsupport::ProbedTrackList;
using testsupport::ProbeTrackList;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// The values go into the XML unescaped and are compared with the probed text, so they must be
// valid XML already: an ampersand is written "&amp;", as in "LAV 2 &amp; co".
struct SourceTrack {
    std::string channelIndex;
    std::string interleaveIndex;  // "" leaves the element out
    std::string name;
    std::string function;
    std::string extra;  // more lines inside the TRACK, as they stand
};

// A recorder's iXML with comments, an unknown element, attributes and mixed CRLF and LF lines.
std::string FourTrackIxml(const std::vector<SourceTrack>& tracks)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<BWFXML>\r\n";
    text += "\t<IXML_VERSION>1.61</IXML_VERSION>\r\n\t<SCENE>12A</SCENE>\n\t<TAKE>3</TAKE>\r\n";
    text += "\t<!-- written by the test recorder -->\n\t<VENDOR_THING mode=\"a\">kept as it is</VENDOR_THING>\r\n";
    text += "\t<SPEED>\r\n\t\t<NOTE></NOTE>\r\n\t\t<TIMECODE_RATE>25/1</TIMECODE_RATE>\r\n\t</SPEED>\r\n";
    // The count follows the list passed in, so a two-track list says 2 even when the wave around
    // it has four channels.
    text += "\t<TRACK_LIST>\r\n\t\t<TRACK_COUNT>" + std::to_string(tracks.size()) + "</TRACK_COUNT>\r\n";
    for (const SourceTrack& track : tracks) {
        // This line ends in LF alone while the line before it ends in CRLF. That difference shows
        // which line end an inserted INTERLEAVE_INDEX copies; see ExpectedTrackText.
        text += "\t\t<TRACK>\r\n\t\t\t<CHANNEL_INDEX>" + track.channelIndex + "</CHANNEL_INDEX>\n";
        if (!track.interleaveIndex.empty()) {
            text += "\t\t\t<INTERLEAVE_INDEX>" + track.interleaveIndex + "</INTERLEAVE_INDEX>\r\n";
        }
        text += "\t\t\t<NAME>" + track.name + "</NAME>\r\n\t\t\t<FUNCTION>" + track.function + "</FUNCTION>\r\n";
        // extra has to bring its own indentation and line end, since nothing is added around it.
        text += track.extra + "\t\t</TRACK>\r\n";
    }
    text += "\t</TRACK_LIST>\r\n\t<NOTE>after the list</NOTE>\n</BWFXML>\r\n";
    return text;
}

// CHANNEL_INDEX runs from 3 to 6 while INTERLEAVE_INDEX runs from 1 to 4, so the two disagree on
// purpose-relevant rows: channel 3 is "LAV 2 &amp; co" by interleave, but a lookup by
// CHANNEL_INDEX would find "BOOM".
const std::vector<SourceTrack> kInterleaved = {
    {"3", "1", "BOOM", "BOOM", "\t\t\t<!-- the good one -->\r\n"},
    {"4", "2", "LAV 1", "LAV", "\t\t\t<COLOUR>red</COLOUR>\n"},
    {"5", "3", "LAV 2 &amp; co", "LAV", ""},
    {"6", "4", "MIX L", "MIXL", ""},
};
// Without INTERLEAVE_INDEX the channel is found by CHANNEL_INDEX.
const std::vector<SourceTrack> kChannelIndexOnly = {
    {"1", "", "BOOM", "BOOM", ""},
    {"2", "", "LAV 1", "LAV", "\t\t\t<COLOUR>red</COLOUR>\n"},
    {"3", "", "LAV 2", "LAV", ""},
    {"4", "", "MIX L", "MIXL", ""},
};

// The iXML stands either ahead of fmt, where editing it could move the samples, or behind the data
// chunk, where it is reached only after them.
WaveBuilder FourChannelSource(const std::string& ixml, bool ixmlAfterSamples = false)
{
    WaveBuilder wave;
    wave.Chunk("bext", std::vector<uint8_t>(858, 0));
    if (!ixmlAfterSamples) {
        wave.Chunk("iXML", BytesOf(ixml));
    }
    wave.Fmt(WaveFormat::Pcm(4, 24, 48000)).DataFrames(1000);
    if (ixmlAfterSamples) {
        wave.Chunk("iXML", BytesOf(ixml));
    }
    return wave;
}

// The source track as the mono file of its channel should carry it: INTERLEAVE_INDEX 1.
std::string ExpectedTrackText(const SourceTrack& track, const std::string& sourceTrackText)
{
    // Without an INTERLEAVE_INDEX the job is expected to add one right after CHANNEL_INDEX. For
    // channel 2 the text becomes "<CHANNEL_INDEX>2</CHANNEL_INDEX>", CRLF, three tabs,
    // "<INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>", and then the LF that already ended the line.
    if (track.interleaveIndex.empty()) {
        const std::string channel = "<CHANNEL_INDEX>" + track.channelIndex + "</CHANNEL_INDEX>";
        std::string expected = sourceTrackText;
        // On a line of its own, with the line end and indentation that stand before CHANNEL_INDEX.
        expected.insert(expected.find(channel) + channel.size(), "\r\n\t\t\t<INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>");
        return expected;
    }
    std::string expected = sourceTrackText;
    // The "<" after the number makes the whole value match, not just its first digit. For channel
    // 3, "<INTERLEAVE_INDEX>3<" becomes "<INTERLEAVE_INDEX>1<" and the rest of the track is left
    // byte for byte.
    const std::string from = "<INTERLEAVE_INDEX>" + track.interleaveIndex + "<";
    expected.replace(expected.find(from), from.size(), "<INTERLEAVE_INDEX>1<");
    return expected;
}

// Needs a finished split of all four channels of "take.wav", and tracks listed in channel order
// with at least four entries, because channel n is compared with tracks[n - 1].
void ExpectMonoTracks(const SplitHarness& h, const std::string& ixml, const std::vector<SourceTrack>& tracks)
{
    const ProbedTrackList source = ProbeTrackList(ixml);
    // Makes sure the probe sees the same tracks the text was built from, before its entries are
    // indexed below.
    ASSERT_EQ(source.tracks.size(), tracks.size());
    for (int channel = 1; channel <= 4; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const std::vector<std::string> chunks = IxmlChunksOf(mono);
        // Exactly one chunk: a copy of the source's iXML left beside the edited one would fail
        // here.
        ASSERT_EQ(chunks.size(), 1u);
        std::string xmlError;
        EXPECT_TRUE(testsupport::IsWellFormedXml(chunks[0], &xmlError)) << xmlError;
        const ProbedTrackList list = ProbeTrackList(chunks[0]);
        ASSERT_TRUE(list.found);
        EXPECT_EQ(list.trackCount, "1");
        ASSERT_EQ(list.tracks.size(), 1u);
        const SourceTrack& track = tracks[channel - 1];
        EXPECT_EQ(list.tracks[0].name, track.name);
        EXPECT_EQ(list.tracks[0].function, track.function);
        EXPECT_EQ(list.tracks[0].interleaveIndex, "1");
        // Only INTERLEAVE_INDEX is renumbered. Channel 1 of kInterleaved ends up with
        // INTERLEAVE_INDEX 1 and still has CHANNEL_INDEX 3.
        EXPECT_EQ(list.tracks[0].channelIndex, track.channelIndex);
        // Compares the whole TRACK text, so comments, unknown elements such as COLOUR and mixed
        // line ends inside the track must survive too.
        EXPECT_EQ(list.tracks[0].text, ExpectedTrackText(track, source.tracks[channel - 1].text));
        // Every element outside the track list, comments and line ends included, as in the source.
        EXPECT_EQ(list.before, source.before);
        EXPECT_EQ(list.after, source.after);
        // The list's own lines: the count's line and the closing tag's line stay as they were.
        EXPECT_NE(chunks[0].find("\t<TRACK_LIST>\r\n\t\t<TRACK_COUNT>1</TRACK_COUNT>\r\n\t\t<TRACK>\r\n"),
                  std::string::npos);
        EXPECT_NE(chunks[0].find("\t\t</TRACK>\r\n\t</TRACK_LIST>\r\n"), std::string::npos);

        testsupport::SndfileAudio audio;
        std::string error;
        EXPECT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", channel), &audio, &error)) << error;
        EXPECT_EQ(audio.channels, 1);
        // The zero fill after the samples can add frames to the 1000 of the source.
        EXPECT_GE(audio.frames, 1000);
    }
}

// tracks points at one of the constant lists above, which live as long as the program, so the case
// can be copied freely.
struct ListCase {
    const char* name;
    const std::vector<SourceTrack>* tracks;
    bool ixmlAfterSamples;
};

class SplitIxml : public testing::TestWithParam<ListCase> {};

TEST_P(SplitIxml, EachMonoFileCarriesOnlyItsChannelsTrack)
{
    const ListCase& c = GetParam();
    SplitHarness h;
    const std::string ixml = FourTrackIxml(*c.tracks);
    const std::string path = h.Source("take.wav", FourChannelSource(ixml, c.ixmlAfterSamples));
    // 0xF selects channels 1 to 4, one bit each, which is what ExpectMonoTracks reads back.
    ASSERT_EQ(h.Split(path, 0xF).result, JobResult::Completed);
    ExpectMonoTracks(h, ixml, *c.tracks);
    for (int channel = 1; channel <= 4; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const auto chunks = ChunksOf(mono);
        const auto data = FindEntry(chunks, "data");
        ASSERT_TRUE(data.has_value());
        // The samples begin 8 bytes after the data chunk's position, so the chunk header itself
        // stands at 32760. The edited iXML is shorter by three tracks, and that difference must
        // not move the samples.
        EXPECT_EQ(data->position + 8, 32768u) << "the pad chunk absorbs the shorter iXML";
        // The chunks cover the file exactly, and the RIFF size says so.
        EXPECT_EQ(chunks.back().position + 8 + chunks.back().size + (chunks.back().size & 1u), mono.size());
        // The RIFF size leaves out the 4 bytes of the ID and the 4 bytes of the size field itself.
        EXPECT_EQ(testsupport::LE32At(mono, 4), mono.size() - 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, SplitIxml,
                         testing::Values(ListCase{"Interleaved", &kInterleaved, false},
                                         ListCase{"ChannelIndexOnly", &kChannelIndexOnly, false},
                                         ListCase{"AfterTheSamples", &kInterleaved, true}),
                         [](const testing::TestParamInfo<ListCase>& test) { return std::string(test.param.name); });

struct UnchangedCase {
    const char* name;
    std::string ixml;
};

// Texts in which no track can be picked out reliably. The rule is all or nothing: the job copies
// such a text unchanged into each mono file and still completes.
class SplitIxmlUnchanged : public testing::TestWithParam<UnchangedCase> {};

TEST_P(SplitIxmlUnchanged, IsCopiedAsItStands)
{
    SplitHarness h;
    const std::string& ixml = GetParam().ixml;
    const std::string path = h.Source("take.wav", FourChannelSource(ixml));
    ASSERT_EQ(h.Split(path, 0xF).result, JobResult::Completed);
    for (int channel = 1; channel <= 4; ++channel) {
        const std::vector<std::string> chunks = IxmlChunksOf(h.Mono("take", channel));
        ASSERT_EQ(chunks.size(), 1u);
        // The probe's chunk text must equal the source exactly, so neither a partial edit nor
        // added filler is allowed.
        EXPECT_EQ(chunks[0], ixml) << "channel " << channel;
    }
}

// Changes the first occurrence only. from must occur in text, because std::string::replace throws
// when given npos as its position.
std::string Broken(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// "</NAMES>" closes the first track's NAME wrongly. The cut at 600 characters falls inside the
// second TRACK, after one complete track. With its "-->" broken, the first comment runs on to the
// end of the comment in the BOOM track and swallows the opening TRACK_LIST tag.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitIxmlUnchanged,
    testing::Values(UnchangedCase{"ClosedByAnotherName", Broken(FourTrackIxml(kInterleaved), "</NAME>", "</NAMES>")},
                    UnchangedCase{"CutShort", FourTrackIxml(kInterleaved).substr(0, 600)},
                    UnchangedCase{"CommentLeftOpen", Broken(FourTrackIxml(kInterleaved), "-->", "--")},
                    UnchangedCase{"NoTrackList", "<BWFXML><SCENE>1</SCENE></BWFXML>"},
                    UnchangedCase{"NotXml", "scene=1 take=2"}),
    [](const testing::TestParamInfo<UnchangedCase>& test) { return std::string(test.param.name); });

// Two tracks for four channels. Channel 2 still gets its single track, while channels 3 and 4,
// which match no INTERLEAVE_INDEX, receive the full text with both tracks and its TRACK_COUNT of
// 2.
TEST(SplitIxmlNoTrack, AChannelWithoutATrackGetsTheSourcesIxml)
{
    SplitHarness h;
    const std::vector<SourceTrack> two(kInterleaved.begin(), kInterleaved.begin() + 2);
    const std::string ixml = FourTrackIxml(two);
    const std::string path = h.Source("take.wav", FourChannelSource(ixml));
    ASSERT_EQ(h.Split(path, 0xF).result, JobResult::Completed);
    EXPECT_EQ(ProbeTrackList(IxmlChunksOf(h.Mono("take", 2))[0]).tracks.size(), 1u);
    EXPECT_EQ(IxmlChunksOf(h.Mono("take", 3))[0], ixml);
    EXPECT_EQ(IxmlChunksOf(h.Mono("take", 4))[0], ixml);
}

// A header beyond the pad's room: no pad, and the samples stay where the source has them, since
// an edited iXML that is shorter keeps its chunk's size.
struct LongHeaderCase {
    const char* name;
    uint32_t junkBytes;
    bool padded;
};

class SplitIxmlLongHeader : public testing::TestWithParam<LongHeaderCase> {};

TEST_P(SplitIxmlLongHeader, SamplesStartWhereTheMonoHeaderLeavesThem)
{
    const LongHeaderCase& c = GetParam();
    SplitHarness h;
    const std::string ixml = FourTrackIxml(kInterleaved);
    WaveBuilder wave;
    // The iXML precedes fmt, and fmt is directly followed by the data chunk. If the edited iXML
    // chunk were made smaller, fmt and the samples would both move forward.
    wave.Chunk("junk", std::vector<uint8_t>(c.junkBytes, 0)).Chunk("iXML", BytesOf(ixml));
    wave.Fmt(WaveFormat::Pcm(4, 16, 48000)).DataFrames(500);
    // Guards the setup: the case means something only if the source's own header already reaches
    // past the place where the mono samples would otherwise start.
    ASSERT_GT(wave.PositionOf("data") + 8, 32760) << "the source leaves no room for a pad";
    const std::string path = h.Source("take.wav", wave);
    ASSERT_EQ(h.Split(path, 0xF).result, JobResult::Completed);
    const std::vector<uint8_t> mono = h.Mono("take", 2);
    const auto chunks = ChunksOf(mono);
    const auto data = FindEntry(chunks, "data");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(FindEntry(chunks, "pad ").has_value(), c.padded);
    if (c.padded) {
        EXPECT_EQ(data->position + 8, 32768u);
    } else {
        const auto fmt = FindEntry(chunks, "fmt ");
        ASSERT_TRUE(fmt.has_value());
        // No chunk may stand between fmt and data, which rules out filler under another ID as
        // well.
        EXPECT_EQ(data->position, fmt->position + 8 + fmt->size);
        // The mono data chunk stands at the source's position although three tracks are gone from
        // the iXML, so the chunk must have kept its size.
        EXPECT_EQ(data->position, static_cast<std::size_t>(wave.PositionOf("data")));
    }
    // Shows that the track was still picked for channel 2, and that the source's iXML was not
    // simply copied to keep the size.
    EXPECT_EQ(ProbeTrackList(IxmlChunksOf(mono)[0]).tracks.at(0).name, "LAV 1");
    testsupport::SndfileAudio audio;
    std::string error;
    EXPECT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", 2), &audio, &error)) << error;
}

// With 32000 junk bytes the source's samples start only a few hundred bytes past 32768. Shrinking
// the iXML chunk by the three dropped tracks would bring the header below that mark, so this case
// fails if the chunk's size is not kept. With 40000 the header is too long either way.
INSTANTIATE_TEST_SUITE_P(Headers, SplitIxmlLongHeader,
                         testing::Values(LongHeaderCase{"StillTooLong", 40000, false},
                                         LongHeaderCase{"JustPastRoom", 32000, false}),
                         [](const testing::TestParamInfo<LongHeaderCase>& test) {
                             return std::string(test.param.name);
                         });

// Recordings with a track list: every mono file is named after its channel's track.
struct RealCase {
    const char* name;
    const char* file;  // under the real recordings
    std::vector<std::string> trackNames;
};

class SplitRealIxml : public testing::TestWithParam<RealCase> {};

TEST_P(SplitRealIxml, MonoFilesCarryTheirTrackNames)
{
    const RealCase& c = GetParam();
    if (!testsupport::HaveRealRecording(c.file)) {
        GTEST_SKIP() << "no real recording at " << testsupport::RealRecording(c.file);
    }
    SplitHarness h;
    // The copy is always called "take", whatever the recording's name, because the mono files are
    // looked up under that stem below.
    const std::string copy = h.temp.MakeFolder("src") + "/take.WAV";
    ASSERT_TRUE(testsupport::CopyRealRecording(c.file, copy));
    ASSERT_EQ(h.Split(copy, 0xFFFF).result, JobResult::Completed);
    const ProbedTrackList source = ProbeTrackList(IxmlChunksOf(testsupport::ReadFileBytes(copy)).at(0));
    ASSERT_EQ(source.tracks.size(), c.trackNames.size());
    // Track k of the source list is taken to belong to channel k + 1, so this works for recordings
    // that list their tracks in channel order.
    for (std::size_t k = 0; k < c.trackNames.size(); ++k) {
        SCOPED_TRACE("channel " + std::to_string(k + 1));
        EXPECT_EQ(source.tracks[k].name, c.trackNames[k]);
        const ProbedTrackList list = ProbeTrackList(IxmlChunksOf(h.Mono("take", static_cast<int>(k) + 1)).at(0));
        ASSERT_EQ(list.tracks.size(), 1u);
        EXPECT_EQ(list.tracks[0].name, c.trackNames[k]);
        EXPECT_EQ(list.tracks[0].channelIndex, source.tracks[k].channelIndex);
        EXPECT_EQ(list.tracks[0].interleaveIndex, "1");
        EXPECT_EQ(list.trackCount, "1");
        // The values that WithoutFileSetValues takes out are left out of the comparison on both
        // sides; the rest of the text ahead of the track list must match. The text after the list
        // is compared in full.
        EXPECT_EQ(testsupport::WithoutFileSetValues(list.before), testsupport::WithoutFileSetValues(source.before));
        EXPECT_EQ(list.after, source.after);
        testsupport::SndfileAudio audio;
        std::string error;
        EXPECT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", static_cast<int>(k) + 1), &audio, &error)) << error;
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// The files with a single track check that a source that is already mono goes through the same
// edit.
INSTANTIATE_TEST_SUITE_P(
    Recorders, SplitRealIxml,
    testing::Values(
        RealCase{"ZoomF8", "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_TrL_R.WAV", {"Mix-L", "Mix-R"}},
        // The recorder's own mono files: their one track stays, with CHANNEL_INDEX 3 and 4.
        RealCase{"ZoomF8Boom", "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_Tr1.WAV", {"BOOM"}},
        RealCase{"ZoomF8Mid", "wavinfo/zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_Tr2.WAV", {"MID"}},
        RealCase{"SoundDevices", "wavinfo/sounddevices/A101_3.WAV", {"MKH516 A", "Boom"}}),
    [](const testing::TestParamInfo<RealCase>& test) { return std::string(test.param.name); });

}  // namespace
