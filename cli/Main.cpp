// trackmason-cli: the split and merge jobs from a terminal.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/InfoCommand.h"
#include "platform/FileSizeLimit.h"

int main(int argc, char** argv)
{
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
        return RunListCommand(command);
    case CliVerb::Sets:
        return RunSetsCommand(command);
    case CliVerb::Info:
        return RunInfoCommand(command);
    case CliVerb::None:
        break;
    }
    return kExitUsage;
}
