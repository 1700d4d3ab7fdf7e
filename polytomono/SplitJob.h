// The split job: every selected channel of each poly source becomes a mono file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/ConvertJob.h"
#include "job/JobOutcome.h"

// One mono file of a row named output by output: the source's channel and the file's name.
struct SplitOutput {
    int channel = 0;  // 1-based
    std::string name;  // the mono file's name in the stem folder, extension included
};

// One row of the Source File list: what the job needs of it.
struct SplitRow {
    std::string fileName;  // the source's file name with extension
    std::string filePath;  // the source's full path
    uint16_t selectedMask;  // bit k set: channel k + 1 is written
    // Any channels of a file of any width, each under its own name: used instead of the mask
    // when not empty. A channel the source does not have is left out.
    std::vector<SplitOutput> outputs = {};
};

struct SplitRequest {
    std::vector<SplitRow> rows;
    std::string outFolder;
    bool sync = false;  // each mono file reaches the device before it takes its name
};

// Writes <outFolder>/<stem>/<stem>_<n>.wav (or the row's output names) for every selected channel of every row,
// in row order. Asks before overwriting (ask), reports failures and warnings
// (report), and ends early on cancel.
JobOutcome RunSplitJob(const SplitRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report);
