// The split job: every selected channel of each poly source becomes a mono file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/ConvertJob.h"
#include "job/JobOutcome.h"

// One row of the Source File list: what the job needs of it.
struct SplitRow {
    std::string fileName;  // the source's file name with extension
    std::string filePath;  // the source's full path
    uint16_t selectedMask;  // bit k set: channel k + 1 is written
};

struct SplitRequest {
    std::vector<SplitRow> rows;
    std::string outFolder;
    bool sync = false;  // each mono file reaches the device before it takes its name
};

// Writes <outFolder>/<stem>/<stem>_<n>.wav for every selected channel of every row,
// in row order. Asks before overwriting (ask), reports failures and warnings
// (report), and ends early on cancel.
JobOutcome RunSplitJob(const SplitRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report);
