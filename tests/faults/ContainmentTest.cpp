// Outputs stay in the output folder: stem folders that are links, files and folders swapped for
// links while a split runs, stems of "." and "..", merge stems with "/", and one writer per set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const WaveFormat kStereo = WaveFormat::Pcm(2, 16, 48000);
const WaveFormat kMono = WaveFormat::Pcm(1, 16, 48000);

// Jobs read from src and may write only into out. elsewhere is the place that the planted links
// lead to, so a followed link shows up as a change there.
class Containment : public testing::Test {
protected:
    SplitRequest SplitOf(const std::string& path) const
    {
        SplitRequest request;
        request.rows = {RowOf(path)};
        request.outFolder = out;
        return request;
    }

    // Everything below the temp folder but the output folder.
    OutputTree Outside() const { return Without(TreeOf(temp.Path()), "out/"); }

    // Must stay the first member: the three folders below are made in it while the fixture is
    // being constructed, in order of declaration.
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
    std::string elsewhere = temp.MakeFolder("elsewhere");
};

TEST_F(Containment, AStemFolderThatIsALinkIsRefusedByName)
{
    ASSERT_TRUE(WaveBuilder().Fmt(kStereo).DataFrames(100).WriteTo(src + "/take.wav"));
    // Bears the name the split would give its first mono file, so a split that followed the link
    // would overwrite these three bytes.
    ASSERT_TRUE(testsupport::WriteFileBytes(elsewhere + "/take_1.wav", {1, 2, 3}));
    ASSERT_EQ(symlink(elsewhere.c_str(), (out + "/take").c_str()), 0);
    // Taken after the link is planted, so the comparison at the end covers the link's surroundings
    // as well as the source and elsewhere.
    const OutputTree before = TreeOf(temp.Path());
    const JobRun run = RunSplit(SplitOf(src + "/take.wav"));
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.outcome.message, out + "/take\r\n\r\nThis is a symbolic link, not a folder; Trackmason writes mono "
                                         "files only into a real folder.");
    EXPECT_TRUE(run.questions.empty());
    EXPECT_TRUE(TreeOf(temp.Path()) == before);
}

// A racer swaps an entry of the row for a link to a place outside the output folder, over and
// over, while splits run; whatever each split ends with, nothing outside changes.
struct RaceCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool swapFolder;  // the stem folder itself, else take_1.wav in it
};

class LinkRace : public Containment, public testing::WithParamInterface<RaceCase> {};

TEST_P(LinkRace, NeverSendsAWriteOutsideTheOutputFolder)
{
    ASSERT_TRUE(WaveBuilder().Fmt(kStereo).DataFrames(4000).WriteTo(src + "/take.wav"));
    const std::string victim = elsewhere + "/victim.wav";
    // 5000 equal bytes make any truncation or overwrite through the link visible in the tree
    // comparison.
    ASSERT_TRUE(testsupport::WriteFileBytes(victim, std::vector<uint8_t>(5000, 9)));
    // Made up front so that the racer has a folder to swap, or to put its link into, before the
    // first split has created one.
    temp.MakeFolder("out/take");
    // Leaves out the output folder, where the racer and the splits change entries all the time.
    const OutputTree outside = Outside();

    std::atomic<bool> stop{false};
    std::thread racer([&]() {
        const std::string stemFolder = out + "/take";
        const std::string link = out + "/.link";
        std::size_t round = 0;
        while (!stop.load()) {
            if (GetParam().swapFolder) {
                // Each round parks under a new number, because rename cannot replace a folder that
                // still has files in it.
                const std::string parked = out + "/parked" + std::to_string(round++);
                std::rename(stemFolder.c_str(), parked.c_str());
                symlink(elsewhere.c_str(), link.c_str());
                // If a split has made the folder again in the meantime, this rename fails and the
                // link waits under its own name for a later round. Errors of these calls are
                // ignored for that reason.
                std::rename(link.c_str(), stemFolder.c_str());
                // Takes the link away again, so the name is free and the next split can create a
                // real folder for the racer to swap.
                std::remove(stemFolder.c_str());
            } else {
                symlink(victim.c_str(), link.c_str());
                // symlink cannot replace an existing file, but rename does so in one step: the
                // name is the mono file at one moment and the link at the next, with no gap
                // between.
                std::rename(link.c_str(), (stemFolder + "/take_1.wav").c_str());
            }
        }
    });
    for (int run = 0; run < 40; ++run) {
        RunSplit(SplitOf(src + "/take.wav"));
    }
    stop.store(true);
    // The racer has to be finished before the tree is read, or entries could still change during
    // the comparison.
    racer.join();
    EXPECT_TRUE(Outside() == outside) << testing::PrintToString(NamesOf(Outside()));
}

INSTANTIATE_TEST_SUITE_P(Swaps, LinkRace, testing::Values(RaceCase{"MonoFile", false}, RaceCase{"StemFolder", true}),
                         [](const testing::TestParamInfo<RaceCase>& test) { return std::string(test.param.name); });

TEST_F(Containment, SourceNamesWhoseStemIsDotOrDotDotAreRefusedByName)
{
    // Without the four characters of ".wav" these leave "..", "." and an empty stem.
    for (const std::string name : {"...wav", "..wav", ".wav"}) {
        SCOPED_TRACE(name);
        const std::string path = src + "/" + name;
        ASSERT_TRUE(WaveBuilder().Fmt(kStereo).DataFrames(100).WriteTo(path));
        // Taken anew on each pass, since every pass adds a source file of its own.
        const OutputTree before = TreeOf(temp.Path());
        const JobRun run = RunSplit(SplitOf(path));
        const std::string stem = name.substr(0, name.size() - 4);
        EXPECT_EQ(run.outcome.result, JobResult::Failed);
        EXPECT_EQ(run.outcome.message, path + "\r\n\r\nThe stem \"" + stem +
                                           "\" cannot name a file in the output folder: a stem must not be empty, "
                                           "\".\" or \"..\", nor hold \"/\".");
        EXPECT_TRUE(TreeOf(temp.Path()) == before);
    }
}

TEST_F(Containment, MergeStemsThatLeaveTheOutputFolderAreRefusedByName)
{
    // Needed by the stem "a/b", whose set is src/a/b_1.wav and src/a/b_2.wav.
    temp.MakeFolder("src/a");
    // As source paths all three can be written: "../x" puts its set beside src, "a/b" in the
    // subfolder, and ".." gives the plain names .._1.wav and .._2.wav in src. As an output, "../x"
    // would land beside out.
    for (const std::string stem : {"../x", "a/b", ".."}) {
        SCOPED_TRACE(stem);
        // The set exists, so only the stem's own test stands in the way.
        for (const char* channel : {"_1.wav", "_2.wav"}) {
            ASSERT_TRUE(WaveBuilder().Fmt(kMono).DataFrames(100).WriteTo(src + "/" + stem + channel));
        }
        const OutputTree before = TreeOf(temp.Path());
        const JobRun run = RunMerge(MergeOf(src, stem, out, {1, 2}));
        EXPECT_EQ(run.outcome.result, JobResult::Failed);
        EXPECT_EQ(run.outcome.message, out + "/" + stem + ".wav\r\n\r\nThe stem \"" + stem +
                                           "\" cannot name a file in the output folder: a stem must not be empty, "
                                           "\".\" or \"..\", nor hold \"/\".");
        EXPECT_TRUE(TreeOf(temp.Path()) == before);
    }
}

// Starts a second job from another process once the first has begun moving samples.
class SecondJobAtFirstBlock : public CancellingProgress {
public:
    explicit SecondJobAtFirstBlock(std::function<JobRun()> second) : m_second(std::move(second)) {}
    void SetRange(uint32_t, uint32_t) override {}
    // Runs inside the first job, which cannot go on until this returns. RunInChild comes back only
    // when the second job has ended, so the second one runs entirely while the first is part-way
    // through.
    void SetPos(uint32_t) override
    {
        // The job reports its position again and again; only the first call starts the second job.
        if (m_started) {
            return;
        }
        m_started = true;
        std::string error;
        const ChildReport report = RunInChild(
            [&]() {
                ChildReport child;
                child.run = m_second();
                return child;
            },
            &error);
        // An error here means the child died or its report was cut, which is different from a
        // second job that ran and was refused.
        EXPECT_EQ(error, "");
        secondRun = report.run;
    }

    // Keeps its default value if the first job never reports a position, so the test checks the
    // refusal's result and message.
    JobRun secondRun;

private:
    std::function<JobRun()> m_second;
    bool m_started = false;
};

// One kind of job and the refusal expected from it: the message is the path of named in the output
// folder, a blank line, then reason.
struct WriterCase {
    const char* name;
    bool split;
    const char* named;  // below the output folder
    const char* reason;
};

class OneWriter : public Containment, public testing::WithParamInterface<WriterCase> {
protected:
    // Lays out sources for both kinds of job: take.wav for the split, take_1.wav and take_2.wav
    // for the merge.
    void SetUp() override
    {
        ASSERT_TRUE(WaveBuilder().Fmt(kStereo).DataFrames(4000).WriteTo(src + "/take.wav"));
        // The lead's bext is copied: a generated one would carry the time of each run.
        ASSERT_TRUE(WaveBuilder()
                        .Chunk("bext", std::vector<uint8_t>(858, 0))
                        .Fmt(kMono)
                        .DataFrames(4000)
                        .WriteTo(src + "/take_1.wav"));
        ASSERT_TRUE(WaveBuilder().Fmt(kMono).DataFrames(4000).WriteTo(src + "/take_2.wav"));
    }

    // Runs the same job into a folder of choice, so the reference, the first job and the second
    // one differ only in folder and progress sink.
    JobRun RunInto(const std::string& folder, CancellingProgress* progress = nullptr) const
    {
        if (GetParam().split) {
            SplitRequest request;
            request.rows = {RowOf(src + "/take.wav")};
            request.outFolder = folder;
            return RunSplit(request, progress);
        }
        return RunMerge(MergeOf(src, "take", folder, {1, 2}), progress);
    }
};

TEST_P(OneWriter, ASecondJobOnTheSameSetIsRefusedAndTheSetStaysWhole)
{
    const WriterCase& c = GetParam();
    const std::string ref = temp.MakeFolder("ref");
    // The job run alone, with nothing beside it, gives the tree that the contested run must match.
    ASSERT_EQ(RunInto(ref).outcome.result, JobResult::Completed);

    // The first job's progress sink runs the second one mid-way.
    SecondJobAtFirstBlock first([&]() { return RunInto(out); });
    // first is both the progress sink of this job and the starter of the second, which writes into
    // the same folder without a sink of its own and so starts no third.
    const JobOutcome outcome = RunInto(out, &first).outcome;
    EXPECT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    EXPECT_EQ(first.secondRun.outcome.result, JobResult::Failed);
    EXPECT_EQ(first.secondRun.outcome.message, out + "/" + c.named + "\r\n\r\n" + c.reason);
    // Compares names and contents, so a file left behind by the refused job fails this just as a
    // damaged output does.
    EXPECT_TRUE(TreeOf(out) == TreeOf(ref)) << testing::PrintToString(NamesOf(TreeOf(out)));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, OneWriter,
    testing::Values(WriterCase{"Split", true, "take",
                               "Another job is writing the mono files of this set, so it was left to that job."},
                    WriterCase{"Merge", false, "take.wav",
                               "Another job is writing this file, so it was left to that job."}),
    [](const testing::TestParamInfo<WriterCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace faulttest
