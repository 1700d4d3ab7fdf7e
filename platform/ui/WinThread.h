// The worker-thread start: runs a procedure on its own thread.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/ui/WinTypes.h"

using AFX_THREADPROC = UINT (*)(void* param);

class CWinThread {
public:
    CWinThread() = default;
    // Waits until the procedure has returned. On the UI thread the wait keeps serving the calls
    // that the worker carries there, so a worker still talking to the windows cannot deadlock it.
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

private:
    friend std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC, void*, int, UINT, DWORD);
    std::thread m_thread;
    std::atomic<bool> m_ended{false};
};

// Starts proc(param) on a new thread at once. Returns nullptr when no thread could be started,
// so the caller can react. The returned object must live until the caller no longer needs the
// thread; its destruction waits for the procedure to end.
[[nodiscard]] std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC proc, void* param,
                                                         int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                                                         DWORD flags = 0);

namespace ui {
// Makes every following AfxBeginThread fail (tests of the failure path); false restores it.
void SetThreadStartFailsForTesting(bool fail);
}  // namespace ui
