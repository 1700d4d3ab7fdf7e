// The merge's overwrite question and replacement go by the name on disk: on a case-sensitive file
// system a recording in another case is another file; a case-folding one answers for it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folder.h"
#include "platform/SystemCalls.h"
#include "tests/faults/JobRun.h"
#include "tests/support/CaseFolding.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

class OnDiskNames : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100).WriteTo(card + "/T001.WAV"));
        SplitRequest request;
        request.rows = {RowOf(card + "/T001.WAV")};
        request.outFolder = temp.MakeFolder("mono");
        ASSERT_EQ(RunSplit(request).outcome.result, JobResult::Completed);
        recording = testsupport::ReadFileBytes(card + "/T001.WAV");
    }

    testsupport::TempFolder temp;
    std::string card = temp.MakeFolder("card");
    std::vector<uint8_t> recording;
};

TEST_F(OnDiskNames, OnACaseSensitiveFileSystemTheRecordingIsNeitherAskedAboutNorReplaced)
{
    const JobRun run = RunMerge(MergeOf(temp.File("mono/T001"), "T001", card, {1, 2}));
    EXPECT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_TRUE(run.questions.empty());
    EXPECT_EQ(testsupport::ReadFileBytes(card + "/T001.WAV"), recording);
    EXPECT_TRUE(std::filesystem::exists(card + "/T001.wav"));
}

TEST_F(OnDiskNames, OnACaseFoldingFileSystemTheQuestionNamesTheFileAsItStandsAndItIsReplaced)
{
    const JobRun run = [&] {
        testsupport::CaseFoldingFileSystem folding;
        return RunMerge(MergeOf(temp.File("mono/T001"), "T001", card, {1, 2}));
    }();
    EXPECT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    ASSERT_EQ(run.questions.size(), 1u);
    EXPECT_EQ(run.questions[0].rfind(card + "/T001.WAV\r\n", 0), 0u) << run.questions[0];
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(card)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"T001.WAV"});
    EXPECT_NE(testsupport::ReadFileBytes(card + "/T001.WAV"), recording) << "the merged file took its place";
}

// The split's mono files go by the same rule: a file in the stem folder that differs from a mono
// file's name only in case is another file.
TEST_F(OnDiskNames, TheSplitLeavesAMonoFileInAnotherCaseAlone)
{
    const std::string other = temp.File("mono/T001/T001_1.WAV");
    ASSERT_TRUE(testsupport::WriteFileBytes(other, {1, 2, 3}));
    std::filesystem::remove(temp.File("mono/T001/T001_1.wav"));
    SplitRequest request;
    request.rows = {RowOf(card + "/T001.WAV", 0x1)};
    request.outFolder = temp.File("mono");
    const JobRun run = RunSplit(request);
    EXPECT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_TRUE(run.questions.empty());
    EXPECT_EQ(testsupport::ReadFileBytes(other), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(temp.File("mono/T001/T001_1.wav")));
}

}  // namespace
}  // namespace faulttest
