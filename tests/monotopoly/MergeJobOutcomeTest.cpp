// How a merge ends: status texts, cancel, the overwrite question, refusals, failed writes and length warnings.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "tests/monotopoly/MergeJobFixture.h"

namespace mergetest {
namespace {

using mergetest::PrintTo;

const WaveFormat kMono24 = WaveFormat::Pcm(1, 24, 48000);

bool FolderIsEmpty(const std::string& folder)
{
    return std::filesystem::is_empty(folder);
}

TEST_F(MergeJobTest, StatusLinesNameTheConversionThenTheStemAndItsFinish)
{
    WriteMonoChannel(1, kMono16, 100);
    const MergeRun run = Run(Channels({1}));
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_EQ(run.line1.texts, std::vector<std::string>{"Mono to Poly"});
    EXPECT_EQ(run.line2.texts, (std::vector<std::string>{"take", "take\tFinish !"}));
}

TEST_F(MergeJobTest, WithoutAStemAsksToSelectOneAndDoesNothingElse)
{
    WriteMonoChannel(1, kMono16, 100);
    MergeRequest request;
    request.srcFolder = src;
    request.outFolder = out;
    request.present = Channels({1});
    const MergeRun run = RunRequest(request);
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message, "Please select target file, first.");
    EXPECT_EQ(run.reports, std::vector<std::string>{"Please select target file, first."});
    EXPECT_TRUE(run.line1.texts.empty());
    EXPECT_TRUE(run.line2.texts.empty());
    EXPECT_TRUE(FolderIsEmpty(out));
}

TEST_F(MergeJobTest, CancelRemovesTheOutputAndStillShowsTheFinish)
{
    WriteMonoChannel(1, kMono16, 3000);
    WriteMonoChannel(2, kMono16, 3000);
    const MergeRun run = Run(Channels({1, 2}), 1, Answer::Ok, 1);
    EXPECT_EQ(run.outcome.result, JobResult::Cancelled);
    EXPECT_EQ(run.progress.positions, std::vector<uint32_t>{2048});
    EXPECT_EQ(run.line2.Last(), "take\tFinish !");
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(FolderIsEmpty(out));
}

// The flag is up before the job reads a block (the user pressed Cancel at once): the job ends
// with its Finish status all the same, and nothing is written.
TEST_F(MergeJobTest, CancelBeforeTheFirstBlockStillShowsTheFinish)
{
    WriteMonoChannel(1, kMono16, 3000);
    MergeRequest request;
    request.hasStem = true;
    request.stem = "take";
    request.srcFolder = src;
    request.outFolder = out;
    request.present = Channels({1});
    MergeRun run;
    CancelFlag cancel{1};
    run.outcome = RunMergeJob(
        request, &run.line1, &run.line2, &run.progress, &cancel, [](const std::string&) { return Answer::Ok; },
        [&](const std::string& text) { run.reports.push_back(text); });
    EXPECT_EQ(run.outcome.result, JobResult::Cancelled);
    EXPECT_TRUE(run.progress.positions.empty());
    EXPECT_EQ(run.line2.Last(), "take\tFinish !");
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(FolderIsEmpty(out));
}

const char kOverwriteQuestionTail[] =
    "\r\n\r\nOver write this file ?\r\n(If you click \"OK\", this file will be deleted.)";

TEST_F(MergeJobTest, OverwriteAnsweredOkReplacesTheOldFile)
{
    WriteMonoChannel(1, kMono16, 100);
    ASSERT_TRUE(testsupport::WriteFileBytes(OutputPath(), BytesOf("old contents")));
    const MergeRun run = Run(Channels({1}), 1, Answer::Ok);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_EQ(run.questions, std::vector<std::string>{OutputPath() + kOverwriteQuestionTail});
    const std::vector<uint8_t> file = Output();
    EXPECT_EQ(testsupport::TextAt(file, 0, 4), "RIFF");
    EXPECT_EQ(LE32At(file, 4), file.size() - 8);
}

TEST_F(MergeJobTest, OverwriteAnsweredCancelKeepsTheOldFileAndEndsAtOnce)
{
    WriteMonoChannel(1, kMono16, 100);
    ASSERT_TRUE(testsupport::WriteFileBytes(OutputPath(), BytesOf("old contents")));
    const MergeRun run = Run(Channels({1}), 1, Answer::Cancel);
    EXPECT_EQ(run.outcome.result, JobResult::Refused);
    EXPECT_EQ(run.questions.size(), 1u);
    EXPECT_EQ(Output(), BytesOf("old contents"));
    EXPECT_EQ(run.line2.texts, std::vector<std::string>{"take"});
    EXPECT_TRUE(run.reports.empty());
}

class MergeRefusal;

// A set the merge must refuse: the file at fault, and words of the reason.
struct RefusalCase {
    const char* name;
    std::function<void(MergeRefusal&)> makeSet;
    std::vector<int> present;
    int faultyChannel;  // 0: the message names the output file
    const char* reason;
};

class MergeRefusal : public MergeJobTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    void WriteMono(int number, const WaveFormat& format) { WriteMonoChannel(number, format, 100); }
    void Write(int number, const WaveBuilder& wave) { WriteChannel(number, wave); }
};

// The user already agreed to overwrite: the old file must survive a refusal all the same.
TEST_P(MergeRefusal, NamesTheFileAndTheReasonAndLeavesTheOldOutputAlone)
{
    const RefusalCase& c = GetParam();
    c.makeSet(*this);
    ASSERT_TRUE(testsupport::WriteFileBytes(OutputPath(), BytesOf("old contents")));
    std::array<bool, 8> present{};
    for (int number : c.present) {
        present[number - 1] = true;
    }
    const MergeRun run = Run(present, 1, Answer::Ok);
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    const std::string named = c.faultyChannel == 0 ? OutputPath() : ChannelPath(c.faultyChannel);
    EXPECT_EQ(run.outcome.message.rfind(named + "\r\n\r\n", 0), 0u) << run.outcome.message;
    EXPECT_NE(run.outcome.message.find(c.reason), std::string::npos) << run.outcome.message;
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_EQ(Output(), BytesOf("old contents"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 1);
}

WaveFormat WithBlockAlign(WaveFormat format, uint16_t blockAlign)
{
    format.blockAlign = blockAlign;
    return format;
}

WaveFormat WithTag(WaveFormat format, uint16_t tag)
{
    format.formatTag = tag;
    return format;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MergeRefusal,
    ::testing::Values(
        RefusalCase{"NoChannelSelected", [](MergeRefusal&) {}, {}, 0, "No channel file"},
        RefusalCase{
            "MissingChannelFile", [](MergeRefusal& set) { set.WriteMono(1, kMono16); }, {1, 2}, 2, "does not exist"},
        RefusalCase{"LeadNotRiffWave",
                    [](MergeRefusal& set) { set.Write(1, WaveBuilder().RiffId("RIFX").Fmt(kMono16).DataFrames(10)); },
                    {1},
                    1,
                    "not a RIFF/WAVE"},
        RefusalCase{"Rf64",
                    [](MergeRefusal& set) { set.Write(1, WaveBuilder().RiffId("RF64").Fmt(kMono16).DataFrames(10)); },
                    {1},
                    1,
                    "RF64"},
        RefusalCase{"NoDataChunk",
                    [](MergeRefusal& set) { set.Write(1, WaveBuilder().Fmt(kMono16)); },
                    {1},
                    1,
                    "no data chunk"},
        RefusalCase{"NoFmtChunk",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, kMono16);
                        set.Write(3, WaveBuilder().Data(std::vector<uint8_t>(20)));
                    },
                    {1, 3},
                    3,
                    "no fmt chunk"},
        RefusalCase{"NoWholeBytePerSample",
                    [](MergeRefusal& set) { set.WriteMono(1, WithBlockAlign(WaveFormat::Pcm(2, 4, 8000), 3)); },
                    {1},
                    1,
                    "4 bits per sample"},
        RefusalCase{"StereoChannelFile",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, kMono16);
                        set.WriteMono(2, WaveFormat::Pcm(2, 16, 48000));
                    },
                    {1, 2},
                    2,
                    "2 channels"},
        RefusalCase{"OtherDepth",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, kMono24);
                        set.WriteMono(4, kMono16);
                    },
                    {1, 4},
                    4,
                    "16 bits per sample instead of 24"},
        RefusalCase{"OtherRate",
                    [](MergeRefusal& set) {
                        set.WriteMono(2, kMono16);
                        set.WriteMono(3, WaveFormat::Pcm(1, 16, 44100));
                    },
                    {2, 3},
                    3,
                    "44100 Hz instead of 48000 Hz"},
        RefusalCase{"OtherSampleFormat",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, WaveFormat::Pcm(1, 32, 48000));
                        set.WriteMono(2, WaveFormat::Float(1, 48000));
                    },
                    {1, 2},
                    2,
                    "IEEE float instead of PCM"},
        RefusalCase{"OtherContainer",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, WaveFormat::Pcm(1, 20, 48000));
                        set.WriteMono(2, WithBlockAlign(WaveFormat::Pcm(1, 20, 48000), 4));
                    },
                    {1, 2},
                    2,
                    "4-byte samples instead of 3-byte"},
        // A merged fmt says PCM, float, A-law or µ-law; ADPCM blocks would be mislabelled.
        RefusalCase{"NoneOfTheMergedCodings",
                    [](MergeRefusal& set) { set.WriteMono(1, WithTag(WaveFormat::Pcm(1, 8, 8000), 2)); },
                    {1},
                    1,
                    "format 0x0002"},
        RefusalCase{"MuLawBesideALaw",
                    [](MergeRefusal& set) {
                        set.WriteMono(1, WithTag(WaveFormat::Pcm(1, 8, 8000), 6));
                        set.WriteMono(2, WithTag(WaveFormat::Pcm(1, 8, 8000), 7));
                    },
                    {1, 2},
                    2,
                    "\xC2\xB5-law instead of A-law"}),
    CaseName());

TEST_F(MergeJobTest, AFolderInTheOutputsPlaceIsNotDeleted)
{
    WriteMonoChannel(1, kMono16, 100);
    std::filesystem::create_directory(OutputPath());
    const MergeRun run = Run(Channels({1}), 1, Answer::Ok);
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message,
              OutputPath() + "\r\n\r\nThe file could not be created: a file or folder of this name exists.");
    EXPECT_TRUE(std::filesystem::is_directory(OutputPath()));
}

TEST_F(MergeJobTest, PathsLongerThan259BytesAreRefusedNotCut)
{
    const std::string stem(250, 's');
    MergeRequest request;
    request.hasStem = true;
    request.stem = stem;
    request.srcFolder = src;
    request.outFolder = out;
    request.present = Channels({1});
    const MergeRun run = RunRequest(request);
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message, out + "/" + stem + ".wav\r\n\r\nThe path is longer than 259 bytes.");
    EXPECT_TRUE(FolderIsEmpty(out));
}

struct OutputFolderCase {
    const char* name;
    std::function<std::string(const testsupport::TempFolder&)> makeFolder;
};

class MergeOutputFolder : public MergeJobTest, public ::testing::WithParamInterface<OutputFolderCase> {};

TEST_P(MergeOutputFolder, ThatCannotTakeTheFileGivesAMessageAndLeavesNothing)
{
    WriteMonoChannel(1, kMono16, 100);
    out = GetParam().makeFolder(temp);
    if (out.empty()) {
        GTEST_SKIP() << "permission bits do not bind this user";
    }
    const MergeRun run = Run(Channels({1}));
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message.rfind(OutputPath() + "\r\n\r\n", 0), 0u) << run.outcome.message;
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_FALSE(std::filesystem::exists(OutputPath()));
    chmod(out.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MergeOutputFolder,
    ::testing::Values(OutputFolderCase{"Missing",
                                       [](const testsupport::TempFolder& folders) { return folders.File("gone"); }},
                      OutputFolderCase{"AFile",
                                       [](const testsupport::TempFolder& folders) {
                                           testsupport::WriteFileBytes(folders.File("plain"), BytesOf("x"));
                                           return folders.File("plain");
                                       }},
                      OutputFolderCase{"ReadOnly",
                                       [](const testsupport::TempFolder& folders) {
                                           if (geteuid() == 0) {
                                               return std::string();
                                           }
                                           const std::string folder = folders.MakeFolder("locked");
                                           chmod(folder.c_str(), 0555);
                                           return folder;
                                       }}),
    CaseName());

// The file size limit makes writes past it fail with EFBIG, as a full disk fails them with ENOSPC.
TEST_F(MergeJobTest, AWriteThatFailsRemovesTheOutputAndSaysWhy)
{
    WriteMonoChannel(1, kMono16, 20000);
    WriteMonoChannel(2, kMono16, 20000);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 40000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const MergeRun run = Run(Channels({1, 2}));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message.rfind(OutputPath() +
                                            "\r\n\r\nThe file is larger than this system lets Trackmason write",
                                        0),
              0u)
        << run.outcome.message;
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_TRUE(FolderIsEmpty(out));
}

// Channel files whose samples do not cover the merged length exactly.
struct LengthCase {
    const char* name;
    uint32_t leadFrames;
    uint32_t leadStatedFrames;  // > leadFrames: a truncated recording
    uint32_t secondFrames;
    int warnedChannel;
    const char* warning;
    uint32_t mergedFrames;
};

class MergeLengths : public MergeJobTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MergeLengths, MergeWhatIsThereWithSilenceAndWarn)
{
    const LengthCase& c = GetParam();
    const std::vector<uint8_t> lead = MonoSamples(kMono16, c.leadFrames, 0);
    const std::vector<uint8_t> second = MonoSamples(kMono16, c.secondFrames, 1);
    WriteChannel(1, WaveBuilder().Fmt(kMono16).Data(lead).StatedSize(c.leadStatedFrames * 2));
    // Bytes after the data chunk must never stand in for samples.
    WriteChannel(2, WaveBuilder().Fmt(kMono16).Data(second).Chunk("XTRA", std::vector<uint8_t>(4000, 0xEE)));
    const MergeRun run = Run(Channels({1, 2}));
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].rfind(ChannelPath(c.warnedChannel) + "\r\n\r\n", 0), 0u) << run.reports[0];
    EXPECT_NE(run.reports[0].find(c.warning), std::string::npos) << run.reports[0];

    const std::vector<uint8_t> file = Output();
    const WrittenChunk data = ChunkNamed(WalkWritten(file), "data");
    EXPECT_EQ(run.progress.upper, c.mergedFrames * 2);
    std::array<std::vector<uint8_t>, 8> mono{lead, second};
    const std::vector<uint8_t> expected = Interleaved(mono, 2, 2, c.mergedFrames * 2);
    EXPECT_EQ(BytesAt(file, data.position + 8, data.size), [&] {
        std::vector<uint8_t> padded = expected;
        padded.resize(data.size, 0);
        return padded;
    }());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MergeLengths,
    ::testing::Values(LengthCase{"TruncatedLead", 500, 2000, 500, 1, "only 1000 are in the file", 500},
                      LengthCase{"ShorterChannel", 1500, 1500, 100, 2, "fewer sample bytes than the lead", 1500},
                      LengthCase{"LongerChannel", 300, 300, 1500, 2, "more sample bytes than the lead", 300}),
    CaseName());

}  // namespace
}  // namespace mergetest

namespace mergetest {
namespace {

// Channel files past 8 (a 16-channel split writes _9 to _16) are named after the merge.
struct BeyondEightCase {
    const char* name;
    std::vector<std::string> extraFiles;  // in the source folder, beside take_1.wav and take_2.wav
    std::string warning;  // the reason in the one report after the merge; empty: no report
};

class ChannelsBeyondEight : public MergeJobTest, public ::testing::WithParamInterface<BeyondEightCase> {};

TEST_P(ChannelsBeyondEight, AreNamedAfterTheMerge)
{
    const BeyondEightCase& c = GetParam();
    WriteMonoChannel(1, WaveFormat::Pcm(1, 16, 48000), 100);
    WriteMonoChannel(2, WaveFormat::Pcm(1, 16, 48000), 100);
    for (const std::string& name : c.extraFiles) {
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).DataFrames(100).WriteTo(src + "/" + name));
    }
    const MergeRun run = Run(Channels({1, 2}));
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    if (c.warning.empty()) {
        EXPECT_TRUE(run.reports.empty());
    } else {
        EXPECT_EQ(run.reports, std::vector<std::string>{OutputPath() + "\r\n\r\n" + c.warning});
    }
    EXPECT_EQ(LE16At(Output(), 12 + 866 + 10), 2) << "channels 1 and 2 are merged all the same";
}

std::vector<std::string> SixteenChannelNames()
{
    std::vector<std::string> names;
    for (int n = 16; n >= 3; --n) {
        names.push_back("take_" + std::to_string(n) + ".wav");
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ChannelsBeyondEight,
    ::testing::Values(
        BeyondEightCase{"NoneBeyondEight", {"take_8.wav"}, ""},
        BeyondEightCase{"NineToSixteen", SixteenChannelNames(),
                        "The set also holds take_9.wav, take_10.wav, take_11.wav, take_12.wav, take_13.wav, "
                        "take_14.wav, take_15.wav, take_16.wav, which were not merged: a merged file holds channels "
                        "1 to 8 only."},
        BeyondEightCase{"OnlyTwelve",
                        {"take_12.wav"},
                        "The set also holds take_12.wav, which was not merged: a merged file holds channels 1 to 8 "
                        "only."},
        BeyondEightCase{"NamesOfNoChannelPastEight", {"take_09.wav", "takes_9.wav", "take_9b.wav", "take_x.wav"}, ""}),
    CaseName());

}  // namespace
}  // namespace mergetest
