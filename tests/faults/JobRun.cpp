// Runs the jobs with quiet sinks, recording what they report and ask.
#include "tests/faults/JobRun.h"

namespace faulttest {

void CancellingProgress::SetRange(uint32_t, uint32_t)
{
    ++ranges;
    // The count is raised before the test, so cancelAtRange = 1 cancels at the first range and 0
    // can never match.
    if (cancel != nullptr && ranges == cancelAtRange) {
        cancel->store(1);
    }
}

void CancellingProgress::SetPos(uint32_t)
{
    fileOfPosition.push_back(ranges);
    // The entry just pushed makes the size the 1-based number of this position, so it needs no
    // counter of its own.
    if (cancel != nullptr && fileOfPosition.size() == cancelAtPosition) {
        cancel->store(1);
    }
}

namespace {

template <class Request, class Job>
JobRun Run(const Request& request, CancellingProgress* progress, Answer answer, Job job)
{
    JobRun run;
    QuietStatus line1;
    QuietStatus line2;
    CancellingProgress quiet;
    CancellingProgress* sink = progress != nullptr ? progress : &quiet;
    CancelFlag cancel{0};
    // The flag lives only for this call, so the sink borrows it here and must let go before
    // returning: a caller may pass the same sink to another run. Its counts are not reset in
    // between.
    sink->cancel = &cancel;
    run.outcome = job(
        request, &line1, &line2, sink, &cancel,
        [&](const std::string& text) {
            run.questions.push_back(text);
            return answer;
        },
        [&](const std::string& text) { run.reports.push_back(text); });
    sink->cancel = nullptr;
    return run;
}

}  // namespace

JobRun RunSplit(const SplitRequest& request, CancellingProgress* progress, Answer answer)
{
    return Run(request, progress, answer, RunSplitJob);
}

JobRun RunMerge(const MergeRequest& request, CancellingProgress* progress, Answer answer)
{
    return Run(request, progress, answer, RunMergeJob);
}

SplitRow RowOf(const std::string& path, uint16_t mask)
{
    const std::size_t slash = path.find_last_of('/');
    // "/a/take.wav" gives "take.wav"; a path without a slash is its own file name.
    return {slash == std::string::npos ? path : path.substr(slash + 1), path, mask};
}

MergeRequest MergeOf(const std::string& src, const std::string& stem, const std::string& out,
                     std::initializer_list<int> channels, int layout)
{
    MergeRequest request;
    request.hasStem = true;
    request.stem = stem;
    request.srcFolder = src;
    request.outFolder = out;
    for (int channel : channels) {
        // Channel 1 sets present[0]; a channel of 0 would index before the start.
        request.present[channel - 1] = true;
    }
    request.layout = layout;
    return request;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // compare clamps the length to the text, so a text shorter than start is unequal rather than
    // out of range.
    return text.compare(0, start.size(), start) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace faulttest
