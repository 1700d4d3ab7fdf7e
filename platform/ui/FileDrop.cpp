// Drops of local files: accepted while dragged over the control, their paths sent on as bytes.
#include "platform/ui/FileDrop.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/ui/Notify.h"
#include "platform/ui/WndLink.h"

namespace ui {
namespace {

// The local files of a drag; none when it carries anything else.
std::vector<std::string> LocalPaths(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        // The name's own bytes, as the file system has them, not its text.
        const QByteArray bytes = QFile::encodeName(url.toLocalFile());
        paths.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return paths;
}

}  // namespace

FileDrop::FileDrop(QWidget* control) : QObject(control), m_control(control)
{
}

void FileDrop::Accept(QWidget* control, bool accept)
{
    if (control == nullptr) return;
    FileDrop* drop = control->findChild<FileDrop*>(QString(), Qt::FindDirectChildrenOnly);
    if (accept && drop == nullptr) {
        drop = new FileDrop(control);
        control->installEventFilter(drop);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(drop);
    } else if (!accept && drop != nullptr) {
        delete drop;
    }
    control->setAcceptDrops(accept);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->setAcceptDrops(accept);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalPaths(drag->mimeData()).empty()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        NMDROPFILES files;
        files.hdr.code = NM_DROPFILES;
        files.paths = LocalPaths(drop->mimeData());
        if (files.paths.empty()) return false;
        drop->acceptProposedAction();
        SendNotify(m_control, &files.hdr);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace ui
