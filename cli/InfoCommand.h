// trackmason-cli info: what a recording holds, as text or as one JSON object per file.
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "job/RecordingInfo.h"

// Prints every FILE's info; exit status 1 when any could not be read whole (what was read is
// printed, with the reason).
int RunInfoCommand(const CliCommand& command);

// The text form and the JSON form of one file's info.
std::string InfoText(const std::string& path, const RecordingInfo& info);
std::string InfoJson(const std::string& path, const RecordingInfo& info);

// s as a JSON string literal: quotes, backslashes and control characters escaped; bytes that
// are no UTF-8 taken as Latin-1, so the result is always valid JSON.
std::string JsonString(const std::string& s);
