// What the job fuzz targets share: silent sinks, and the promises every job run must keep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/ConvertJob.h"
#include "job/JobOutcome.h"

namespace fuzzsupport {

class SilentStatusLine : public IStatusLine {
public:
    void SetText(const char*) override {}
};

class SilentProgress : public IProgressBar {
public:
    void SetRange(uint32_t, uint32_t) override {}
    void SetPos(uint32_t) override {}
};

// Ends the process with the reason when a promise is broken; libFuzzer keeps the input.
void Require(bool kept, const char* promise, const std::string& detail = "");

// A failure reached the user once, as "<path>\r\n\r\n<reason>"; other outcomes carry no message.
void RequireToldOnce(const JobOutcome& outcome, const std::vector<std::string>& reports);

// The file at path is a closed RIFF/WAVE file: "RIFF", its size field = file size - 8, "WAVE".
void RequireClosedWave(const std::string& path);

// The file still holds exactly these bytes.
void RequireUnchanged(const std::string& path, const uint8_t* data, std::size_t size);

// The names of the entries of a folder (none when it does not exist).
std::vector<std::string> EntriesOf(const std::string& folder);

}  // namespace fuzzsupport
