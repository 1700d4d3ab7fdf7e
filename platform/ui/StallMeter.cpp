// StallMeter over a precise QTimer.
#include "platform/ui/StallMeter.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

namespace ui::test {

namespace {

// Measures how long the UI thread is kept from its events by timing the gaps between timer ticks.
// Start clears the record and starts the timer, each Tick keeps the longest gap so far, and
// LongestStallMs takes the normal interval off it.
constexpr std::chrono::milliseconds kTick{1};

}  // namespace

struct StallMeter::Ticker {
    QTimer timer;
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::duration longest{};

    Ticker()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(kTick);
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    }

    void Tick()
    {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
    }
};

StallMeter::StallMeter() : m_ticker(std::make_unique<Ticker>())
{
}

StallMeter::~StallMeter() = default;

void StallMeter::Start()
{
    m_ticker->longest = {};
    // Set before the timer starts, so the first gap doesn't reach back to an earlier run.
    m_ticker->last = std::chrono::steady_clock::now();
    m_ticker->timer.start();
}

void StallMeter::Stop()
{
    // Counts the gap still open, so a stall that lasts right up to Stop is included.
    m_ticker->Tick();
    m_ticker->timer.stop();
}

double StallMeter::LongestStallMs() const
{
    // A longest gap of 51 ms reports 50 ms; gaps shorter than a tick report zero, not a negative
    // time.
    const auto stall = std::max(m_ticker->longest - kTick, std::chrono::steady_clock::duration{});
    return std::chrono::duration<double, std::milli>(stall).count();
}

}  // namespace ui::test
