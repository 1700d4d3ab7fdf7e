// Message boxes on QMessageBox.
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <mutex>

#include "platform/ui/DisplayText.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace {

// Shows modal boxes from any thread. ShowMessageBox turns the type bits into a MessageBoxRequest
// on the calling thread, then has ui::Sync run the rest on the UI thread, where either the
// installed handler or RunQtBox answers with IDOK or IDCANCEL. AfxMessageBox and CWnd::MessageBox
// both go through it. The handler sits in one slot shared by all threads and guarded by its mutex.
struct HandlerSlot {
    std::mutex mutex;
    MessageBoxHandler handler;
};

HandlerSlot& Slot()
{
    static HandlerSlot slot;
    return slot;
}

MessageBoxIcon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return MessageBoxIcon::Error;
    case MB_ICONQUESTION:
        return MessageBoxIcon::Question;
    case MB_ICONEXCLAMATION:
        return MessageBoxIcon::Exclamation;
    case MB_ICONINFORMATION:
        return MessageBoxIcon::Information;
    default:
        return MessageBoxIcon::None;
    }
}

QMessageBox::Icon QtIcon(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error:
        return QMessageBox::Critical;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    case MessageBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int RunQtBox(const MessageBoxRequest& request)
{
    QWidget* owner = request.owner != nullptr ? request.owner->GetWidget() : QApplication::activeModalWidget();
    QMessageBox box(QtIcon(request.icon), ui::DisplayText(request.caption.c_str()),
                    ui::DisplayText(request.text.c_str()), QMessageBox::NoButton, owner);
    // Without this Qt would guess the format and could render a text that looks like HTML as
    // markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if (request.buttons == MessageBoxButtons::OkCancel) {
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        // Escape or closing an OK-only box counts as OK, so it returns IDOK.
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok ? IDOK : IDCANCEL;
}

}  // namespace

int ShowMessageBox(CWnd* owner, const char* text, const char* caption, UINT type)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text != nullptr ? text : "";
    request.caption = caption != nullptr ? caption : AfxGetAppName();
    request.icon = IconOf(type);
    // Type 0x31 splits into 0x01, OK and Cancel, and 0x30, the exclamation icon.
    request.buttons = (type & 0x0F) == MB_OKCANCEL ? MessageBoxButtons::OkCancel : MessageBoxButtons::Ok;
    // Taken before Sync, as the lambda itself runs on the UI thread.
    request.raisedOffUiThread = !ui::IsUiThread();
    return ui::Sync([&] {
        if (request.owner == nullptr) request.owner = CWnd::FromWidget(QApplication::activeModalWidget());
        MessageBoxHandler handler;
        {
            // The handler is copied out and called unlocked, so it can open another box or replace
            // the handler without deadlocking on the mutex.
            std::lock_guard lock(Slot().mutex);
            handler = Slot().handler;
        }
        return handler ? handler(request) : RunQtBox(request);
    });
}

int AfxMessageBox(const char* text, UINT type)
{
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
    return ShowMessageBox(nullptr, text, nullptr, type);
}

// The window's own box: declared with CWnd, kept here so that Wnd.cpp needs nothing of the boxes.
int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return ShowMessageBox(this, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(Slot().mutex);
    // The previous handler ends up in the parameter, ready to be returned for a later restore.
    std::swap(Slot().handler, handler);
    return handler;
}
