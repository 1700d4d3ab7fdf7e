// Runs the split and merge jobs and the folder listings for trackmason-cli.
#include "cli/Commands.h"

#include <unistd.h>

#include <cerrno>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/EscapedText.h"
#include "cli/ReadableFolder.h"
#include "cli/RecorderSetLists.h"
#include "cli/SplitNames.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"
#include "job/JobTexts.h"
#include "job/MonoPath.h"
#include "job/OutputFolderCheck.h"
#include "job/SetLock.h"
#include "job/StemCheck.h"
#include "monotopoly/MergeJob.h"
#include "platform/Folder.h"
#include "platform/Path.h"
#include "polytomono/ScanWaveFolder.h"
#include "polytomono/SplitJob.h"
#include "polytomono/WaveListRow.h"
#include "wave/WaveFile.h"

namespace {

CancelFlag g_cancel{0};

extern "C" void OnInterrupt(int)
{
    // A lock-free atomic store is safe in a signal handler; the job sees it before its next block.
    g_cancel.store(1, std::memory_order_relaxed);
}

int ExitStatusOf(const JobOutcome& outcome);

// What a job sees of the terminal: the status lines and the bar, the overwrite question and the
// report of a failure, with the one cancel flag that Ctrl-C sets.
struct JobConsole {
    explicit JobConsole(const CliCommand& command)
        : progress(stderr, !command.quiet && isatty(STDERR_FILENO)), overwrite(command.overwrite)
    {
    }

    Answer Ask(const std::string& text)
    {
        progress.Finish();
        if (overwrite) {
            return Answer::Ok;
        }
        if (!isatty(STDIN_FILENO)) {
            std::cerr << ForTerminal(text) << "\nNot overwritten: use --overwrite to replace existing files.\n";
            return Answer::Cancel;
        }
        std::cerr << ForTerminal(text) << " [y/N] " << std::flush;
        std::string reply;
        if (!ReadReply(&reply)) {
            return Answer::Cancel;
        }
        return (reply == "y" || reply == "Y" || reply == "yes") ? Answer::Ok : Answer::Cancel;
    }

    // One line from the terminal. Ctrl-C interrupts the read (the handler is installed without
    // SA_RESTART) and sets the cancel flag, so the job ends as cancelled; false then, and at
    // the end of the input.
    static bool ReadReply(std::string* reply)
    {
        for (;;) {
            char byte = 0;
            const ssize_t got = read(STDIN_FILENO, &byte, 1);
            if (g_cancel.load(std::memory_order_relaxed) != 0) {
                return false;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            if (byte == '\n') {
                return true;
            }
            *reply += byte;
        }
    }

    void Report(const std::string& text)
    {
        progress.Finish();
        std::cerr << ForTerminal(text) << '\n';
    }

    template <typename Job, typename Request>
    JobOutcome Run(Job job, const Request& request)
    {
        return job(
            request, progress.StatusLine1(), progress.StatusLine2(), &progress, &g_cancel,
            [this](const std::string& text) { return Ask(text); }, [this](const std::string& text) { Report(text); });
    }

    // The bar's line ends before the exit status is known.
    int Finish(const JobOutcome& outcome)
    {
        progress.Finish();
        return ExitStatusOf(outcome);
    }

    TerminalProgress progress;
    bool overwrite;
};

int ExitStatusOf(const JobOutcome& outcome)
{
    switch (outcome.result) {
    case JobResult::Completed:
        return kExitCompleted;
    case JobResult::Cancelled:
        return kExitCancelled;
    case JobResult::Refused:
        // Ctrl-C at the overwrite question is a cancel, not a No.
        if (g_cancel.load(std::memory_order_relaxed) != 0) {
            return kExitCancelled;
        }
        break;
    case JobResult::Failed:
        break;
    }
    return kExitFailed;
}

// The pages' check, component by component. On success *resolved is the folder that it found,
// under its real name, so the job writes into it rather than failing on the typed one; a refusal
// names the path and the reason.
bool AcceptOutputFolder(const std::string& folder, std::string* resolved)
{
    std::string reason;
    if (CheckOutputFolder(folder.c_str(), resolved, &reason) != OutputFolderProblem::None) {
        const std::string text = std::string(output_text::kInvalid) + " " + reason;
        std::cerr << ForTerminal(FileMessage(folder.c_str(), text)) << '\n';
        return false;
    }
    return true;
}

std::string LastComponent(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stem the split gives a FILE: its file name cut at the last ".".
std::string StemOf(const std::string& path)
{
    const std::string name = LastComponent(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Two FILEs of one stem would write into one stem folder, the second over the first.
bool RefuseSharedStems(const CliCommand& command)
{
    std::vector<std::string> stems;
    for (const std::string& input : command.inputs) {
        stems.push_back(StemOf(input));
    }
    for (std::size_t i = 0; i < stems.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (stems[i] == stems[j]) {
                std::cerr
                    << "trackmason-cli: " << command.inputs[j] << " and " << command.inputs[i]
                    << " have the same stem \"" << stems[i]
                    << "\", so their mono files would mix in one folder; split them with separate --out folders.\n";
                return true;
            }
        }
    }
    return false;
}

// --keep-going: each file is a job of its own, so a file that fails is reported (and listed in
// *failed) and the batch goes on; a cancel still ends it.
int SplitEachFile(const SplitRequest& request, const std::function<JobOutcome(const SplitRequest&)>& run,
                  std::vector<std::string>* failed)
{
    for (const SplitRow& row : request.rows) {
        SplitRequest one;
        one.rows.push_back(row);
        one.outFolder = request.outFolder;
        one.sync = request.sync;
        const int status = ExitStatusOf(run(one));
        if (status == kExitCancelled) {
            return status;
        }
        if (status != kExitCompleted) {
            failed->push_back(row.filePath);
        }
    }
    return failed->empty() ? kExitCompleted : kExitFailed;
}

}  // namespace

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A parent that blocked them (a service manager, a shell script) would keep them from us
    // until the end; from here on they cancel as they should.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

bool Interrupted()
{
    return g_cancel.load(std::memory_order_relaxed) != 0;
}

int RunSplitCommand(const CliCommand& command)
{
    if (RefuseSharedStems(command)) {
        return kExitUsage;
    }
    SplitRequest request;
    if (!AcceptOutputFolder(command.outFolder, &request.outFolder)) {
        return kExitFailed;
    }
    request.sync = command.sync;
    std::vector<std::string> failed;
    for (const std::string& file : command.inputs) {
        SplitRow row{LastComponent(file), file, 0};
        std::string message;
        if (!PlanSplitRow(file, command.channels, command.nameTemplate, &row, &message)) {
            std::cerr << ForTerminal(message) << '\n';
            if (!command.keepGoing) {
                return kExitFailed;
            }
            failed.push_back(file);
            continue;
        }
        request.rows.push_back(std::move(row));
    }
    // Asked to stop before anything was written: nothing to remove, nothing to keep.
    if (Interrupted()) {
        return kExitCancelled;
    }
    JobConsole console(command);
    const auto run = [&](const SplitRequest& part) { return console.Run(RunSplitJob, part); };
    if (!command.keepGoing) {
        return console.Finish(run(request));
    }
    const int status = SplitEachFile(request, run, &failed);
    console.progress.Finish();
    if (!failed.empty() && status != kExitCancelled) {
        std::cerr << "trackmason-cli: " << failed.size() << " of " << command.inputs.size() << " files failed: ";
        for (std::size_t k = 0; k < failed.size(); ++k) {
            std::cerr << (k == 0 ? "" : ", ") << failed[k];
        }
        std::cerr << '\n';
    }
    return status;
}

int RunMergeCommand(const CliCommand& command)
{
    const bool listed = !command.stem.empty();
    const std::string& stem = listed ? command.stem : command.inputs[1];
    if (!IsPlainStem(stem)) {
        const std::string named = command.outFolder + "/" + stem + ".wav";
        std::cerr << ForTerminal(FileMessage(named.c_str(), BadStemReason(stem))) << '\n';
        return kExitUsage;
    }
    MergeRequest request;
    if (!AcceptOutputFolder(command.outFolder, &request.outFolder)) {
        return kExitFailed;
    }
    request.stem = stem;
    request.hasStem = true;
    request.layout = command.layout;
    request.sync = command.sync;
    request.keepAllChunks = command.keepAllChunks;
    platform::FolderDescriptor setFolder;
    if (listed) {
        request.channels = ChannelFilesOfList(command.inputs);
    } else {
        request.srcFolder = command.inputs[0];
        char firstChannel[platform::kMaxPath + 1];
        if (!BuildMonoPath(firstChannel, request.srcFolder.c_str(), request.stem.c_str(), 1)) {
            std::cerr << ForTerminal(PathTooLongMessage(MonoPathText(request.srcFolder.c_str(), stem.c_str(), 1)))
                      << '\n';
            return kExitFailed;
        }
        // The channels are looked for under the set's shared lock, so a split that is writing the
        // set now refuses this merge instead of leaving it half a set; the job takes its own.
        setFolder.Reset(platform::OpenFolder(request.srcFolder.c_str()));
        const std::string refused = setFolder.IsOpen() ? LockSet(setFolder.Get(), platform::LockMode::Shared) : "";
        if (!refused.empty()) {
            std::cerr << ForTerminal(FileMessage(request.srcFolder.c_str(), refused)) << '\n';
            return kExitFailed;
        }
        if (!ChannelFilesOfStem(request.srcFolder.c_str(), stem, &request.channels)) {
            return kExitFailed;
        }
    }
    if (Interrupted()) {
        return kExitCancelled;
    }
    JobConsole console(command);
    return console.Finish(console.Run(RunMergeJob, request));
}

int RunListCommand(const CliCommand& command)
{
    if (!CheckReadableFolder(command.inputs[0])) {
        return kExitFailed;
    }
    for (const WaveListRow& row : ScanWaveFolder(command.inputs[0].c_str())) {
        const std::array<std::string, 5> texts = WaveListTexts(row);
        std::printf("%s\t%s\t%s\t%s\t%s\t%u\n", EscapedText(texts[0]).c_str(), texts[1].c_str(), texts[2].c_str(),
                    texts[3].c_str(), texts[4].c_str(), row.channelMask);
    }
    return kExitCompleted;
}

int RunSetsCommand(const CliCommand& command)
{
    if (!CheckReadableFolder(command.inputs[0])) {
        return kExitFailed;
    }
    PrintRecorderSets(command.inputs[0].c_str());
    return kExitCompleted;
}
