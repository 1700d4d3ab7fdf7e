// Posted, coalesced control updates over Qt's queued calls and single-shot timers.
#include "platform/ui/PostedUpdate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <mutex>
#include <vector>

#include "platform/ui/UiThread.h"

namespace ui {

namespace {

// The updates with a delivery on its way.
std::mutex g_pendingMutex;
std::vector<PostedUpdate*> g_pending;

void Forget(PostedUpdate* update)
{
    std::lock_guard lock(g_pendingMutex);
    std::erase(g_pending, update);
}

}  // namespace

PostedUpdate::PostedUpdate(std::function<void()> apply)
    : m_apply(std::move(apply)), m_receiver(std::make_unique<QObject>())
{
    if (QCoreApplication* app = QCoreApplication::instance()) m_receiver->moveToThread(app->thread());
}

PostedUpdate::~PostedUpdate()
{
    Forget(this);
}

void PostedUpdate::FlushAll()
{
    std::vector<PostedUpdate*> pending;
    {
        std::lock_guard lock(g_pendingMutex);
        pending.swap(g_pending);
    }
    for (PostedUpdate* update : pending) update->Flush();
}

void PostedUpdate::Post()
{
    if (IsUiThread()) {
        Apply();
        return;
    }
    // The delivery that is already on its way takes the new value too.
    if (m_pending.exchange(true, std::memory_order_acq_rel)) return;
    {
        std::lock_guard lock(g_pendingMutex);
        g_pending.push_back(this);
    }
    QMetaObject::invokeMethod(
        m_receiver.get(), [this] { Deliver(); }, Qt::QueuedConnection);
}

void PostedUpdate::Flush()
{
    if (m_pending.load(std::memory_order_acquire)) Apply();
}

// On the UI thread: applies now, or once the interval since the last update has passed.
void PostedUpdate::Deliver()
{
    if (!m_pending.load(std::memory_order_acquire)) return;  // flushed meanwhile
    const auto due = m_lastApply + kMinInterval;
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        QTimer::singleShot(wait, m_receiver.get(), [this] { Deliver(); });
        return;
    }
    Apply();
}

void PostedUpdate::Apply()
{
    // Off the list before the flag clears: a post that finds the flag clear registers anew, and
    // no later Forget may drop that registration, or a flush would miss its value. Cleared before
    // the value is read: a value stored after the read posts a new delivery; the exchange sees
    // every value stored before a post that found the flag still set.
    Forget(this);
    m_pending.exchange(false, std::memory_order_acq_rel);
    m_lastApply = std::chrono::steady_clock::now();
    m_apply();
}

}  // namespace ui
