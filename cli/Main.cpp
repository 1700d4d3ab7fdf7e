// trackmason-cli: the split and merge jobs from a terminal.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/InfoCommand.h"
#include "cli/ReportCommand.h"
#include "platform/FileSizeLimit.h"

int main(int argc, char** argv)
{
    // Before anything else runs: a signal that comes at start-up cancels as one that comes later.
    CatchInterrupt();
    platform::TakeFileSizeLimitAsWriteError();
    CliCommand command;
    std::string error;
    if (!ParseCommandLine(argc, argv, &command, &error)) {
        std::fprintf(stderr, "trackmason-cli: %s\n\n%s", error.c_str(), UsageText());
        return kExitUsage;
    }
    switch (command.verb) {
    case CliVerb::Help:
        std::fputs(UsageText(), stdout);
        return kExitCompleted;
    case CliVerb::Version:
        std::puts("trackmason-cli " TM_VERSION);
        return kExitCompleted;
    case CliVerb::Split:
        return RunSplitCommand(command);
    case CliVerb::Merge:
        return RunMergeCommand(command);
    case CliVerb::List:
    case CliVerb::Sets:
    case CliVerb::Info:
    case CliVerb::Report: {
        // They have nothing to remove; a signal still ends them as cancelled.
        const int status = command.verb == CliVerb::List     ? RunListCommand(command)
                           : command.verb == CliVerb::Sets   ? RunSetsCommand(command)
                           : command.verb == CliVerb::Report ? RunReportCommand(command)
                                                             : RunInfoCommand(command);
        return Interrupted() ? kExitCancelled : status;
    }
    case CliVerb::None:
        break;
    }
    return kExitUsage;
}
