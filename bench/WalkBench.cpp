// Times the folder scan, the split and the merge on inputs that used to stall them: 2 GiB of
// zero bytes named x.wav, a sparse 4 GiB file that is a RIFF header and zeros, and lead files
// of many small foreign chunks (40,000, 80,000 and 1,000,000), and the time a cancel takes to
// end a million-chunk merge.
//
//   walk_bench [FOLDER] [RUNS]     (defaults: $TMPDIR or /tmp, 5)
//
// Every figure is the median of RUNS in milliseconds. The large files are sparse: they take no
// disk, and reading them costs only what the walk asks for. Exit status 1 when a job did not
// end as it should (refused, completed, cancelled).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "monotopoly/MergeJob.h"
#include "polytomono/ScanWaveFolder.h"
#include "polytomono/SplitJob.h"
#include "tests/support/FileBytes.h"
#include "tests/support/WaveBuilder.h"

namespace {

namespace fs = std::filesystem;

// Takes the job's status texts and drops them, so no display cost enters the figures.
class QuietLine : public IStatusLine {
public:
    void SetText(const char*) override {}
};

class QuietBar : public IProgressBar {
public:
    void SetRange(uint32_t, uint32_t) override {}
    void SetPos(uint32_t) override {}
};

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one value: main refuses a run count below 1 and prints no cancel row when no run
// was cancelled. The argument is a copy, so sorting it does not disturb the caller.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A mono lead: fmt (16-bit, 48 kHz), chunks small foreign chunks of 10 bytes, 200 sample bytes.
bool WriteManyChunkLead(const std::string& path, uint32_t chunks)
{
    testsupport::WaveBuilder lead;
    lead.Fmt(testsupport::WaveFormat::Pcm(1, 16, 48000));
    for (uint32_t k = 0; k < chunks; ++k) {
        // Counts in letters behind a fixed F: k = 0 gives FAAA and k = 27 gives FBBA. The names
        // repeat after 26 * 26 * 26 = 17576 chunks, so the larger files hold many chunks of the
        // same name, but none can equal the lower-case fmt or data. The array has no terminator,
        // hence the explicit length 4 below.
        const char id[4] = {'F', static_cast<char>('A' + k % 26), static_cast<char>('A' + k / 26 % 26),
                            static_cast<char>('A' + k / 676 % 26)};
        lead.Chunk(std::string_view(id, 4), {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8)});
    }
    // 200 bytes are 100 frames of 16-bit mono, so nearly all of the file is chunks and the merge's
    // time is spent on them.
    return lead.Data(std::vector<uint8_t>(200, 0)).WriteTo(path);
}

// Runs the split job for one file on the calling thread. Each question is answered Ok at once and
// messages are dropped, so no run waits for a user.
JobOutcome Split(const std::string& path, const std::string& out, CancelFlag* cancel)
{
    QuietLine line;
    QuietBar bar;
    SplitRequest request{{{fs::path(path).filename().string(), path, 0xFFFF}}, out};
    return RunSplitJob(
        request, &line, &line, &bar, cancel, [](const std::string&) { return Answer::Ok; }, [](const std::string&) {});
}

// Runs the merge job for one stem, with questions and messages handled as in Split. The result
// goes to out/stem.wav, which main deletes between the completing runs.
JobOutcome Merge(const std::string& folder, const std::string& stem, const std::string& out, int layout,
                 CancelFlag* cancel)
{
    QuietLine line;
    QuietBar bar;
    MergeRequest request;
    request.hasStem = true;
    request.stem = stem;
    request.srcFolder = folder;
    request.outFolder = out;
    // One channel is marked present, matching the folders main builds, which hold a single file
    // ending in _1.wav.
    request.present[0] = true;
    request.layout = layout;
    return RunMergeJob(
        request, &line, &line, &bar, cancel, [](const std::string&) { return Answer::Ok; }, [](const std::string&) {});
}

bool g_allAsExpected = true;

// Prints a wrong outcome and notes it for the exit status, but lets the bench go on, so the
// remaining rows are still measured.
void Expect(const JobOutcome& outcome, JobResult wanted, const char* what)
{
    if (outcome.result != wanted) {
        std::fprintf(stderr, "%s: did not end as expected: %s\n", what, outcome.message.c_str());
        g_allAsExpected = false;
    }
}

void Row(const char* input, const char* step, const std::vector<double>& times)
{
    std::printf("%-34s %-26s %10.2f ms\n", input, step, Median(times));
}

}  // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [FOLDER] [RUNS]\n", argv[0]);
        return 2;
    }
    // The process id keeps two benches running at once apart, and lets the clean-up at the end
    // remove this run's files and no others.
    const fs::path root = fs::path(base) / ("walk-bench-" + std::to_string(getpid()));
    const std::string out = (root / "out").string();
    fs::create_directories(out);
    // Shared by the runs that must not be cancelled, and not raised anywhere; the cancel runs
    // below each make a flag of their own.
    CancelFlag cancel{0};

    struct Huge {
        const char* name;
        std::string folder;
        std::vector<uint8_t> head;
        int64_t size;
    };
    const std::vector<uint8_t> riffHead = testsupport::WaveBuilder().RiffSize(0xFFFFFFF0).Bytes();
    // The shifts are done in 64 bits, as 1 << 31 does not fit a signed 32-bit int. The first file
    // has an empty head, so it is zeros from its first byte on; the second opens with a RIFF
    // header that claims close to 4 GiB.
    const Huge huge[] = {{"2 GiB of zeros", (root / "zeros").string(), {}, int64_t{1} << 31},
                         {"sparse 4 GiB RIFF header + zeros", (root / "sparse").string(), riffHead, int64_t{1} << 32}};
    std::printf("%-34s %-26s %13s\n", "input", "step", "median");
    for (const Huge& h : huge) {
        fs::create_directories(h.folder);
        // The ending _1 makes the file channel 1 of a set named x, so the same file serves the
        // scan, the split and the merge.
        const std::string path = h.folder + "/x_1.wav";
        if (!testsupport::WriteSparseFile(path, h.head, h.size)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::vector<double> scan, split, merge;
        for (int run = 0; run < runs; ++run) {
            scan.push_back(Milliseconds([&] { ScanWaveFolder(h.folder.c_str()); }));
            // Being refused is the right end here: neither file holds usable audio, and the figure
            // is the time the job takes to find that out.
            split.push_back(Milliseconds([&] { Expect(Split(path, out, &cancel), JobResult::Failed, "split"); }));
            merge.push_back(
                Milliseconds([&] { Expect(Merge(h.folder, "x", out, 1, &cancel), JobResult::Failed, "merge"); }));
        }
        Row(h.name, "folder scan (list)", scan);
        Row(h.name, "split (refused)", split);
        Row(h.name, "merge (refused)", merge);
    }

    for (uint32_t chunks : {40000u, 80000u, 1000000u}) {
        const std::string folder = (root / ("chunks" + std::to_string(chunks))).string();
        fs::create_directories(folder);
        if (!WriteManyChunkLead(folder + "/take_1.wav", chunks)) {
            std::fprintf(stderr, "cannot write the lead of %u chunks\n", chunks);
            return 1;
        }
        const std::string name = std::to_string(chunks) + " foreign chunks";
        for (int layout : {1, 3}) {
            std::vector<double> merge;
            for (int run = 0; run < runs; ++run) {
                // Done outside the timed call, so each run creates its output afresh and the
                // deletion is not counted.
                fs::remove(out + "/take.wav");
                merge.push_back(Milliseconds(
                    [&] { Expect(Merge(folder, "take", out, layout, &cancel), JobResult::Completed, "merge"); }));
            }
            Row(name.c_str(), layout == 1 ? "merge, layout 1" : "merge, layout 3", merge);
        }
        if (chunks == 1000000u) {
            // From the moment the flag is raised to the job's return, with the flag raised at
            // several points of the work.
            for (int delay : {5, 50, 150}) {
                std::vector<double> latency;
                for (int run = 0; run < runs; ++run) {
                    fs::remove(out + "/take.wav");
                    // A fresh flag per run; a raised one carried over would cancel the next merge
                    // at its start.
                    CancelFlag flag{0};
                    std::chrono::steady_clock::time_point raised;
                    // The thread raises the flag while the merge runs on this one. The time is
                    // noted just before the store, so the latency includes the moment the job
                    // needs to see it.
                    std::thread canceller([&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                        raised = std::chrono::steady_clock::now();
                        flag.store(1);
                    });
                    const JobOutcome outcome = Merge(folder, "take", out, 1, &flag);
                    // Taken before the join, so waiting for the other thread is not counted as
                    // latency. The join must still come before raised is read, since the other
                    // thread writes it.
                    const auto returned = std::chrono::steady_clock::now();
                    canceller.join();
                    // A merge that finished before the flag went up has no latency to give and is
                    // left out, so this median can rest on fewer values than the other rows.
                    if (outcome.result == JobResult::Cancelled) {
                        latency.push_back(std::chrono::duration<double, std::milli>(returned - raised).count());
                    }
                }
                if (!latency.empty()) {
                    const std::string step = "cancel after " + std::to_string(delay) + " ms";
                    Row(name.c_str(), step.c_str(), latency);
                }
            }
        }
    }
    fs::remove_all(root);
    return g_allAsExpected ? 0 : 1;
}
