// How the split job ends on sources it cannot split, outputs it cannot write, and short sources.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ForeignLock.h"
#include "wave/WaveFile.h"

namespace {

using splittest::ChannelPattern;
using splittest::ChunksOf;
using splittest::Exists;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Runs the split on inputs that should stop it or make it warn, and checks the message and what is
// left on disk. A test typically builds a source in a SplitHarness, spoils one condition, runs
// Split and hands the outcome to ExpectFailure, which compares it with the reports the harness
// recorded. Because exactly one report is expected, a harness serves one failing run and loops
// make a fresh one per case. The write failure runs in a child process, since it changes a
// resource limit and a signal setting for the whole process.
bool StartsWith(const std::string& text, const std::string& start)
{
    // A text shorter than the start is compared as far as it goes and comes out unequal, so no
    // length check is needed.
    return text.compare(0, start.size(), start) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A failed outcome carries the message it reported, once, naming the file first.
void ExpectFailure(const SplitHarness& h, const JobOutcome& outcome, const std::string& path, const std::string& reason)
{
    EXPECT_EQ(outcome.result, JobResult::Failed);
    EXPECT_EQ(h.reports, std::vector<std::string>(1, outcome.message));
    // The line breaks belong to the prefix, so a message about a longer path, such as a mono file
    // inside the expected folder, does not pass for the folder itself.
    EXPECT_TRUE(StartsWith(outcome.message, path + "\r\n\r\n")) << outcome.message;
    EXPECT_TRUE(Contains(outcome.message, reason)) << outcome.message;
}

// A source and a fragment its message must contain. The file name is part of the case because one
// refusal depends on the extension alone.
struct SourceCase {
    const char* name;
    const char* fileName;
    WaveBuilder wave;
    const char* reason;
};

// Only the channel count is cleared; the block align stays as Pcm set it, so the count is what the
// message must complain about.
WaveFormat NoChannels()
{
    WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    format.channels = 0;
    return format;
}

// Two 4-bit samples share a byte: no whole-byte container for one sample.
WaveFormat FourBits()
{
    WaveFormat format = WaveFormat::Pcm(2, 4, 8000);
    // Two samples of 4 bits fill exactly one byte, so the block align agrees with the format and
    // the sample size is the sole obstacle.
    format.blockAlign = 1;
    return format;
}

// 2048-byte containers: one frame is more than the 2048-byte read buffer holds.
WaveFormat HugeFrames()
{
    WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    format.blockAlign = 4096;
    return format;
}

// In DataBehindZeros the 12-byte RIFF header and the fmt chunk of 8 + 16 bytes end at 36, which is
// the 0x24 in the message. The zeros begin there, so the data chunk after them is not reached.
std::vector<SourceCase> SourceCases()
{
    const WaveFormat stereo = WaveFormat::Pcm(2, 16, 48000);
    return {
        {"Rf64", "take.wav", WaveBuilder().RiffId("RF64").Fmt(stereo).DataFrames(10), "RF64"},
        {"NotRiff", "take.wav", WaveBuilder().FormType("AVI ").Fmt(stereo).DataFrames(10), "not a RIFF/WAVE"},
        {"NoFmt", "take.wav", WaveBuilder().Data({1, 2, 3, 4}), "no fmt chunk"},
        {"NoData", "take.wav", WaveBuilder().Fmt(stereo), "no data chunk"},
        {"DataBehindZeros", "take.wav", WaveBuilder().Fmt(stereo).Raw(std::vector<uint8_t>(64)).DataFrames(10),
         "The file has no data chunk: the chunks end at offset 0x24, where the bytes are no chunk ID."},
        {"ZeroChannels", "take.wav", WaveBuilder().Fmt(NoChannels()).Data({1, 2}), "0 channels"},
        {"ZeroBytesPerSample", "take.wav", WaveBuilder().Fmt(FourBits()).Data({1, 2}), "4 bits"},
        {"FrameOver2048Bytes", "take.wav", WaveBuilder().Fmt(HugeFrames()).Data(std::vector<uint8_t>(8192)),
         "at most 2048 bytes"},
        {"MixedCaseExtension", "take.Wav", WaveBuilder().Fmt(stereo).DataFrames(10), ".wav"},
    };
}

class UnsplittableSource : public testing::TestWithParam<SourceCase> {};

TEST_P(UnsplittableSource, EndsTheJobWithAMessageAndWritesNothing)
{
    const SourceCase& c = GetParam();
    SplitHarness h;
    const std::string path = h.Source(c.fileName, c.wave);
    // A sound second row: its missing folder below shows that the first failure ends the whole job
    // and not just its own row.
    const std::string later = h.Source("later.wav", WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).DataFrames(4));
    ExpectFailure(h, h.Split({{path, 0x3}, {later, 0x1}}), path, c.reason);
    EXPECT_FALSE(Exists(h.outFolder + "/take"));
    EXPECT_FALSE(Exists(h.outFolder + "/later"));
}

INSTANTIATE_TEST_SUITE_P(Sources, UnsplittableSource, testing::ValuesIn(SourceCases()),
                         [](const testing::TestParamInfo<SourceCase>& test) { return std::string(test.param.name); });

TEST(SplitErrors, MissingSourceIsNamed)
{
    SplitHarness h;
    const std::string path = h.temp.File("src/gone.wav");
    ExpectFailure(h, h.Split(path, 0x3), path, "does not exist");
}

// A source that is no file is named for what it is, and nothing is written.
TEST(SplitErrors, SourcesThatAreNoFilesAreNamedForWhatTheyAre)
{
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c :
         {Case{"x.wav", "This is a folder, not a file."}, Case{"pipe.wav", "This is a device or a pipe, not a file."},
          Case{"zero.wav", "This is a device or a pipe, not a file."}}) {
        // A new harness per case keeps the reports apart, as ExpectFailure accepts just one.
        SplitHarness h;
        const std::string path = h.temp.File(std::string("src/") + c.name);
        if (std::string(c.name) == "x.wav") {
            h.temp.MakeFolder("src/x.wav");
        } else if (std::string(c.name) == "pipe.wav") {
            // A plain blocking open of a pipe for reading waits until a writer appears, so a job
            // that opened it that way would hang here instead of failing.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            // The link carries a .wav name but leads to a device whose reads never end, so the job
            // must judge the target and not the name.
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        }
        ExpectFailure(h, h.Split(path, 0x3), path, c.reason);
        // Cuts the four characters of ".wav" to get the stem, so "pipe.wav" is looked up as the
        // folder "pipe".
        EXPECT_FALSE(Exists(h.outFolder + "/" + std::string(c.name, std::strlen(c.name) - 4))) << c.name;
    }
}

TEST(SplitErrors, SourceThatAWriterHoldsIsNamed)
{
    SplitHarness h;
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    // The exclusive lock must outlive the call to Split, so the object stays in scope to the end
    // of the test.
    testsupport::ForeignLock writer(path, LOCK_EX);
    ASSERT_TRUE(writer.Held());
    ExpectFailure(h, h.Split(path, 0x3), path, "another program holds it");
}

TEST(SplitErrors, SourceThatAnotherReaderHoldsIsSplit)
{
    SplitHarness h;
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    CWaveFile reader;
    // The reader stays open during the split, which shows that two readers can share a source
    // while a writer, as in the test above, shuts the job out.
    ASSERT_TRUE(reader.OpenRead(path.c_str()));
    EXPECT_EQ(h.Split(path, 0x3).result, JobResult::Completed) << (h.reports.empty() ? "" : h.reports[0]);
}

// Root ignores permissions, so the output is blocked by a file where the stem folder belongs.
TEST(SplitErrors, OutputThatCannotBeCreatedIsNamedAndNothingIsLeft)
{
    SplitHarness h;
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    // A one-byte file takes the name the stem folder needs. The message must name this path, not
    // the source, and the byte must survive.
    testsupport::WriteFileBytes(h.outFolder + "/take", {0});
    ExpectFailure(h, h.Split(path, 0x3), h.outFolder + "/take", "not a folder");
    EXPECT_EQ(testsupport::ReadFileBytes(h.outFolder + "/take"), std::vector<uint8_t>{0});
}

TEST(SplitErrors, PathsLongerThan259BytesAreRefusedNotCut)
{
    SplitHarness h;
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(4));
    // "<out>/<name>/take/take_1.wav" is 260 bytes; "<out>/<name>/take" fits.
    const std::size_t nameLength = 260 - h.outFolder.size() - std::string("/").size() -
                                   std::string("/take/take_1.wav").size();
    // With an output folder of 40 bytes the name gets 260 - 40 - 1 - 16 = 203 characters. The
    // subtraction is unsigned, so the temporary path has to stay below 243 bytes.
    h.outFolder = h.temp.MakeFolder("out/" + std::string(nameLength, 'n'));
    const std::string monoPath = h.MonoPath("take", 1);
    // One byte over the limit, so the test fails if the limit moves up by even one.
    ASSERT_EQ(monoPath.size(), 260u);
    ExpectFailure(h, h.Split(path, 0x1), monoPath, "longer than 259 bytes");
    EXPECT_FALSE(Exists(h.outFolder + "/take"));
}

// Runs in a child whose files may not grow past 100000 bytes, so a mono file's write fails as on
// a full disk; exits 0 when the job failed on the big source, named it, and left what it should.
void SplitUnderFileSizeLimit(SplitHarness& h, const std::string& small, const std::string& big)
{
    // By default this signal kills the process when a write passes the limit. Once it is ignored,
    // the write returns an error that the job can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit, counted per file. The big source was written before the limit applies,
    // and reading it is not restricted.
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const JobOutcome outcome = h.Split({{small, 0x3}, {big, 0x3}});
    const bool named = StartsWith(outcome.message, h.MonoPath("big", 1) + "\r\n\r\n") &&
                       Contains(outcome.message, "larger than this system lets Trackmason write");
    const bool kept = Exists(h.MonoPath("small", 1)) && Exists(h.MonoPath("small", 2));
    const bool removed = !Exists(h.MonoPath("big", 1)) && !Exists(h.MonoPath("big", 2));
    const bool failed = outcome.result == JobResult::Failed && h.reports.size() == 1;
    std::fprintf(stderr, "failed %d named %d kept %d removed %d: %s\n", failed, named, kept, removed,
                 outcome.message.c_str());
    // Ends the child without running destructors, so the harness that the parent also holds is
    // torn down by the parent alone.
    std::_Exit(failed && named && kept && removed ? 0 : 1);
}

TEST(SplitErrorsDeathTest, FailedWriteRemovesThePartialFileAndKeepsEarlierOnes)
{
    SplitHarness h;
    const std::string small = h.Source("small.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100));
    // Each mono file would need 50000 * 2 = 100000 bytes of samples plus its headers, just over
    // the limit, while the small source's files take a single block of samples each.
    const std::string big = h.Source("big.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(50000));
    // The empty pattern accepts whatever the child prints; the exit code alone decides, and the
    // printed flags tell which check failed.
    EXPECT_EXIT(SplitUnderFileSizeLimit(h, small, big), testing::ExitedWithCode(0), "");
}

// A data chunk whose size runs past the end of the file holds the bytes up to the end.
TEST(SplitErrors, TruncatedSourceIsSplitWithAWarning)
{
    SplitHarness h;
    const WaveFormat format = WaveFormat::Pcm(2, 24, 48000);
    WaveBuilder wave;
    // The frames make 100 * 6 = 600 bytes, but the header claims 600000. The progress range below
    // must use the 600 that are there.
    wave.Fmt(format).DataFrames(100).StatedSize(600000);
    const std::string path = h.Source("take.wav", wave);
    const JobOutcome outcome = h.Split(path, 0x3);
    EXPECT_EQ(outcome.result, JobResult::Completed);
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_TRUE(StartsWith(h.reports[0], path + "\r\n\r\n")) << h.reports[0];
    EXPECT_TRUE(Contains(h.reports[0], "shorter than its header says")) << h.reports[0];
    EXPECT_EQ(h.progress.ranges.back(), std::make_pair(0u, 600u));

    const std::vector<uint8_t> mono = h.Mono("take", 2);
    const auto data = FindEntry(ChunksOf(mono), "data");
    ASSERT_TRUE(data.has_value());
    // 6144 is the smallest size that both 3 and 2048 divide. A single block would end inside a
    // sample, since 2048 leaves 2 over when divided by 3.
    EXPECT_EQ(data->size, 6144u) << "100 samples of 3 bytes, filled to whole samples and 2048-byte blocks";
    const auto first = mono.begin() + static_cast<std::ptrdiff_t>(data->position + 8);
    // ChannelPattern counts channels from 0, so index 1 is the file named channel 2.
    EXPECT_EQ(std::vector<uint8_t>(first, first + 300), ChannelPattern(format, 100, 1));
}

}  // namespace
