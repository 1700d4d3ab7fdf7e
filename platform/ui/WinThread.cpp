// Worker threads on std::thread.
#include "platform/ui/WinThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <system_error>

#include "platform/ui/UiThread.h"

namespace {

// Runs a procedure on a std::thread that its owner object joins on destruction. On the UI thread
// the destructor first serves events until m_ended is set. The flag here makes starts fail on
// demand.
std::atomic<bool> g_startFails{false};

}  // namespace

CWinThread::~CWinThread()
{
    if (!m_thread.joinable()) return;
    if (ui::IsUiThread() && QCoreApplication::instance() != nullptr) {
        while (!m_ended.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_thread.join();
}

std::unique_ptr<CWinThread> AfxBeginThread(AFX_THREADPROC proc, void* param, int, UINT, DWORD)
{
    if (proc == nullptr || g_startFails.load()) return nullptr;
    auto thread = std::make_unique<CWinThread>();
    CWinThread* self = thread.get();
    try {
        thread->m_thread = std::thread([self, proc, param] {
            proc(param);
            // Set before the post: if the wake-up were handled while the flag was still false, the
            // destructor could go back to waiting with nothing left to wake it.
            self->m_ended.store(true);
            // Wakes a destructor that waits on the UI thread.
            ui::PostToUiThread([] {});
        });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return thread;
}

namespace ui {

void SetThreadStartFailsForTesting(bool fail)
{
    g_startFails.store(fail);
}

}  // namespace ui
