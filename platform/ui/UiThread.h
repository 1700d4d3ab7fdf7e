// Carrying work to the user-interface thread: every control operation runs there.
#pragma once

#include <functional>
#include <type_traits>

namespace ui {

// True on the thread that owns the windows (or when there is no application yet).
bool IsUiThread();

// Runs task on the UI thread and waits for it. On the UI thread itself it runs at once.
// Control updates that were posted before (PostedUpdate) are put on the controls first.
// The UI thread must keep dispatching (a modal loop does) while another thread waits here.
void RunOnUiThread(const std::function<void()>& task);

// Queues task for the UI thread and returns at once.
void PostToUiThread(std::function<void()> task);

// RunOnUiThread with a result.
template <class F>
auto Sync(F&& f) -> std::invoke_result_t<F&>
{
    using Result = std::invoke_result_t<F&>;
    if (IsUiThread()) return f();
    if constexpr (std::is_void_v<Result>) {
        RunOnUiThread(f);
    } else {
        Result result{};
        RunOnUiThread([&] { result = f(); });
        return result;
    }
}

}  // namespace ui
