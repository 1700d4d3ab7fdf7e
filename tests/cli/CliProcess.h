// trackmason-cli run as a process by the tests: its exit status and everything it printed.
#pragma once

#include <string>

namespace clitest {

struct RunResult {
    int status;
    std::string out;
};

// Runs the tool with arguments (as a shell would split them), standard input from /dev/null
// (not a terminal) and standard error merged into the output.
RunResult RunCli(const std::string& arguments);

// The same after the shell commands of setup (ending in ";"), in the shell that runs the tool.
RunResult RunCliUnder(const std::string& setup, const std::string& arguments);

// path in single quotes, one word for the shell.
std::string Quoted(const std::string& path);

}  // namespace clitest
