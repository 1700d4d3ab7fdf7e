// StallMeter: the longest time the UI thread went without dispatching, for benchmarks (test hooks).
#pragma once

#include <memory>

namespace ui::test {

// While it runs, a timer on the UI thread ticks every millisecond; the longest gap between two
// ticks, less that millisecond, is the longest the thread was kept from its events.
class StallMeter {
public:
    StallMeter();
    ~StallMeter();
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // UI thread.
    void Start();
    void Stop();
    double LongestStallMs() const;

private:
    struct Ticker;
    std::unique_ptr<Ticker> m_ticker;
};

}  // namespace ui::test
