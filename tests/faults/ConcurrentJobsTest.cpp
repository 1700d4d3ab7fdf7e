// Jobs in several processes at once: readers of a set share it, a split that replaces it excludes
// them, and of the merges into one file exactly one writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "job/JobTexts.h"
#include "job/RecordingInfo.h"
#include "tests/faults/JobRun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr uint32_t kFrames = 4096;
constexpr int kChannels = 8;

// A take whose every sample byte is value, so a merge of mixed takes shows both values.
WaveBuilder Take(uint8_t value)
{
    return WaveBuilder()
        .Fmt(WaveFormat::Pcm(kChannels, 16, 48000))
        .Data(std::vector<uint8_t>(kFrames * kChannels * 2, value));
}

// Stops the job at its first block moved (the output is made, its locks are held) and tells the
// test so through a pipe; goes on when the test writes to the other.
class PausingProgress : public CancellingProgress {
public:
    PausingProgress(int told, int resume) : m_told(told), m_resume(resume) {}
    void SetPos(uint32_t position) override
    {
        CancellingProgress::SetPos(position);
        if (!m_paused) {
            m_paused = true;
            char byte = 'W';
            (void)!write(m_told, &byte, 1);
            (void)!read(m_resume, &byte, 1);
        }
    }

private:
    int m_told;
    int m_resume;
    bool m_paused = false;
};

// A job in a process of its own. It waits for Start, may pause at its first block (Paused then
// says so), and hands back its outcome and first report.
class JobProcess {
public:
    explicit JobProcess(const std::function<JobRun(CancellingProgress*)>& job, bool pause = false)
    {
        int pipes[4][2];
        for (auto& fds : pipes) {
            if (pipe(fds) != 0) {
                ADD_FAILURE() << "pipe";
            }
        }
        m_pid = fork();
        if (m_pid == 0) {
            char byte = 0;
            (void)!read(pipes[0][0], &byte, 1);
            PausingProgress pausing(pipes[1][1], pipes[2][0]);
            CancellingProgress plain;
            JobRun run = job(pause ? &pausing : &plain);
            std::string result(1, static_cast<char>('0' + static_cast<int>(run.outcome.result)));
            result += run.outcome.message;
            (void)!write(pipes[3][1], result.data(), result.size());
            _exit(0);
        }
        m_start = pipes[0][1];
        m_told = pipes[1][0];
        m_resume = pipes[2][1];
        m_result = pipes[3][0];
        for (int fd : {pipes[0][0], pipes[1][1], pipes[2][0], pipes[3][1]}) {
            close(fd);
        }
    }
    ~JobProcess()
    {
        for (int fd : {m_start, m_told, m_resume, m_result}) {
            close(fd);
        }
    }

    void Start() { (void)!write(m_start, "g", 1); }
    // Waits until the job pauses at its first block (true) or ends before it (false).
    bool Paused()
    {
        char byte = 0;
        return read(m_told, &byte, 1) == 1;
    }
    void Resume() { (void)!write(m_resume, "g", 1); }
    JobOutcome Finish()
    {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(m_result, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        JobOutcome outcome;
        if (text.empty() || !WIFEXITED(status)) {
            outcome.result = JobResult::Failed;
            outcome.message = "the job's process died";
            return outcome;
        }
        outcome.result = static_cast<JobResult>(text[0] - '0');
        outcome.message = text.substr(1);
        return outcome;
    }

private:
    pid_t m_pid = -1;
    int m_start = -1;
    int m_told = -1;
    int m_resume = -1;
    int m_result = -1;
};

// Which take the merged file's samples came from: its sample byte value, 0 for a mix.
uint8_t TakeOf(const std::string& path)
{
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    const char kData[] = {'d', 'a', 't', 'a'};
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], kData, 4) != 0) {
        at += 8 + testsupport::LE32At(bytes, at + 4);
        at += at & 1;
    }
    if (at + 8 + kFrames * kChannels * 2 > bytes.size()) {
        return 0;
    }
    const uint8_t value = bytes[at + 8];
    for (std::size_t i = 0; i < kFrames * kChannels * 2; ++i) {
        if (bytes[at + 8 + i] != value) {
            return 0;
        }
    }
    return value;
}

class ConcurrentJobs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Take(0x11).WriteTo(temp.MakeFolder("old") + "/take.wav"));
        ASSERT_TRUE(Take(0x22).WriteTo(temp.MakeFolder("new") + "/take.wav"));
        ASSERT_EQ(Split("old").outcome.result, JobResult::Completed);
    }

    JobRun Split(const std::string& which, CancellingProgress* progress = nullptr)
    {
        SplitRequest request;
        request.rows = {RowOf(temp.File(which + "/take.wav"))};
        request.outFolder = mono;
        return RunSplit(request, progress);
    }

    JobRun Merge(const std::string& into, CancellingProgress* progress = nullptr)
    {
        return RunMerge(MergeOf(set, "take", into, {1, 2, 3, 4, 5, 6, 7, 8}), progress);
    }

    testsupport::TempFolder temp;
    std::string mono = temp.MakeFolder("mono");
    std::string set = mono + "/take";
};

TEST_F(ConcurrentJobs, ASplitThatReplacesTheSetRefusesMergesAndOneThatReadsItRefusesTheSplit)
{
    const std::string poly = temp.MakeFolder("poly");
    // The split holds the set from before its first channel: every merge is refused at once.
    {
        JobProcess split([&](CancellingProgress* p) { return Split("new", p); }, true);
        split.Start();
        ASSERT_TRUE(split.Paused());
        const JobRun merge = Merge(poly);
        EXPECT_EQ(merge.outcome.result, JobResult::Failed);
        EXPECT_EQ(merge.outcome.message, set + "\r\n\r\n" + set_text::kBeingWritten);
        split.Resume();
        EXPECT_EQ(split.Finish().result, JobResult::Completed);
    }
    // A merge holds it for its whole run: the split is refused and the set stays the new take.
    JobProcess merge([&](CancellingProgress* p) { return Merge(poly, p); }, true);
    merge.Start();
    ASSERT_TRUE(merge.Paused());
    const JobRun split = Split("old");
    EXPECT_EQ(split.outcome.result, JobResult::Failed);
    EXPECT_EQ(split.outcome.message, set + "\r\n\r\n" + set_text::kBeingRead);
    merge.Resume();
    EXPECT_EQ(merge.Finish().result, JobResult::Completed);
    EXPECT_EQ(TakeOf(poly + "/take.wav"), 0x22);
}

// Free-running rounds: a split replacing the set while two merges read it. Each merge writes
// the old take or the new one whole, or is refused by name; never a mix.
TEST_F(ConcurrentJobs, MergesBesideASplitGetOneTakeWholeOrAreRefused)
{
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string take = round % 2 == 0 ? "new" : "old";
        const std::string polyA = temp.MakeFolder("a" + std::to_string(round));
        const std::string polyB = temp.MakeFolder("b" + std::to_string(round));
        JobProcess split([&](CancellingProgress* p) { return Split(take, p); });
        JobProcess mergeA([&](CancellingProgress* p) { return Merge(polyA, p); });
        JobProcess mergeB([&](CancellingProgress* p) { return Merge(polyB, p); });
        for (JobProcess* job : {&split, &mergeA, &mergeB}) {
            job->Start();
        }
        const JobOutcome splitOutcome = split.Finish();
        if (splitOutcome.result != JobResult::Completed) {
            EXPECT_EQ(splitOutcome.message, set + "\r\n\r\n" + set_text::kBeingRead);
        }
        for (auto [job, poly] : {std::pair{&mergeA, polyA}, std::pair{&mergeB, polyB}}) {
            const JobOutcome outcome = job->Finish();
            if (outcome.result == JobResult::Completed) {
                const uint8_t value = TakeOf(poly + "/take.wav");
                EXPECT_TRUE(value == 0x11 || value == 0x22) << "a mix of takes in " << poly;
            } else {
                EXPECT_EQ(outcome.message, set + "\r\n\r\n" + set_text::kBeingWritten);
            }
        }
    }
}

// Of merges into one file that start together exactly one writes; the others are refused by
// name at once, and the file it writes is whole.
TEST_F(ConcurrentJobs, OfMergesIntoOneFileExactlyOneWrites)
{
    const std::string poly = temp.MakeFolder("poly");
    for (const int jobs : {2, 4}) {
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(std::to_string(jobs) + " merges, round " + std::to_string(round));
            std::vector<std::unique_ptr<JobProcess>> merges;
            for (int i = 0; i < jobs; ++i) {
                merges.push_back(
                    std::make_unique<JobProcess>([&](CancellingProgress* p) { return Merge(poly, p); }, true));
            }
            for (auto& merge : merges) {
                merge->Start();
            }
            std::vector<JobProcess*> writing;
            for (auto& merge : merges) {
                if (merge->Paused()) {
                    writing.push_back(merge.get());
                }
            }
            EXPECT_EQ(writing.size(), 1u);
            for (JobProcess* merge : writing) {
                merge->Resume();
            }
            int completed = 0;
            for (auto& merge : merges) {
                const JobOutcome outcome = merge->Finish();
                if (outcome.result == JobResult::Completed) {
                    ++completed;
                } else {
                    EXPECT_EQ(outcome.message, poly + "/take.wav\r\n\r\n" + file_text::kAnotherJobWrites);
                }
            }
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(TakeOf(poly + "/take.wav"), 0x11);
        }
    }
}

TEST_F(ConcurrentJobs, TwoMergesAndAnInfoReadOneSetTogether)
{
    const std::string polyA = temp.MakeFolder("a");
    const std::string polyB = temp.MakeFolder("b");
    JobProcess first([&](CancellingProgress* p) { return Merge(polyA, p); }, true);
    first.Start();
    ASSERT_TRUE(first.Paused());
    const JobRun second = Merge(polyB);
    EXPECT_EQ(second.outcome.result, JobResult::Completed) << second.outcome.message;
    RecordingInfo info;
    EXPECT_EQ(ReadRecordingInfo((set + "/take_1.wav").c_str(), &info), 1) << info.problem;
    first.Resume();
    EXPECT_EQ(first.Finish().result, JobResult::Completed);
    EXPECT_EQ(TakeOf(polyA + "/take.wav"), 0x11);
    EXPECT_EQ(TakeOf(polyB + "/take.wav"), 0x11);
}

}  // namespace
}  // namespace faulttest
