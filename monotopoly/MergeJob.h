// The merge job: one mono set becomes one interleaved poly file in one of three layouts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "job/ConvertJob.h"
#include "job/JobOutcome.h"

// One channel file of a set named file by file: its place is its channel number in the merged file.
struct MergeChannel {
    int place = 0;  // 1-based
    std::string path;
};

struct MergeRequest {
    bool hasStem = false;  // false: no target row was selected
    std::string stem;
    std::string srcFolder;
    std::string outFolder;
    std::array<bool, 8> present{};  // channel n = index + 1 has a file
    // The set file by file, in place order, any naming and any width: used instead of the present
    // flags when not empty. Places without a file are silent channels.
    std::vector<MergeChannel> channels;
    int layout = 1;  // 1, 2 or 3: "VD-BWF 1" .. "VD-BWF 3"
    bool sync = false;  // the poly file reaches the device before it takes its name
    bool keepAllChunks = false;  // also the lead's chunks of other kinds behind its samples
};

// Writes <outFolder>/<stem>.wav from request.channels, else from <srcFolder>/<stem>_<n>.wav.
JobOutcome RunMergeJob(const MergeRequest& request, IStatusLine* statusLine1, IStatusLine* statusLine2,
                       IProgressBar* progress, CancelFlag* cancel, const QuestionCallback& ask,
                       const ReportCallback& report);
