// Runs the split and merge jobs for the fault tests: quiet sinks, a progress sink that can cancel,
// and what the job said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "monotopoly/MergeJob.h"
#include "polytomono/SplitJob.h"

namespace faulttest {

struct JobRun {
    JobOutcome outcome;
    std::vector<std::string> reports;
    std::vector<std::string> questions;
};

class QuietStatus : public IStatusLine {
public:
    void SetText(const char*) override {}
};

// Counts ranges (one per file a job starts on) and positions (one per block moved), and sets
// the cancel flag when the cancelAtRange-th range or the cancelAtPosition-th position arrives
// (0: never). fileOfPosition[i] is the range count when position i + 1 came.
class CancellingProgress : public IProgressBar {
public:
    void SetRange(uint32_t lower, uint32_t upper) override;
    void SetPos(uint32_t position) override;

    CancelFlag* cancel = nullptr;
    std::size_t cancelAtRange = 0;
    std::size_t cancelAtPosition = 0;
    std::size_t ranges = 0;
    std::vector<std::size_t> fileOfPosition;
};

// answer is what the overwrite question gets.
JobRun RunSplit(const SplitRequest& request, CancellingProgress* progress = nullptr, Answer answer = Answer::Ok);
JobRun RunMerge(const MergeRequest& request, CancellingProgress* progress = nullptr, Answer answer = Answer::Ok);

// A row as the page makes it: the file name is the path's last component.
SplitRow RowOf(const std::string& path, uint16_t mask = 0xFFFF);

// A merge of <src>/<stem>_<n>.wav for the channels listed (1-based) into out.
MergeRequest MergeOf(const std::string& src, const std::string& stem, const std::string& out,
                     std::initializer_list<int> channels, int layout = 1);

bool StartsWith(const std::string& text, const std::string& start);
bool Contains(const std::string& text, const std::string& part);

}  // namespace faulttest
