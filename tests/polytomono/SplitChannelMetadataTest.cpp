// What each mono file says of its own channel: the speaker bit of an EXTENSIBLE mask, its chna entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Md5Of.h"
#include "tests/support/RealRecordings.h"
#include "tests/support/WaveBuilder.h"

namespace {

using splittest::ChunksOf;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::LE16At;
using testsupport::LE32At;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// A 7.1 source (mask 0x63F: L R C LFE BL BR SL SR): each mono file names its own speaker.
TEST(SplitSpeakerMask, EachMonoFileOfASevenOneSourceHasItsOwnSpeakerBit)
{
    WaveFormat format = WaveFormat::Extensible(8, 24, 48000);
    // The mask has bits 0 to 5, 9 and 10 set: eight speakers, with a gap after the sixth.
    format.channelMask = 0x63F;
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", WaveBuilder().Fmt(format).DataFrames(20)), 0xFF).result,
              JobResult::Completed);
    // Channel n takes the n-th set bit of the mask, not bit n - 1. Channel 7 therefore gets 0x200,
    // where simple counting would give 0x40.
    const uint32_t speakers[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x200, 0x400};
    for (int channel = 1; channel <= 8; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const auto fmt = FindEntry(ChunksOf(mono), "fmt ");
        ASSERT_TRUE(fmt.has_value());
        // An entry's position is that of the chunk's id, so 8 is added to step over id and size.
        // 0xFFFE is the EXTENSIBLE tag, which must survive for the mask to have a place; the
        // channel count follows two bytes later.
        EXPECT_EQ(LE16At(mono, fmt->position + 8), 0xFFFE);
        EXPECT_EQ(LE16At(mono, fmt->position + 10), 1);
        EXPECT_EQ(LE32At(mono, fmt->position + 8 + 20), speakers[channel - 1]) << "channel " << channel;
    }
}

// Channels past the mask's speakers have no position.
TEST(SplitSpeakerMask, AChannelBeyondTheMasksSpeakersGetsNone)
{
    WaveFormat format = WaveFormat::Extensible(3, 16, 48000);
    // Two speakers for three channels leave the third without one.
    format.channelMask = 0x3;
    SplitHarness h;
    // 0x4 selects channel 3 alone, and its output is still numbered 3, not 1.
    ASSERT_EQ(h.Split(h.Source("take.wav", WaveBuilder().Fmt(format).DataFrames(20)), 0x4).result,
              JobResult::Completed);
    const std::vector<uint8_t> mono = h.Mono("take", 3);
    const auto fmt = FindEntry(ChunksOf(mono), "fmt ");
    ASSERT_TRUE(fmt.has_value());
    EXPECT_EQ(LE32At(mono, fmt->position + 8 + 20), 0u);
}

// The entries of one chna slot: track index, UID, track and pack references.
std::vector<uint8_t> ChnaEntry(uint16_t track, const std::string& uid)
{
    // An entry is 40 bytes: the track number in two, low byte first, then the UID. The uid may
    // have at most 38 characters to stay inside the entry; what it does not fill stays zero.
    std::vector<uint8_t> entry(40, 0);
    entry[0] = static_cast<uint8_t>(track);
    entry[1] = static_cast<uint8_t>(track >> 8);
    std::copy(uid.begin(), uid.end(), entry.begin() + 2);
    return entry;
}

// Serves both ways: the tests build a source's entries from it, and ChnaOf returns what it read
// from a mono file in it.
struct ChnaTrack {
    uint16_t track;
    std::string uid;
};

// The mono file's chna: only its track's entries, numbered 1, the chunk's size kept.
std::vector<ChnaTrack> ChnaOf(const std::vector<uint8_t>& mono, uint32_t* size, uint16_t* tracks)
{
    // When the chunk is missing, the result is empty and both output values are left alone, which
    // is why the callers set them to 0 first.
    std::vector<ChnaTrack> entries;
    const auto chna = FindEntry(ChunksOf(mono), "chna");
    if (!chna.has_value()) {
        return entries;
    }
    *size = chna->size;
    *tracks = LE16At(mono, chna->position + 8);
    // The number of entries comes from the header and not from the chunk's size, because a mono
    // file keeps the source's size while using fewer entries.
    const uint16_t uids = LE16At(mono, chna->position + 10);
    for (uint16_t k = 0; k < uids; ++k) {
        // Skips 8 bytes of chunk header and 4 of counts, then 40 for each entry before this one:
        // entry 0 starts at 12, entry 1 at 52.
        const std::size_t at = chna->position + 12 + 40u * k;
        entries.push_back({LE16At(mono, at), testsupport::TextAt(mono, at + 2, 12)});
    }
    return entries;
}

TEST(SplitChna, EachMonoFileKeepsOnlyItsTracksEntriesAsTrackOne)
{
    // The counts, low byte first: three tracks but four UIDs, since track 3 is listed twice. With
    // four entries of 40 bytes the body comes to 164 bytes.
    std::vector<uint8_t> body = {3, 0, 4, 0};
    for (const auto& [track, uid] :
         std::vector<ChnaTrack>{{1, "ATU_00000001"}, {2, "ATU_00000002"}, {3, "ATU_00000003"}, {3, "ATU_00000004"}}) {
        const std::vector<uint8_t> entry = ChnaEntry(track, uid);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    SplitHarness h;
    WaveBuilder wave;
    wave.Fmt(WaveFormat::Pcm(3, 24, 48000)).Chunk("chna", body).DataFrames(20);
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x7).result, JobResult::Completed);
    const std::vector<std::vector<std::string>> uids = {{"ATU_00000001"},
                                                        {"ATU_00000002"},
                                                        {"ATU_00000003", "ATU_00000004"}};
    for (int channel = 1; channel <= 3; ++channel) {
        SCOPED_TRACE(channel);
        uint32_t size = 0;
        uint16_t tracks = 0;
        const std::vector<ChnaTrack> entries = ChnaOf(h.Mono("take", channel), &size, &tracks);
        // All 164 bytes remain, although channel 1 needs just 4 + 40 = 44 of them.
        EXPECT_EQ(size, body.size());
        EXPECT_EQ(tracks, 1);
        // Stops here on a wrong count, since the loop below indexes the expected list by the
        // entries found.
        ASSERT_EQ(entries.size(), uids[channel - 1].size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // The number is 1 even in the third file, whose entries said 3 in the source: a mono
            // file has no third track to refer to.
            EXPECT_EQ(entries[k].track, 1);
            EXPECT_EQ(entries[k].uid, uids[channel - 1][k]);
        }
    }
}

// Pro Tools' 14-channel ADM master: each mono file lists its own track only.
TEST(SplitChna, TheFourteenChannelAdmMasterGivesEachMonoFileItsTrack)
{
    const std::string admMaster = "wavinfo/protools/Test_ADM_ProTools.wav";
    if (!testsupport::HaveRealRecording(admMaster)) {
        GTEST_SKIP() << "no real recording at " << testsupport::RealRecording(admMaster);
    }
    SplitHarness h;
    const std::string copy = h.temp.MakeFolder("src") + "/adm.wav";
    ASSERT_TRUE(testsupport::CopyRealRecording(admMaster, copy));
    // 0x3FFF has 14 bits set, one for each channel.
    ASSERT_EQ(h.Split(copy, 0x3FFF).result, JobResult::Completed);
    for (int channel = 1; channel <= 14; ++channel) {
        SCOPED_TRACE(channel);
        uint32_t size = 0;
        uint16_t tracks = 0;
        const std::vector<ChnaTrack> entries = ChnaOf(h.Mono("adm", channel), &size, &tracks);
        // 564 is 4 + 14 * 40, the size of the source's full table, though one entry is left in
        // use.
        EXPECT_EQ(size, 564u);
        EXPECT_EQ(tracks, 1);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].track, 1);
        char uid[16];
        // The number in the UID is hexadecimal with lower-case letters, so channel 10 expects
        // ATU_0000000a. The text takes 12 characters and a terminating zero, which fits the 16
        // bytes.
        std::snprintf(uid, sizeof uid, "ATU_%08x", channel);
        EXPECT_EQ(entries[0].uid, uid);
    }
}

}  // namespace

namespace {

// The poly file's checksum does not match a mono file's audio: each gets its own, over its
// data chunk's body as written, fill included. Before and after the samples alike.
TEST(SplitMd5, EachMonoFileCarriesTheMd5OfItsOwnDataChunk)
{
    // The source's MD5 chunk stands once ahead of the samples and once behind them. In the first
    // case the sum belongs in the file before the audio it covers.
    for (const bool afterSamples : {false, true}) {
        SCOPED_TRACE(afterSamples ? "after the samples" : "before the samples");
        // A recognisable filler, not a real sum, so a chunk merely copied from the source fails
        // the comparison.
        const std::vector<uint8_t> stale(16, 0xAB);
        WaveBuilder wave;
        wave.Fmt(WaveFormat::Pcm(2, 24, 48000));
        if (!afterSamples) {
            wave.Chunk("MD5 ", stale);
        }
        // 1001 frames of 24-bit mono are 3003 bytes, an odd length, so the end of the data chunk
        // is tested as well.
        wave.DataFrames(1001);
        if (afterSamples) {
            wave.Chunk("MD5 ", stale);
        }
        SplitHarness h;
        ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x3).result, JobResult::Completed);
        for (int channel = 1; channel <= 2; ++channel) {
            const std::vector<uint8_t> mono = h.Mono("take", channel);
            const auto chunks = ChunksOf(mono);
            const auto md5 = FindEntry(chunks, "MD5 ");
            const auto data = FindEntry(chunks, "data");
            ASSERT_TRUE(md5.has_value() && data.has_value());
            // The slice below takes bytes 8 to 24 of the chunk, so its size has to be certain
            // first.
            ASSERT_EQ(md5->size, 16u);
            const std::vector<uint8_t> body(mono.begin() + static_cast<std::ptrdiff_t>(md5->position + 8),
                                            mono.begin() + static_cast<std::ptrdiff_t>(md5->position + 24));
            // The sum is worked out afresh from the finished file, over as many bytes as the data
            // chunk's own header declares.
            EXPECT_EQ(body, testsupport::Md5Of(mono, data->position + 8, data->size)) << "channel " << channel;
        }
    }
}

}  // namespace
