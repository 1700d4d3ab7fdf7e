// A source that another process holds, or that was deleted after the folder was listed: the job
// names it and why, writes nothing for it, and keeps what it completed before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "monotopoly/ProbeChannels.h"
#include "polytomono/ScanWaveFolder.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Another process that holds the file's flock, as a recorder or editor that has it open without
// sharing would, until this object goes.
class HeldByAnotherProcess {
public:
    // Returns only once the child has answered on the ready pipe, so a job started afterwards is
    // certain to meet the lock. The release pipe carries no data: its closing is the signal for
    // the child to exit.
    explicit HeldByAnotherProcess(const std::string& path)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            const int fd = open(path.c_str(), O_RDONLY);
            // LOCK_NB makes a lock already held elsewhere show up as 'n' instead of blocking the
            // child, and with it the parent, which waits for this byte.
            const char held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            // The child must drop its inherited copy of the write end. Otherwise the read below
            // would never see end of file when the parent closes its own copy, and waitpid in the
            // destructor would hang.
            close(release[1]);
            (void)!write(ready[1], &held, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);
            // The exit closes fd and so gives up the flock. _exit rather than exit, because the
            // child is a copy of the test process and must not run its exit handlers or flush its
            // buffered output a second time.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies before answering makes the read below
        // return 0, which fails the expectation, instead of blocking forever.
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char held = 'n';
        EXPECT_EQ(read(ready[0], &held, 1), 1);
        EXPECT_EQ(held, 'y') << "the other process could not lock " << path;
        close(ready[0]);
    }
    ~HeldByAnotherProcess()
    {
        // Closing the last write end wakes the child with end of file; waiting for its exit then
        // ensures that the lock is gone before the next statement of the test runs.
        close(m_release);
        int status = 0;
        waitpid(m_child, &status, 0);
    }
    // A copy would close the same descriptor and wait for the same child twice.
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;
};

enum class Mishap { HeldByAnotherProcess, DeletedAfterListing };

void PrintTo(Mishap mishap, std::ostream* out)
{
    *out << (mishap == Mishap::HeldByAnotherProcess ? "HeldByAnotherProcess" : "DeletedAfterListing");
}

std::string NameOf(const testing::TestParamInfo<Mishap>& info)
{
    // Goes through PrintTo above, so the strings there become part of the test names and may hold
    // only letters, digits and underscores.
    return testing::PrintToString(info.param);
}

const char* ReasonFor(Mishap mishap)
{
    return mishap == Mishap::HeldByAnotherProcess ? "another program holds it" : "does not exist";
}

class SourceMishap : public testing::TestWithParam<Mishap> {
protected:
    void ExpectNamed(const JobRun& run, const std::string& path)
    {
        EXPECT_EQ(run.outcome.result, JobResult::Failed);
        // One report, equal to the outcome's message: a second report or a differing text fails as
        // well.
        EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
        EXPECT_TRUE(StartsWith(run.outcome.message, path + "\r\n\r\n")) << run.outcome.message;
        EXPECT_TRUE(Contains(run.outcome.message, ReasonFor(GetParam()))) << run.outcome.message;
    }

    // Must stay ahead of the folders below, whose initializers call it; members are initialized in
    // order of declaration.
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
    std::string reference = temp.MakeFolder("reference");
};

class SplitSourceMishap : public SourceMishap {};
class MergeSourceMishap : public SourceMishap {};

// Splits both rows undisturbed into the reference folder first, then again into out with the
// second source held or deleted. What the reference holds apart from b/ is what the failed job
// must leave behind.
TEST_P(SplitSourceMishap, NamesTheSourceAndKeepsTheRowsBefore)
{
    const std::string first = src + "/a.wav";
    const std::string second = src + "/b.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(3000).WriteTo(first));
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(3, 24, 48000)).DataFrames(3000).WriteTo(second));

    // The rows as the File List has them, in name order so that b.wav comes second.
    std::vector<WaveListRow> listed = ScanWaveFolder(src.c_str());
    std::sort(listed.begin(), listed.end(),
              [](const WaveListRow& a, const WaveListRow& b) { return a.fileName < b.fileName; });
    ASSERT_EQ(listed.size(), 2u);
    SplitRequest request;
    // The rows are built once, before the mishap, and serve both runs, so the deleted file is
    // still asked for by the second one.
    for (const WaveListRow& row : listed) {
        request.rows.push_back({row.fileName, src + "/" + row.fileName, row.channelMask});
    }
    request.outFolder = reference;
    ASSERT_EQ(RunSplit(request).outcome.result, JobResult::Completed);
    const OutputTree expected = Without(TreeOf(reference), "b/");

    request.outFolder = out;
    const SourceSnapshot firstSource({first});
    JobRun run;
    if (GetParam() == Mishap::HeldByAnotherProcess) {
        // Taken only in this branch, since a deleted source has nothing left to compare.
        const SourceSnapshot secondSource({second});
        {
            // The inner scope ends the other process before the source is compared, while run
            // outlives it.
            HeldByAnotherProcess holder(second);
            run = RunSplit(request);
        }
        secondSource.ExpectUnchanged();
    } else {
        ASSERT_EQ(std::remove(second.c_str()), 0);
        run = RunSplit(request);
    }
    ExpectNamed(run, second);
    // The names are compared first because a mismatch there prints both lists; the comparison of
    // the whole trees below only says that something differs.
    EXPECT_EQ(NamesOf(TreeOf(out)), NamesOf(expected));
    EXPECT_TRUE(TreeOf(out) == expected) << "the first row's mono files changed";
    firstSource.ExpectUnchanged();
}

TEST_P(MergeSourceMishap, NamesTheChannelFileAndWritesNothing)
{
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    const std::string lead = src + "/take_1.wav";
    const std::string second = src + "/take_2.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(3000).WriteTo(lead));
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(3000).WriteTo(second));
    MergeRequest request = MergeOf(src, "take", out, {});
    // Probed while both files still exist, so the request goes on listing channel 2 after its file
    // is deleted.
    request.present = ProbeChannels(src.c_str(), "take");
    const SourceSnapshot leadSource({lead});
    JobRun run;
    if (GetParam() == Mishap::HeldByAnotherProcess) {
        const SourceSnapshot secondSource({second});
        {
            HeldByAnotherProcess holder(second);
            run = RunMerge(request);
        }
        secondSource.ExpectUnchanged();
    } else {
        ASSERT_EQ(std::remove(second.c_str()), 0);
        run = RunMerge(request);
    }
    ExpectNamed(run, second);
    // The streamed text is evaluated only when the expectation fails, that is when the tree has
    // entries, so front() is not called on an empty list.
    EXPECT_TRUE(TreeOf(out).empty()) << NamesOf(TreeOf(out)).front();
    leadSource.ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Mishaps, SplitSourceMishap,
                         testing::Values(Mishap::HeldByAnotherProcess, Mishap::DeletedAfterListing), NameOf);
INSTANTIATE_TEST_SUITE_P(Mishaps, MergeSourceMishap,
                         testing::Values(Mishap::HeldByAnotherProcess, Mishap::DeletedAfterListing), NameOf);

}  // namespace
}  // namespace faulttest
