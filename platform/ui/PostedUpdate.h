// PostedUpdate: one control's updates from another thread, posted and coalesced instead of waited for.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace ui {

// The owner stores each new value itself (in atomics or under a lock) and then calls Post. At
// most one update is pending; the UI thread then applies the latest value through apply, at most
// once per kMinInterval, so a worker that reports thousands of values never waits for painting.
// On the UI thread Post applies at once.
class PostedUpdate {
public:
    static constexpr std::chrono::milliseconds kMinInterval{33};

    explicit PostedUpdate(std::function<void()> apply);
    // UI thread; what is still pending is dropped.
    ~PostedUpdate();
    PostedUpdate(const PostedUpdate&) = delete;
    PostedUpdate& operator=(const PostedUpdate&) = delete;

    // Any thread, after the new value has been stored.
    void Post();
    // UI thread: applies every pending update now, so the last values are shown before a window
    // closes. A blocking call from another thread runs this first, so what a thread posted is
    // shown before anything it then waits for.
    static void FlushAll();

private:
    // UI thread: applies the pending update, if any, now.
    void Flush();
    void Deliver();
    void Apply();

    std::function<void()> m_apply;
    std::atomic<bool> m_pending{false};
    std::unique_ptr<QObject> m_receiver;  // lives on the UI thread; deliveries and timers target it
    std::chrono::steady_clock::time_point m_lastApply{};  // UI thread only
};

}  // namespace ui
