// Runs trackmason-cli through the shell and gathers what it prints.
#include "tests/cli/CliProcess.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace clitest {

// Builds one shell command, reads its output to the end through a pipe and then takes the exit
// status.
RunResult RunCli(const std::string& arguments)
{
    return RunCliUnder("", arguments);
}

RunResult RunCliUnder(const std::string& setup, const std::string& arguments)
{
    const std::string command = setup + " '" + TM_CLI_PATH + "' " + arguments + " </dev/null 2>&1";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t got = 0;
    // Reading to end of file comes before pclose, since a tool blocked on a full pipe would never
    // exit.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), got);
    }
    const int raw = pclose(pipe);
    // -1 also marks a shell that did not exit normally.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

}  // namespace clitest
