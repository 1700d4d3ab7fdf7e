// What the tests of the tool as a process share: the runner, and the temp folders and wave files
// they run it on.
#pragma once

#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace clitest {

using testsupport::TempFolder;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

}  // namespace clitest
