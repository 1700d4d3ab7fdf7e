// A conversion job whose RunConvert runs a script, for the progress dialog's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "job/ConvertJob.h"
#include "platform/ui/UiThread.h"

namespace uitest {

using Script = std::function<void(IStatusLine*, IStatusLine*, IProgressBar*, CancelFlag*)>;

class ScriptedJob : public CConvertJob {
public:
    explicit ScriptedJob(Script script) : m_script(std::move(script)) {}

    void RunConvert(IStatusLine* line1, IStatusLine* line2, IProgressBar* progress, CancelFlag* cancel) override
    {
        ++runs;
        ranOnUiThread = ui::IsUiThread();
        m_script(line1, line2, progress, cancel);
    }

    std::atomic<int> runs{0};
    std::atomic<bool> ranOnUiThread{true};

private:
    Script m_script;
};

// Waits on the worker for the UI thread, which the modal loop keeps serving.
inline void WaitOnWorker(const std::atomic<bool>& flag)
{
    while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace uitest
