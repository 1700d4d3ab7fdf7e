// The conversion job contract: one operation, two status lines, a progress bar, a cancel flag.
#pragma once

#include <atomic>
#include <cstdint>

// A line of status text; the job replaces the whole line.
class IStatusLine {
public:
    virtual void SetText(const char* text) = 0;

protected:
    ~IStatusLine() = default;
};

// The progress bar. Bounds and positions are unsigned 32-bit byte counts, so
// data sizes up to 4 GiB move the bar; larger ones are counted in coarser units
// (ProgressScale).
class IProgressBar {
public:
    virtual void SetRange(uint32_t lower, uint32_t upper) = 0;
    virtual void SetPos(uint32_t position) = 0;

protected:
    ~IProgressBar() = default;
};

// 0 = go on, anything else = stop. Written by the UI thread, read (and set to 1) by the job.
using CancelFlag = std::atomic<int32_t>;

class CConvertJob {
public:
    virtual void RunConvert(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
                            CancelFlag* cancel) = 0;

protected:
    ~CConvertJob() = default;
};
