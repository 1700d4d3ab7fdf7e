// No job ever opens a source for writing: read-only sources convert and keep their bytes, inode and
// times, no write reaches them, and sources on a read-only volume convert as well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/SystemCalls.h"
#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

using FileId = std::pair<dev_t, ino_t>;

// Every file that a positioned write reached, by device and inode.
std::vector<FileId> g_written;

ssize_t PassRead(int fd, void* buffer, std::size_t count, off_t offset)
{
    return pread(fd, buffer, count, offset);
}

// Notes the file before passing the write on, so an attempt that then fails is recorded as well. A
// descriptor carries no path, but device and inode identify the file and stay the same if it is
// renamed within its volume later.
ssize_t RecordWrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    struct stat info;
    if (fstat(fd, &info) == 0) {
        g_written.emplace_back(info.st_dev, info.st_ino);
    }
    return pwrite(fd, buffer, count, offset);
}

const platform::SystemCalls kRecordingCalls{PassRead, RecordWrite};

class RecordedWrites {
public:
    // The list is emptied before the table is installed, so it holds only writes made during this
    // object's life.
    RecordedWrites()
    {
        g_written.clear();
        platform::SetSystemCalls(&kRecordingCalls);
    }
    ~RecordedWrites() { platform::SetSystemCalls(nullptr); }
    RecordedWrites(const RecordedWrites&) = delete;
    RecordedWrites& operator=(const RecordedWrites&) = delete;
};

// EXPECT rather than ASSERT, because the function returns a value. A path that does not exist
// fails the test and yields the id {0, 0}.
FileId IdOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

// Looks the path up at the time of the call, so ask only once the job has put the file under that
// name.
bool Written(const std::string& path)
{
    const FileId id = IdOf(path);
    for (const FileId& written : g_written) {
        if (written == id) {
            return true;
        }
    }
    return false;
}

// A poly source with metadata ahead of and behind its samples.
WaveBuilder RichPoly()
{
    return WaveBuilder()
        .Chunk("bext", std::vector<uint8_t>(858, 0))
        .Fmt(WaveFormat::Pcm(4, 24, 48000))
        .Chunk("iXML", BytesOf("<BWFXML/>"))
        .DataFrames(5000)
        .Chunk("cue ", std::vector<uint8_t>(28, 0))
        .List("INFO", WaveBuilder().Chunk("ISFT", BytesOf("recorder")));
}

class SourcesNeverWritten : public testing::Test {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

TEST_F(SourcesNeverWritten, ReadOnlySourcesConvertAndNoWriteReachesThem)
{
    const std::string real = std::string(TM_REAL_FIXTURES) + "/wavinfo/nuendo/wavinfo Test Project - Audio - Quad.wav";
    if (access(real.c_str(), R_OK) != 0) {
        GTEST_SKIP() << "no real recordings at " << TM_REAL_FIXTURES;
    }
    const std::string quad = src + "/quad.wav";
    const std::string rich = src + "/rich.wav";
    ASSERT_TRUE(testsupport::CopyFileTo(real, quad));
    ASSERT_TRUE(RichPoly().WriteTo(rich));
    // The mode is changed before the snapshot, which compares mode and status change time. Root
    // may write despite these bits, which is why the recorded writes are checked too.
    ASSERT_EQ(chmod(quad.c_str(), 0444), 0);
    ASSERT_EQ(chmod(rich.c_str(), 0444), 0);
    const SourceSnapshot polySources({quad, rich});

    // Lives to the end of the test, so the merges below are recorded as well.
    RecordedWrites writes;
    SplitRequest split;
    split.rows = {RowOf(quad), RowOf(rich)};
    split.outFolder = out;
    ASSERT_EQ(RunSplit(split).outcome.result, JobResult::Completed);
    EXPECT_FALSE(Written(quad));
    EXPECT_FALSE(Written(rich));
    // The counter-check: without a recorded write to an output, the two expectations above would
    // also pass if the recording were not in effect.
    EXPECT_TRUE(Written(out + "/quad/quad_4.wav")) << "the recorded writes missed the outputs";
    polySources.ExpectUnchanged();

    // The mono files become the sources of merges in every layout.
    std::vector<std::string> monoFiles;
    for (int n = 1; n <= 4; ++n) {
        monoFiles.push_back(out + "/quad/quad_" + std::to_string(n) + ".wav");
        ASSERT_EQ(chmod(monoFiles.back().c_str(), 0444), 0);
    }
    const SourceSnapshot monoSources(monoFiles);
    // The split has just written these mono files, so their ids are in the list; left there, they
    // would count as written by the merges.
    g_written.clear();
    // Each layout gets its own folder, so no merge finds the quad.wav of the one before.
    for (int layout = 1; layout <= 3; ++layout) {
        const std::string merged = temp.MakeFolder("merged" + std::to_string(layout));
        ASSERT_EQ(RunMerge(MergeOf(out + "/quad", "quad", merged, {1, 2, 3, 4}, layout)).outcome.result,
                  JobResult::Completed);
        EXPECT_TRUE(Written(merged + "/quad.wav"));
    }
    for (const std::string& path : monoFiles) {
        EXPECT_FALSE(Written(path)) << path;
    }
    monoSources.ExpectUnchanged();
    // Checked again, now that the merges have run too.
    polySources.ExpectUnchanged();
}

// Any open for writing would fail with EROFS here, whatever the permission bits say to root.
TEST_F(SourcesNeverWritten, SourcesOnAReadOnlyVolumeConvert)
{
    ASSERT_TRUE(RichPoly().WriteTo(src + "/rich.wav"));
    const SourceSnapshot sources({src + "/rich.wav"});
    SplitRequest split;
    split.rows = {RowOf(src + "/rich.wav")};
    split.outFolder = out;
    // The job runs with src read-only and out as its writable folder. A non-empty skipped carries
    // the reason why that could not be set up, and the test is then skipped.
    const ChildReport splitReport = RunWithReadOnlyFolder(src, out, [&]() { return RunSplit(split); });
    if (!splitReport.skipped.empty()) {
        GTEST_SKIP() << splitReport.skipped;
    }
    EXPECT_EQ(splitReport.run.outcome.result, JobResult::Completed) << splitReport.run.outcome.message;
    EXPECT_EQ(NamesOf(TreeOf(out)), (std::vector<std::string>{"rich/", "rich/rich_1.wav", "rich/rich_2.wav",
                                                              "rich/rich_3.wav", "rich/rich_4.wav"}));
    const std::string merged = temp.MakeFolder("merged");
    // The roles move on by one: out, which the split has just filled, is now the read-only source
    // folder and merged takes the output.
    const ChildReport mergeReport = RunWithReadOnlyFolder(out, merged, [&]() {
        return RunMerge(MergeOf(out + "/rich", "rich", merged, {1, 2, 3, 4}));
    });
    EXPECT_EQ(mergeReport.run.outcome.result, JobResult::Completed) << mergeReport.run.outcome.message;
    EXPECT_EQ(NamesOf(TreeOf(merged)), std::vector<std::string>{"rich.wav"});
    sources.ExpectUnchanged();
}

}  // namespace
}  // namespace faulttest
