// The real recordings made by other tools: read-only, and locked by the tool while it reads them,
// so the tests open private copies.
#pragma once

#include <string>

namespace testsupport {

// The path of a recording (a file or a recorder's folder) under the real recordings.
std::string RealRecording(const std::string& name);
// True when the recording is there; the tests that need it skip without it.
bool HaveRealRecording(const std::string& name);
// Copies a recording file to the file to, or a recorder folder's files into the folder to.
bool CopyRealRecording(const std::string& name, const std::string& to);

}  // namespace testsupport
