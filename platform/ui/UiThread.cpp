// Blocking and posted calls into the UI thread through Qt's queued connections.
#include "platform/ui/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/ui/PostedUpdate.h"

namespace ui {

bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnUiThread(const std::function<void()>& task)
{
    if (IsUiThread()) {
        task();
        return;
    }
    // The application object lives as long as the UI thread runs, so the call is always delivered.
    // What this thread posted before is put on the controls before the call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&task] {
            PostedUpdate::FlushAll();
            task();
        },
        Qt::BlockingQueuedConnection);
}

void PostToUiThread(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

}  // namespace ui
