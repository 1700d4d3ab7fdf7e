// The four commands of trackmason-cli; each returns the process exit status.
#pragma once

#include "cli/CommandLine.h"

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;

// Ctrl-C, SIGTERM and SIGHUP set the cancel flag from here on, so a job that they meet removes
// the file being written and keeps the old one. Installed before anything else runs.
void CatchInterrupt();
// 1 once one of them arrived.
bool Interrupted();

int RunSplitCommand(const CliCommand& command);
int RunMergeCommand(const CliCommand& command);
int RunListCommand(const CliCommand& command);
int RunSetsCommand(const CliCommand& command);
