// trackmason-cli report: the sound report of folders, one row per recording.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"

// The columns of a report row, in their order.
inline constexpr const char* kReportColumns[] = {"file",     "scene",    "take",         "tape",
                                                 "circled",  "timecode", "timecodeRate", "dropFrame",
                                                 "duration", "channels", "bits",         "sampleRate",
                                                 "tracks",   "note",     "family",       "index"};

// One field of CSV as RFC 4180 writes it: quoted, its quotes doubled, where it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);

int RunReportCommand(const CliCommand& command);
