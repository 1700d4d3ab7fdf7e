// What another user's files and folders, and a file system without locks, do to the jobs: each
// case its own reason, never "held".
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "job/JobTexts.h"
#include "platform/SystemCalls.h"
#include "tests/faults/JobRun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};

// A process id that no process has now: a child's that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

class PermissionsAndLocks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
        ASSERT_TRUE(WaveBuilder()
                        .Fmt(WaveFormat::Pcm(2, 16, 48000))
                        .DataFrames(100)
                        .WriteTo(temp.MakeFolder("src") + "/take.wav"));
        SplitRequest request;
        request.rows = {RowOf(temp.File("src/take.wav"))};
        request.outFolder = temp.MakeFolder("mono");
        ASSERT_EQ(RunSplit(request).outcome.result, JobResult::Completed);
        ASSERT_EQ(chmod(out.c_str(), 0777), 0);
    }

    // The merge of the set into out, run as the other user; its outcome's message and reports
    // travel back through the exit status: 0 when check(run) holds.
    int MergeAsOtherUser(const std::function<bool(const JobRun&)>& check, bool sync = false)
    {
        return testsupport::AsOtherUser([&] {
            MergeRequest request = MergeOf(temp.File("mono/take"), "take", out, {1, 2});
            request.sync = sync;
            const JobRun run = RunMerge(request);
            if (!check(run)) {
                std::fprintf(stderr, "%s\n", run.outcome.message.c_str());
                for (const std::string& report : run.reports) {
                    std::fprintf(stderr, "report: %s\n", report.c_str());
                }
                return 1;
            }
            return 0;
        });
    }

    testsupport::TempFolder temp;
    std::string out = temp.MakeFolder("out");
    std::string final = out + "/take.wav";
};

TEST_F(PermissionsAndLocks, AnOldOutputThatMayNotBeReadCannotBeReplacedAndSaysSo)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(final, kOld));
    ASSERT_EQ(chmod(final.c_str(), 0600), 0);
    EXPECT_EQ(MergeAsOtherUser([&](const JobRun& run) {
                  return run.outcome.result == JobResult::Failed &&
                         run.outcome.message ==
                             final + "\r\n\r\nThe existing file cannot be replaced: Permission denied.";
              }),
              0);
    EXPECT_EQ(testsupport::ReadFileBytes(final), kOld);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1) << "a temporary file was left";
}

TEST_F(PermissionsAndLocks, AnotherUsersLeftoverIsSkippedWithANoteAndTheJobGoesOn)
{
    const std::string leftover = ".take.wav." + std::to_string(EndedProcess()) + "-1.tmp";
    ASSERT_TRUE(testsupport::WriteFileBytes(out + "/" + leftover, kOld));
    ASSERT_EQ(chmod((out + "/" + leftover).c_str(), 0600), 0);
    EXPECT_EQ(MergeAsOtherUser([&](const JobRun& run) {
                  return run.outcome.result == JobResult::Completed && run.reports.size() == 1 &&
                         run.reports[0] == final + "\r\n\r\n" + file_text::LeftoverSkipped({leftover});
              }),
              0);
    EXPECT_TRUE(std::filesystem::exists(final));
    EXPECT_EQ(testsupport::ReadFileBytes(out + "/" + leftover), kOld);
}

// A drop folder may be written and searched but not read: the jobs write into it, except where
// the output must be flushed there, which is refused before anything is written.
TEST_F(PermissionsAndLocks, ADropFolderTakesOutputsButNoFlushedOne)
{
    ASSERT_EQ(chmod(out.c_str(), 0733), 0);
    EXPECT_EQ(MergeAsOtherUser(
                  [&](const JobRun& run) {
                      return run.outcome.result == JobResult::Failed &&
                             run.outcome.message == final + "\r\n\r\n" + file_text::kFolderNotFlushable;
                  },
                  true),
              0);
    EXPECT_FALSE(std::filesystem::exists(final));
    EXPECT_EQ(MergeAsOtherUser([&](const JobRun& run) { return run.outcome.result == JobResult::Completed; }), 0);
    EXPECT_TRUE(std::filesystem::exists(final));
    EXPECT_EQ(testsupport::AsOtherUser([&] {
                  SplitRequest request;
                  request.rows = {RowOf(temp.File("src/take.wav"))};
                  request.outFolder = out;
                  return RunSplit(request).outcome.result == JobResult::Completed ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(std::filesystem::exists(out + "/take/take_2.wav"));
}

int NoLocks(int, int)
{
    errno = ENOLCK;
    return -1;
}

TEST_F(PermissionsAndLocks, AFileSystemWithoutLocksLetsTheJobGoOnWithOneNote)
{
    platform::SystemCalls noLocks{::pread, ::pwrite};
    noLocks.flock = NoLocks;
    platform::SetSystemCalls(&noLocks);
    const JobRun run = RunMerge(MergeOf(temp.File("mono/take"), "take", out, {1, 2}));
    platform::SetSystemCalls(nullptr);
    EXPECT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_EQ(run.reports, std::vector<std::string>{out + "\r\n\r\n" + set_text::kNoLocks});
}

int BrokenLocks(int, int)
{
    errno = EBADF;
    return -1;
}

// A lock that fails for another reason than a holder is said for what it is, before anything
// is written.
TEST_F(PermissionsAndLocks, ALockThatFailsIsNamedWithItsReason)
{
    platform::SystemCalls broken{::pread, ::pwrite};
    broken.flock = BrokenLocks;
    platform::SetSystemCalls(&broken);
    const JobRun run = RunMerge(MergeOf(temp.File("mono/take"), "take", out, {1, 2}));
    platform::SetSystemCalls(nullptr);
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message, temp.File("mono/take") + "\r\n\r\n" + set_text::LockFailed(EBADF));
    EXPECT_FALSE(std::filesystem::exists(final));
}

}  // namespace
}  // namespace faulttest
