// Times the pages' split and merge, run through "Convert" and the progress dialog, against
// trackmason-cli on the same files, and the longest UI-thread stall during the application's runs.
//
// Usage: app_vs_cli_bench [--runs N] [--work DIR] [--cli PATH] [--gen PATH] [--case split|merge|takes]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. The page cache is warmed first; the
// application and the command line take turns run by run, so the machine's load hits both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/ProgressDlg.h"
#include "monotopoly/MonoToPolyDlg.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StallMeter.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinApp.h"
#include "polytomono/PolyToMonoDlg.h"
#include "res/ApplicationResources.h"
#include "res/Resource.h"
#include "tests/support/OutputTrees.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The settings main fills in before the application starts. cli and gen have no default here
// because main derives them from the folder of the running executable.
struct Options {
    int runs = 5;
    fs::path work = "/tmp/trackmason-app-bench";
    fs::path cli;
    fs::path gen;
    std::string only;  // one case: split, merge or takes; empty for all three
};

Options g_options;
// Goes to 1 at the first failed Check and is not set back, so one failure in any case decides the
// exit status that ExitInstance hands out.
int g_status = 0;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Takes a copy, so the sort leaves the caller's vector in run order, which Report needs to pair
// figures by index. An even count averages the two middle values: 3, 1, 2, 10 gives 2.5. The
// vector must not be empty; main keeps --runs at 1 or more for that.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a program, its output thrown away; its exit status.
int RunProgram(const std::vector<std::string>& arguments)
{
    return testsupport::RunProgram(arguments.front(), {arguments.begin() + 1, arguments.end()});
}

// Reports a failure and carries on, so the cases that follow are still measured and the printed
// table stays complete.
void Check(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "app_vs_cli_bench: %s\n", what.c_str());
    g_status = 1;
}

// Has the generator write a 24-bit, 48 kHz recording. The arguments stand in the order it reads
// them: output, channels, bits, rate, seconds.
void MakePoly(const fs::path& path, int channels, int seconds)
{
    Check(RunProgram({g_options.gen.string(), path.string(), std::to_string(channels), "24", "48000",
                      std::to_string(seconds)}) == 0,
          "could not make " + path.string());
}

// Reads every file under folder once, so the timed runs start from a warm page cache.
void Warm(const fs::path& folder)
{
    std::vector<char> buffer(1 << 20);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The last, short read fills part of the buffer and then ends the loop, so the tail of the
        // file has been read as well.
        while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
        }
    }
}

// Both folders hold the same files with the same bytes, and at least one.
bool SameTrees(const fs::path& left, const fs::path& right)
{
    const auto files = testsupport::TreeBytes(left.string());
    // Two empty trees would compare equal, so an empty left side counts as a difference: it means
    // the application wrote nothing.
    return !files.empty() && files == testsupport::TreeBytes(right.string());
}

// The page's job as the progress dialog runs it, timed from the worker's start to its end.
class TimedJob : public CConvertJob {
public:
    // Keeps a reference, so the wrapped job must outlive the timer. ClickConvert meets this by
    // passing the page, which its caller owns.
    explicit TimedJob(CConvertJob& job) : m_job(job) {}
    void RunConvert(IStatusLine* line1, IStatusLine* line2, IProgressBar* progress, CancelFlag* cancel) override
    {
        const Clock::time_point start = Clock::now();
        // The dialog's own status lines, bar and cancel flag go straight through, so the page's
        // job works as it would without the wrapper.
        m_job.RunConvert(line1, line2, progress, cancel);
        elapsed = Clock::now() - start;
        // Lets ClickConvert tell a job that ran through the timer from one that did not; elapsed
        // alone would read zero for a swap that failed.
        ++runs;
    }
    Clock::duration elapsed{};
    int runs = 0;

private:
    CConvertJob& m_job;
};

// One run of the application. The first two times are in seconds and the stall in milliseconds;
// convert less job is what the dialog adds around the work.
struct AppRun {
    double convert = 0;  // the click on "Convert" until the progress dialog has closed
    double job = 0;  // the worker's part: the page's RunConvert
    double stallMs = 0;
};

// Clicks the page's "Convert"; once the progress dialog's loop spins, the dialog's job is
// wrapped in a timer.
AppRun ClickConvert(CDialog& page, CConvertJob& pageJob)
{
    TimedJob timed(pageJob);
    // Queued before the click, because Click comes back only after the modal dialog has closed.
    // The posted call runs inside the dialog's loop. If some other dialog is on top, the cast
    // yields null, nothing is swapped, and the count checked below stays 0.
    ui::test::Post([&] {
        if (auto* dialog = dynamic_cast<CProgressDlg*>(ui::test::ActiveModalDialog())) dialog->SetJob(&timed);
    });
    // The meter starts before the first clock reading and stops after the second, so it covers the
    // whole conversion while its own start and stop stay out of the time.
    ui::test::StallMeter stalls;
    stalls.Start();
    const Clock::time_point start = Clock::now();
    ui::test::Click(*page.GetDlgItem(IDC_BUTTON_CONVERT));
    const Clock::time_point end = Clock::now();
    stalls.Stop();
    Check(timed.runs == 1, "the progress dialog did not run the page's job");
    return {Seconds(end - start), Seconds(timed.elapsed), stalls.LongestStallMs()};
}

// One row of the table. Index i in each of the four vectors belongs to the same turn of Measure's
// loop, so the vectors must grow together.
struct Case {
    std::string name;
    std::vector<double> cli, convert, job, stall;
};

// Divides run by run and then takes the median of the ratios, not the ratio of the medians. A turn
// with 3.0 s for the application and 2.0 s for the command line adds 1.5, and load that slowed
// both in that turn largely cancels out. The stall column shows the maximum instead, which needs
// at least one run.
void Report(const Case& c)
{
    std::vector<double> convertRatios, jobRatios;
    for (std::size_t i = 0; i < c.cli.size(); ++i) {
        convertRatios.push_back(c.convert[i] / c.cli[i]);
        jobRatios.push_back(c.job[i] / c.cli[i]);
    }
    std::printf("%-32s %8.3f %8.3f %8.3f %7.2f %7.2f %9.1f\n", c.name.c_str(), Median(c.cli), Median(c.convert),
                Median(c.job), Median(convertRatios), Median(jobRatios),
                *std::max_element(c.stall.begin(), c.stall.end()));
    // Shows each row as soon as its case ends, even when the output goes to a pipe or a file,
    // where stdout is block-buffered.
    std::fflush(stdout);
}

// The Poly to Mono page on a host window, listing a folder, every file in the Source File list.
class SplitBench {
public:
    // The order matters: the host must exist before the page can be its child, and the folder must
    // be listed before the All button has rows to act on. The selection and the output folder are
    // set once here and serve every later Run.
    SplitBench(const fs::path& sources, const fs::path& out) : m_host(IDD_TRACKMASON_DIALOG), m_out(out)
    {
        m_host.Create(IDD_TRACKMASON_DIALOG);
        m_host.ShowWindow(SW_SHOW);
        m_page.Create(IDD_POLYTOMONO_DIALOG, &m_host);
        m_page.ShowWindow(SW_SHOW);
        m_page.ShowFolder(sources.c_str());
        ui::test::Click(*m_page.GetDlgItem(IDC_BUTTON_ALL));
        ui::test::TypeText(*m_page.GetDlgItem(IDC_EDIT_OUTFOLDER), out.c_str());
    }
    // Empties the output folder before ClickConvert starts its clock, so each run writes into an
    // empty folder and the deletion is not timed. The page is passed twice because it is both the
    // dialog that holds the button and the job to be wrapped.
    AppRun Run()
    {
        Clear();
        return ClickConvert(m_page, m_page);
    }
    void Clear()
    {
        // Removes the contents but keeps the folder itself, since its path stays typed into the
        // page.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_out)) fs::remove_all(entry.path());
    }

private:
    // Declared before the page, so it is destroyed after it: the child window goes before its
    // parent.
    CDialog m_host;
    CPolyToMonoDlg m_page;
    fs::path m_out;
};

// The Mono to Poly page without a host window, set up to merge one stem. It works out the path of
// the merged file itself, out/stem.wav, so that Run can delete that one file before each
// conversion.
class MergeBench {
public:
    MergeBench(const fs::path& sources, const std::string& stem, const fs::path& out) : m_out(out / (stem + ".wav"))
    {
        m_page.Create(CMonoToPolyDlg::IDD);
        m_page.ShowWindow(SW_SHOW);
        m_page.ShowFolder(sources.c_str());
        auto& list = *static_cast<CListCtrl*>(m_page.GetDlgItem(IDC_LIST_TARGET));
        for (int row = 0; row < list.GetItemCount(); ++row) {
            // Column 0 is compared with the stem, and a matching row is selected by a click as a
            // user would do it.
            if (list.GetItemText(row, 0) == stem) ui::test::ClickListRow(list, row);
        }
        ui::test::TypeText(*m_page.GetDlgItem(IDC_EDIT_OUTFOLDER), out.c_str());
    }
    AppRun Run()
    {
        // Removing a file that does not exist is no error, so the first run needs no special case.
        fs::remove(m_out);
        return ClickConvert(m_page, m_page);
    }

private:
    CMonoToPolyDlg m_page;
    fs::path m_out;
};

// A template because the two benches share no base class; it needs nothing from Bench but a Run
// that returns an AppRun. Outputs are cleared before a run and not after it, so the files of the
// last run on both sides are still there when RunBench compares them.
template <class Bench>
Case Measure(const std::string& name, Bench& app, const std::vector<std::string>& cli,
             const std::function<void()>& clearCli)
{
    Case c{name, {}, {}, {}, {}};
    app.Run();  // warm-up of both, not counted
    clearCli();
    // The status is not looked at here, as the same command is checked in each timed run below.
    RunProgram(cli);
    for (int run = 0; run < g_options.runs; ++run) {
        const AppRun a = app.Run();
        c.convert.push_back(a.convert);
        c.job.push_back(a.job);
        c.stall.push_back(a.stallMs);
        clearCli();
        // Read after the clearing, so the figure holds the command's whole life, process start
        // included, but not the deletion.
        const Clock::time_point start = Clock::now();
        Check(RunProgram(cli) == 0, name + ": trackmason-cli failed");
        c.cli.push_back(Seconds(Clock::now() - start));
    }
    return c;
}

// Builds the sources, then runs each wanted case in a scope of its own, so one case's windows are
// gone before the next one's are made. After timing, a case also compares the two sides' output,
// since times mean little if the work differed.
void RunBench()
{
    const fs::path work = g_options.work;
    // The whole folder is deleted here and again at the end, so --work must name one that holds
    // nothing worth keeping.
    fs::remove_all(work);
    for (const char* folder : {"one", "takes", "monos", "app", "cli", "app_merge", "cli_merge"})
        fs::create_directories(work / folder);

    // 8 channels of 3 bytes at 48000 frames a second for 300 seconds make 345,600,000 bytes, the
    // 346 MB in the case's name.
    MakePoly(work / "one" / "take.wav", 8, 300);
    std::vector<std::string> takes;
    for (int i = 1; i <= 500; ++i) {
        char name[32];
        // Zero-padded, so t001 to t500 sort the same way by name and by number.
        std::snprintf(name, sizeof name, "t%03d.wav", i);
        MakePoly(work / "takes" / name, 4, 1);
        takes.push_back((work / "takes" / name).string());
    }
    // The merge's sources: the command line's split of the long recording.
    Check(RunProgram({g_options.cli.string(), "split", "--quiet", "--out", (work / "monos").string(),
                      (work / "one" / "take.wav").string()}) == 0,
          "could not split " + (work / "one" / "take.wav").string());
    // Without its sources no case can be timed, so the bench stops here with the status Check has
    // set.
    if (g_status != 0) return;
    Warm(work / "one");
    Warm(work / "takes");

    int boxes = 0;
    // Answers a message box at once, so an unattended run does not hang on one. Each box is
    // counted, and the Check at the end turns a count above zero into a failure.
    SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message box: %s\n", request.text.c_str());
        ++boxes;
        return IDCANCEL;
    });

    // The application flushes every output to the device before its rename; the command line
    // does so with --sync, so both do the same work.
    const std::string cliPath = g_options.cli.string();
    // Makes a function that empties one folder. The inner lambda holds its own copy of the path,
    // so it does not depend on how long the argument lives.
    const auto clear = [](const fs::path& folder) {
        return [folder] {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        };
    };
    std::printf("%d runs each, medians; seconds; ratios pair by pair; stall: the longest over all runs\n",
                g_options.runs);
    std::printf("%-32s %8s %8s %8s %7s %7s %9s\n", "case", "cli", "convert", "job", "conv/cli", "job/cli", "stall ms");

    const auto wanted = [](const char* name) { return g_options.only.empty() || g_options.only == name; };
    std::vector<Case> cases;
    if (wanted("split")) {
        SplitBench app(work / "one", work / "app");
        std::vector<std::string> cli{cliPath,
                                     "split",
                                     "--quiet",
                                     "--sync",
                                     "--out",
                                     (work / "cli").string(),
                                     (work / "one" / "take.wav").string()};
        cases.push_back(Measure("split 8 ch 5 min (346 MB)", app, cli, clear(work / "cli")));
        Report(cases.back());
        Check(SameTrees(work / "app", work / "cli"), "split: the application's files differ from the command line's");
    }
    if (wanted("merge")) {
        Warm(work / "monos");
        // The command line's split put the mono files into a subfolder named after the recording,
        // hence monos/take with the stem take.
        MergeBench app(work / "monos" / "take", "take", work / "app_merge");
        std::vector<std::string> cli{cliPath,
                                     "merge",
                                     "--quiet",
                                     "--sync",
                                     "--out",
                                     (work / "cli_merge").string(),
                                     (work / "monos" / "take").string(),
                                     "take"};
        cases.push_back(Measure("merge 8 mono files of 5 min", app, cli, clear(work / "cli_merge")));
        Report(cases.back());
        Check(SameTrees(work / "app_merge", work / "cli_merge"),
              "merge: the application's file differs from the command line's");
    }
    if (wanted("takes")) {
        // Uses the same two output folders as the split case. Each side empties its folder before
        // its first run, so nothing left from that case reaches the comparison.
        SplitBench app(work / "takes", work / "app");
        std::vector<std::string> cli{cliPath, "split", "--quiet", "--sync", "--out", (work / "cli").string()};
        cli.insert(cli.end(), takes.begin(), takes.end());
        cases.push_back(Measure("split 500 takes of 4 ch 1 s", app, cli, clear(work / "cli")));
        Report(cases.back());
        Check(SameTrees(work / "app", work / "cli"), "takes: the application's files differ from the command line's");
    }
    Check(boxes == 0, "a message box came up");
    // The handler refers to the local counter, so it must be taken out before this function
    // returns.
    SetMessageBoxHandler(nullptr);
    fs::remove_all(work);
}

// Runs the bench inside the application's start-up, when windows can already be made. InitInstance
// returns false so that no main message loop follows, and ExitInstance supplies the status that
// main returns.
class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp(res::ApplicationResources()) {}

    BOOL InitInstance() override
    {
        RunBench();
        return false;
    }
    int ExitInstance() override { return g_status; }
};

// As in MFC, the application object is a global built before main, and AfxWinMain finds it without
// being handed it.
BenchApp g_app;

}  // namespace

int main(int argc, char** argv)
{
    // Goes by the executable's real location and not the working directory. For
    // /build/bench/app_vs_cli_bench the defaults become /build/cli/trackmason-cli and
    // /build/bench/make_poly_file.
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    g_options.cli = self.parent_path() / "cli" / "trackmason-cli";
    g_options.gen = self / "make_poly_file";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") {
            // atoi gives 0 for a word that is no number; the lower bound of 1 keeps the medians
            // and the maximum from seeing empty vectors.
            g_options.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--work") {
            g_options.work = argv[i + 1];
        } else if (option == "--cli") {
            g_options.cli = argv[i + 1];
        } else if (option == "--gen") {
            g_options.gen = argv[i + 1];
        } else if (option == "--case") {
            g_options.only = argv[i + 1];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--work DIR] [--cli PATH] [--gen PATH] [--case split|merge|takes]\n",
                         argv[0]);
            return 2;
        }
    }
    // The final 0 keeps a value the user has already set. Both variables must be in place before
    // AfxWinMain starts Qt, which reads them as it comes up.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    // Qt is told of the program name alone, so it does not try to read the bench's own options.
    int qtArgc = 1;
    return AfxWinMain(qtArgc, argv);
}
