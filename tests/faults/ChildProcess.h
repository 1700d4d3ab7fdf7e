// Runs part of a fault test in a forked child: under a file size limit, or in a mount namespace
// of its own, so neither the limit nor the mounts reach the test process.
#pragma once

#include <functional>
#include <string>

#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"

namespace faulttest {

// What the child brings back: the job's run and the tree of the folder it wrote into.
// skipped holds the reason when the child could not set up what the test needs.
struct ChildReport {
    JobRun run;
    OutputTree tree;
    std::string skipped;
};

// Forks; the child runs body, hands its report back through a pipe and ends without running
// any of the parent's exit code (its temp folders stay). error is set when the child died on
// the way.
ChildReport RunInChild(const std::function<ChildReport()>& body, std::string* error);

// Runs job in a child that sees folder as a read-only view of itself (a bind mount in a mount
// namespace of its own) and brings back its run and the tree of treeFolder as the child saw it.
// skipped says why when such mounts are not permitted; a child that died fails the test.
ChildReport RunWithReadOnlyFolder(const std::string& folder, const std::string& treeFolder,
                                  const std::function<JobRun()>& job);

// Forks a child that runs body, which is to end by a signal (a kill the test arranged); returns
// that signal, or -1 when the child ended on its own.
int RunUntilKilled(const std::function<void()>& body);

// In the child: files may grow to at most bytes, and a write past it fails with EFBIG instead
// of raising SIGXFSZ, as a write to a full volume fails.
void LimitFileSize(uint64_t bytes);

}  // namespace faulttest
