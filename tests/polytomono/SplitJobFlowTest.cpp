// The split job's run: status texts, progress, channel choice, the overwrite question, cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/FileBytes.h"

namespace {

using splittest::ChannelPattern;
using splittest::ChunksOf;
using splittest::Exists;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Every path is listed with its own line break, then the question's text follows.
const char kQuestionTail[] = "\r\n\r\n\r\nOver write this file ?\r\n(If you click \"OK\", this file will be deleted.)";

// Gives a builder rather than a file, so a test can write it wherever it likes or just take its
// Format() for the expected pattern. Frames are 2 * channels bytes long.
WaveBuilder Poly(uint16_t channels, uint32_t frames)
{
    WaveBuilder wave;
    wave.Fmt(WaveFormat::Pcm(channels, 16, 48000)).DataFrames(frames);
    return wave;
}

// Returns the first count bytes, not samples, of the data chunk, so that the fill behind them
// stays out of comparisons.
std::vector<uint8_t> MonoSamples(const std::vector<uint8_t>& mono, std::size_t count)
{
    const auto data = FindEntry(ChunksOf(mono), "data");
    // A file with no data chunk gives an empty result, which then fails the caller's comparison
    // instead of reading a missing entry.
    if (!data) {
        return {};
    }
    const auto first = mono.begin() + static_cast<std::ptrdiff_t>(data->position + 8);
    // The count is capped at what the file holds behind the chunk header. With the chunk at 36 in
    // a file of 2092 bytes, 2048 are there, so a count of 200 is taken in full and 4096 would be
    // cut to 2048.
    return std::vector<uint8_t>(first,
                                first + static_cast<std::ptrdiff_t>(std::min(count, mono.size() - data->position - 8)));
}

TEST(SplitFlow, StatusLinesAndProgressFollowEachMonoFile)
{
    SplitHarness h;
    // 3000 frames of 4 bytes: 12000 bytes, read in blocks of 2048.
    const JobOutcome outcome = h.Split(h.Source("take.wav", Poly(2, 3000)), 0x3);
    ASSERT_EQ(outcome.result, JobResult::Completed);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_TRUE(h.reports.empty());
    EXPECT_TRUE(h.questions.empty());

    EXPECT_EQ(h.line1.texts, std::vector<std::string>(1, "Poly to Mono"));
    EXPECT_EQ(h.line2.texts,
              (std::vector<std::string>{"take", "take\tChannel 1", "take\tChannel 2", "take\tFinish !"}));
    using Range = std::pair<uint32_t, uint32_t>;
    // The range is in source bytes and is set once per mono file, because each one takes its own
    // pass over the whole source.
    EXPECT_EQ(h.progress.ranges, (std::vector<Range>{{0, 12000}, {0, 12000}}));
    // Five full blocks reach 10240 and the last brings the remaining 1760. The leading 0 is
    // reported before the first block, which the cancel tests count on.
    const std::vector<uint32_t> perFile = {0, 2048, 4096, 6144, 8192, 10240, 12000};
    std::vector<uint32_t> expected = perFile;
    expected.insert(expected.end(), perFile.begin(), perFile.end());
    EXPECT_EQ(h.progress.positions, expected);
}

TEST(SplitFlow, OnlySelectedChannelsAreWritten)
{
    SplitHarness h;
    const WaveBuilder wave = Poly(4, 500);
    // Bits 1 and 3 are set, which selects channels 2 and 4.
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0b1010).result, JobResult::Completed);
    EXPECT_FALSE(Exists(h.MonoPath("take", 1)));
    EXPECT_FALSE(Exists(h.MonoPath("take", 3)));
    // 500 frames of one 2-byte sample make 1000 bytes. File names count channels from 1 and
    // ChannelPattern from 0, hence the 1 for channel 2.
    EXPECT_EQ(MonoSamples(h.Mono("take", 2), 1000), ChannelPattern(wave.Format(), 500, 1));
    EXPECT_EQ(MonoSamples(h.Mono("take", 4), 1000), ChannelPattern(wave.Format(), 500, 3));
    EXPECT_EQ(h.progress.ranges.size(), 2u);
}

TEST(SplitFlow, EmptyMaskCreatesTheSubfolderAndFinishes)
{
    SplitHarness h;
    // Without a channel there is no pass over the source, so the status goes from the name
    // straight to the finish.
    ASSERT_EQ(h.Split(h.Source("take.wav", Poly(2, 10)), 0).result, JobResult::Completed);
    EXPECT_TRUE(Exists(h.outFolder + "/take"));
    EXPECT_FALSE(Exists(h.MonoPath("take", 1)));
    EXPECT_EQ(h.line2.texts, (std::vector<std::string>{"take", "take\tFinish !"}));
}

TEST(SplitFlow, RowsRunInOrderIntoTheirStemFolders)
{
    SplitHarness h;
    const std::string first = h.Source("a.wav", Poly(2, 10));
    // The upper-case extension is accepted and left out of the stem, so the folder is "b".
    const std::string second = h.Source("b.WAV", Poly(1, 10));
    ASSERT_EQ(h.Split({{first, 0x3}, {second, 0x1}}).result, JobResult::Completed);
    EXPECT_TRUE(Exists(h.MonoPath("a", 2)));
    EXPECT_TRUE(Exists(h.MonoPath("b", 1)));
    EXPECT_EQ(h.line2.texts.back(), "b\tFinish !");
}

// Existing mono files, a source of 4 channels.
struct OverwriteFixture {
    // Channels 1 and 3 exist and 2 and 4 do not, so a test can see both that old files are kept
    // and that no new ones appear. The three-byte contents cannot be mistaken for a split's
    // output.
    OverwriteFixture()
    {
        source = h.Source("take.wav", Poly(4, 100));
        h.temp.MakeFolder("out/take");
        testsupport::WriteFileBytes(h.MonoPath("take", 1), {1, 2, 3});
        testsupport::WriteFileBytes(h.MonoPath("take", 3), {4, 5, 6});
    }
    // Only existing files are listed, in channel order. The tail opens with the last path's own
    // line break, so paths are joined here by one break and none is added at the end.
    std::string Question() const { return h.MonoPath("take", 1) + "\r\n" + h.MonoPath("take", 3) + kQuestionTail; }

    SplitHarness h;
    std::string source;
};

TEST(SplitOverwrite, CancelLeavesEverythingAsItWas)
{
    OverwriteFixture f;
    f.h.answer = Answer::Cancel;
    const JobOutcome outcome = f.h.Split(f.source, 0xF);
    EXPECT_EQ(outcome.result, JobResult::Refused);
    EXPECT_EQ(f.h.questions, std::vector<std::string>(1, f.Question()));
    EXPECT_EQ(f.h.Mono("take", 1), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(f.h.Mono("take", 3), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_FALSE(Exists(f.h.MonoPath("take", 2)));
    // The status never got to a channel line, so the question comes before the first mono file is
    // begun.
    EXPECT_EQ(f.h.line2.texts.back(), "take");
    // Declining is the user's choice and not an error: the result is Refused and no message is
    // shown.
    EXPECT_TRUE(f.h.reports.empty());
}

TEST(SplitOverwrite, OkReplacesTheFiles)
{
    OverwriteFixture f;
    // The answer is left at the harness's default, which the completed result shows to be consent.
    ASSERT_EQ(f.h.Split(f.source, 0xF).result, JobResult::Completed);
    EXPECT_EQ(f.h.questions, std::vector<std::string>(1, f.Question()));
    for (int channel = 1; channel <= 4; ++channel) {
        // 100 frames of 2 bytes give 200 bytes per channel. Channels 2 and 4, which had no old
        // file, must be written as well.
        EXPECT_EQ(MonoSamples(f.h.Mono("take", channel), 200), ChannelPattern(Poly(4, 100).Format(), 100, channel - 1));
    }
}

// OK deletes nothing: an old file gives way only to its complete new one, so a source that
// vanished leaves the old files as they were.
TEST(SplitOverwrite, OkKeepsTheOldFilesWhenTheSourceIsGone)
{
    OverwriteFixture f;
    // The source goes before the job starts, while the old mono files are still in place.
    std::remove(f.source.c_str());
    EXPECT_EQ(f.h.Split(f.source, 0xF).result, JobResult::Failed);
    EXPECT_EQ(f.h.Mono("take", 1), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(f.h.Mono("take", 3), (std::vector<uint8_t>{4, 5, 6}));
}

// Sources refused only once they are open, after the question: the old files stay.
TEST(SplitOverwrite, OkKeepsTheOldFilesWhenTheSourceIsRefused)
{
    WaveFormat hugeFrames = WaveFormat::Pcm(4, 16, 48000);
    hugeFrames.blockAlign = 3000;
    // The first source has no data chunk, and the second has frames of 3000 bytes, more than one
    // 2048-byte read block can hold.
    for (const WaveBuilder& wave : {WaveBuilder().Fmt(WaveFormat::Pcm(4, 16, 48000)),
                                    WaveBuilder().Fmt(hugeFrames).Data(std::vector<uint8_t>(6000))}) {
        OverwriteFixture f;
        // Overwrites the fixture's good source under the same path, so the old mono files still
        // match its stem.
        ASSERT_TRUE(wave.WriteTo(f.source));
        EXPECT_EQ(f.h.Split(f.source, 0xF).result, JobResult::Failed);
        // One question shows that the refusal came after the user had agreed, which is the point
        // where old files could be lost.
        EXPECT_EQ(f.h.questions.size(), 1u);
        EXPECT_EQ(f.h.Mono("take", 1), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(f.h.Mono("take", 3), (std::vector<uint8_t>{4, 5, 6}));
        EXPECT_FALSE(Exists(f.h.MonoPath("take", 2)));
    }
}

TEST(SplitOverwrite, ChannelsBeyondEightAreAsked)
{
    SplitHarness h;
    const std::string source = h.Source("take.wav", Poly(16, 10));
    h.temp.MakeFolder("out/take");
    // Of the 16 channels selected, just number 12 has a file, so the question must list that path
    // and no other.
    testsupport::WriteFileBytes(h.MonoPath("take", 12), {7});
    h.answer = Answer::Cancel;
    EXPECT_EQ(h.Split(source, 0xFFFF).result, JobResult::Refused);
    EXPECT_EQ(h.questions, std::vector<std::string>(1, h.MonoPath("take", 12) + kQuestionTail));
}

TEST(SplitOverwrite, SecondRowWithTheSameNameFindsTheFirstRowsFiles)
{
    SplitHarness h;
    const std::string first = h.Source("take.wav", Poly(2, 10));
    h.temp.MakeFolder("src/other");
    const std::string second = h.temp.File("src/other/take.wav");
    // Same stem, other folder: both rows lead to out/take. The 20 frames differ from the first
    // row's 10, so the two results can be told apart.
    Poly(2, 20).WriteTo(second);
    h.answer = Answer::Cancel;
    // The first row meets no old files and is not asked about. The second finds what the first has
    // just written, and the cancel stops it there.
    EXPECT_EQ(h.Split({{first, 0x3}, {second, 0x3}}).result, JobResult::Refused);
    EXPECT_EQ(h.questions,
              std::vector<std::string>(1, h.MonoPath("take", 1) + "\r\n" + h.MonoPath("take", 2) + kQuestionTail));
    // The first row's 10 frames, 20 bytes, are still in place after the second was declined.
    EXPECT_EQ(MonoSamples(h.Mono("take", 1), 20), ChannelPattern(Poly(2, 10).Format(), 10, 0));
}

TEST(SplitCancel, CancelDuringChannelTwoKeepsChannelOneOnly)
{
    SplitHarness h;
    const WaveBuilder wave = Poly(4, 2048);  // 16384 bytes: 8 blocks per mono file
    const std::string first = h.Source("take.wav", wave);
    const std::string second = h.Source("next.wav", Poly(2, 10));
    // Positions: 0 and 8 blocks for channel 1, then 0 and 3 blocks into channel 2.
    h.progress.cancelAt = 9 + 4;
    EXPECT_EQ(h.Split({{first, 0xF}, {second, 0x3}}).result, JobResult::Cancelled);

    EXPECT_EQ(MonoSamples(h.Mono("take", 1), 4096), ChannelPattern(wave.Format(), 2048, 0));
    // Channel 2 was begun and must be removed; 3 and 4 were not reached.
    for (int channel = 2; channel <= 4; ++channel) {
        EXPECT_FALSE(Exists(h.MonoPath("take", channel))) << channel;
    }
    EXPECT_FALSE(Exists(h.outFolder + "/next"));
    // No finish line follows a cancel, so the last status still names the channel that was
    // interrupted.
    EXPECT_EQ(h.line2.texts.back(), "take\tChannel 2");
    EXPECT_TRUE(h.reports.empty());
}

TEST(SplitCancel, CancelAfterTheLastBlockStillRemovesTheFile)
{
    SplitHarness h;
    h.progress.cancelAt = 2;  // 0, then the one and only block
    // All 40 source bytes have been read by then, but a cancel at the last position still counts,
    // and the mono file must not stay behind.
    EXPECT_EQ(h.Split(h.Source("take.wav", Poly(2, 10)), 0x3).result, JobResult::Cancelled);
    EXPECT_FALSE(Exists(h.MonoPath("take", 1)));
}

}  // namespace
