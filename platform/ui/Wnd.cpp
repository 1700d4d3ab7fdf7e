// CWnd over QWidget: text, state, geometry, timers, posted messages, default handlers.
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/ui/DisplayText.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/Icons.h"
#include "platform/ui/StaticWidget.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBuffer.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WndLink.h"

namespace {

// Objects alive now, with the serial number each got when it was made, so a posted message
// can tell whether its window still exists (and is not a new object at the same address).
struct LiveWindows {
    // Guards serials, because windows may be created, destroyed and looked up on different
    // threads.
    std::mutex mutex;
    std::unordered_map<const CWnd*, uint64_t> serials;
};

LiveWindows& Live()
{
    // Built on first use, since wndTop registers itself during static initialisation. Being
    // complete before that constructor ends, the table also outlives wndTop and is still there
    // when its destructor unregisters.
    static LiveWindows live;
    return live;
}

uint64_t Register(const CWnd* wnd)
{
    static std::atomic<uint64_t> next{1};
    const uint64_t serial = next++;
    std::lock_guard lock(Live().mutex);
    Live().serials[wnd] = serial;
    return serial;
}

void Unregister(const CWnd* wnd)
{
    std::lock_guard lock(Live().mutex);
    Live().serials.erase(wnd);
}

// An address alone proves nothing: if the object with serial 7 dies and a new one with serial 8
// takes its address, a message posted for 7 finds 8 here and is dropped.
bool IsAlive(const CWnd* wnd, uint64_t serial)
{
    std::lock_guard lock(Live().mutex);
    auto found = Live().serials.find(wnd);
    return found != Live().serials.end() && found->second == serial;
}

// The first matching type decides which property counts as the text; anything unmatched uses its
// window title. SetWidgetText tests the same types, so a text that was set is read back from the
// same place.
QString WidgetText(const QWidget* widget)
{
    if (auto* label = dynamic_cast<const ui::StaticWidget*>(widget)) return label->text();
    if (auto* button = dynamic_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* edit = dynamic_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* group = dynamic_cast<const QGroupBox*>(widget)) return group->title();
    return widget->windowTitle();
}

void SetWidgetText(QWidget* widget, const QString& text)
{
    if (auto* label = dynamic_cast<ui::StaticWidget*>(widget)) {
        label->setText(text);
    } else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* edit = dynamic_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* group = dynamic_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else {
        widget->setWindowTitle(text);
    }
}

}  // namespace

// Serves only as an address to compare with in SetWindowPos; it never gets a widget there.
const CWnd CWnd::wndTop;

CWnd::CWnd() : m_serial(Register(this))
{
}

// Unregistering makes messages still queued for this object drop out, and unbinding keeps the
// widget's link from calling a dead object. The widget itself is not deleted.
CWnd::~CWnd()
{
    Unregister(this);
    if (m_pLink != nullptr) m_pLink->Unbind(this);
}

BOOL CWnd::Attach(QWidget* widget)
{
    if (widget == nullptr) return false;
    ui::Sync([&] {
        ui::WndLink::Ensure(widget)->Bind(this);
        // Runs after Bind, within the same trip to the UI thread, so an override already finds the
        // widget through GetWidget.
        PreSubclassWindow();
    });
    return true;
}

QWidget* CWnd::Detach()
{
    return ui::Sync([&] {
        // Read first, because Unbind sets m_pWidget to nullptr.
        QWidget* widget = m_pWidget;
        if (m_pLink != nullptr) m_pLink->Unbind(this);
        return widget;
    });
}

CWnd* CWnd::FromWidget(const QWidget* widget)
{
    ui::WndLink* link = ui::WndLink::Of(widget);
    return link != nullptr ? link->wnd() : nullptr;
}

void CWnd::SetWindowText(const char* text)
{
    const QString value = ui::DisplayText(text);
    // The lambda may capture locals by reference because Sync waits until it has run. The widget
    // is tested inside it, on the UI thread, where widgets come and go; without one the call does
    // nothing. The other operations follow the same pattern.
    ui::Sync([&] {
        if (m_pWidget != nullptr) SetWidgetText(m_pWidget, value);
    });
}

std::string CWnd::GetWindowText() const
{
    return ui::Sync([&] { return m_pWidget != nullptr ? WidgetText(m_pWidget).toStdString() : std::string(); });
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    ui::Sync([&] { ui::FileDrop::Accept(m_pWidget, accept != 0); });
}

void CWnd::SetToolTip(const char* text)
{
    const QString value = ui::DisplayText(text);
    ui::Sync([&] {
        if (m_pWidget != nullptr) m_pWidget->setToolTip(value);
    });
}

std::string CWnd::GetToolTip() const
{
    return ui::Sync([&] { return m_pWidget != nullptr ? m_pWidget->toolTip().toStdString() : std::string(); });
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ui::Sync([&] {
        if (m_pWidget == nullptr) return false;
        // isEnabled is also false when a parent is disabled, so the result can be nonzero for a
        // control that was not disabled itself.
        const bool wasDisabled = !m_pWidget->isEnabled();
        m_pWidget->setEnabled(enable != 0);
        return wasDisabled;
    });
}

BOOL CWnd::IsWindowEnabled() const
{
    return ui::Sync([&] { return m_pWidget != nullptr && m_pWidget->isEnabled(); });
}

BOOL CWnd::ShowWindow(int command)
{
    return ui::Sync([&] {
        if (m_pWidget == nullptr) return false;
        // isHidden asks about the widget's own state, not its parents'. A control set to show
        // inside a hidden dialog counts as shown here, while IsWindowVisible reports false for it.
        const bool wasShown = !m_pWidget->isHidden();
        const bool show = command != SW_HIDE;
        if (show != wasShown) {
            // Called before the state changes, and not at all when the command asks for the
            // current state. The handler may lose the widget, hence the second test for nullptr.
            OnShowWindow(show);
            if (m_pWidget != nullptr) m_pWidget->setVisible(show);
        }
        return wasShown;
    });
}

BOOL CWnd::IsWindowVisible() const
{
    return ui::Sync([&] { return m_pWidget != nullptr && m_pWidget->isVisible(); });
}

// Position and size are set before showing, so the window appears in its final place. Each SWP_NO
// flag skips one step: 0x0047 (NOSIZE, NOMOVE, NOZORDER, SHOWWINDOW) only shows it. An insertAfter
// other than &wndTop has no effect, and OnShowWindow is not called from here, unlike in
// ShowWindow.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ui::Sync([&] {
        if (m_pWidget == nullptr) return false;
        if (!(flags & SWP_NOMOVE)) m_pWidget->move(x, y);
        if (!(flags & SWP_NOSIZE)) m_pWidget->resize(cx, cy);
        if (!(flags & SWP_NOZORDER) && insertAfter == &wndTop) m_pWidget->raise();
        if (flags & SWP_SHOWWINDOW) m_pWidget->show();
        if (flags & SWP_HIDEWINDOW) m_pWidget->hide();
        return true;
    });
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
}

void CWnd::GetClientRect(CRect* rect) const
{
    *rect = ui::Sync([&] {
        if (m_pWidget == nullptr) return CRect{};
        // Measures the area that holds the controls, so a dialog's menu bar is left out. The
        // origin is 0,0 in any case, and without a widget the whole rectangle is zero.
        const QWidget* area = ui::ControlArea(m_pWidget);
        return CRect{0, 0, area->width(), area->height()};
    });
}

void CWnd::GetWindowRect(CRect* rect) const
{
    *rect = ui::Sync([&] {
        if (m_pWidget == nullptr) return CRect{};
        const QPoint topLeft = m_pWidget->mapToGlobal(QPoint(0, 0));
        // Right and bottom lie one past the last pixel: a widget at 100,50 of size 200 by 80 gives
        // 100, 50, 300, 130.
        return CRect{topLeft.x(), topLeft.y(), topLeft.x() + m_pWidget->width(), topLeft.y() + m_pWidget->height()};
    });
}

// Shifts the rectangle in place by the client area's screen origin: with the origin at 90,30, the
// rectangle 100, 50, 300, 130 becomes 10, 20, 210, 100. Without a widget the origin is 0,0 and the
// rectangle stays as it was.
void CWnd::ScreenToClient(CRect* rect) const
{
    const QPoint origin = ui::Sync(
        [&] { return m_pWidget != nullptr ? ui::ControlArea(m_pWidget)->mapToGlobal(QPoint(0, 0)) : QPoint(); });
    *rect = {rect->left - origin.x(), rect->top - origin.y(), rect->right - origin.x(), rect->bottom - origin.y()};
}

void CWnd::Invalidate(BOOL)
{
    ui::Sync([&] {
        if (m_pWidget != nullptr) m_pWidget->update();
    });
}

CWnd* CWnd::SetFocus()
{
    return ui::Sync([&] {
        // Asked before the focus moves, or the result would name the new holder.
        CWnd* previous = GetFocus();
        if (m_pWidget != nullptr) m_pWidget->setFocus(Qt::OtherFocusReason);
        return previous;
    });
}

CWnd* CWnd::GetFocus()
{
    return ui::Sync([] {
        // The focus may sit on an inner widget that has no object, such as the edit field inside a
        // larger control; the nearest bound parent then stands for it.
        for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
            if (CWnd* wnd = FromWidget(widget)) return wnd;
        }
        return static_cast<CWnd*>(nullptr);
    });
}

namespace {

// The object bound to a control, made by the framework when no member is bound to it.
CWnd* ObjectOf(QWidget* control)
{
    if (control == nullptr) return nullptr;
    ui::WndLink* link = ui::WndLink::Ensure(control);
    if (link->wnd() == nullptr) {
        // The link takes ownership, so callers must not delete the object. It lives until the link
        // goes or adopts another; if a member is attached to the control later, the temporary
        // object merely loses its widget.
        std::unique_ptr<CWnd> temporary = ui::MakeControlObject(control);
        link->Bind(temporary.get());
        link->Adopt(std::move(temporary));
    }
    return link->wnd();
}

}  // namespace

CWnd* CWnd::GetDlgItem(int id) const
{
    return ui::Sync([&] { return ObjectOf(ui::FindControl(m_pWidget, id)); });
}

CWnd* CWnd::GetWindow(UINT command) const
{
    return ui::Sync([&]() -> CWnd* {
        if (command != GW_HWNDNEXT || m_pWidget == nullptr) return nullptr;
        return ObjectOf(ui::NextTemplateControl(m_pWidget));
    });
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    return ui::Sync([&]() -> UINT_PTR {
        // Timers belong to the link, so an object without a widget cannot have one and gets 0.
        if (m_pLink == nullptr) return 0;
        m_pLink->SetTimer(id, elapseMs);
        return id;
    });
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ui::Sync([&] { return m_pLink != nullptr && m_pLink->KillTimer(id); });
}

// Returns at once without going through Sync, and refuses messages other than the two it can
// deliver. The serial is copied into the queued call because the object may be gone when that
// runs.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_CLOSE && message != WM_COMMAND) return false;
    const uint64_t serial = m_serial;
    ui::PostToUiThread([this, serial, message, wParam] {
        // Must precede every use of a member, since this may point to a destroyed object.
        if (!IsAlive(this, serial)) return;
        if (message == WM_CLOSE) {
            OnClose();
        } else {
            // The low word is the control's number, the high word the code: wParam 0x00010002
            // calls OnCommand(2, 1).
            OnCommand(static_cast<UINT>(wParam & 0xFFFF), static_cast<UINT>((wParam >> 16) & 0xFFFF));
        }
    });
    return true;
}

HICON CWnd::SetIcon(HICON icon, BOOL)
{
    ui::Sync([&] {
        if (m_pWidget != nullptr && IconImage(icon) != nullptr) m_pWidget->setWindowIcon(*IconImage(icon));
    });
    return icon;
}

CMenu* CWnd::GetSystemMenu(BOOL)
{
    return nullptr;
}

void CWnd::OnTimer(UINT_PTR)
{
}

void CWnd::OnClose()
{
}

void CWnd::OnShowWindow(bool)
{
}

void CWnd::OnSysCommand(UINT id, LPARAM)
{
    // Masks out the low four bits, so 0xF063 is still treated as SC_CLOSE (0xF060).
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        OnClose();
        break;
    case SC_MINIMIZE:
        if (m_pWidget != nullptr) m_pWidget->showMinimized();
        break;
    default:
        break;
    }
}

// Looks for an entry matching both code and number in the class's message map. Without a map or an
// entry it returns false, which tells the caller that nobody took the command. Commands have no
// header or result, so the handler gets nullptr for both.
BOOL CWnd::OnCommand(UINT id, UINT code)
{
    const MessageMap* map = GetMessageMap();
    const MessageMapEntry* entry = map != nullptr ? map->Find(MessageKind::Command, code, static_cast<int>(id))
                                                  : nullptr;
    if (entry == nullptr) return false;
    entry->handler(this, id, nullptr, nullptr);
    return true;
}

BOOL CWnd::OnNotify(NMHDR* header, LRESULT* result)
{
    const MessageMap* map = GetMessageMap();
    const MessageMapEntry* entry = map != nullptr
                                       ? map->Find(MessageKind::Notify, header->code, static_cast<int>(header->idFrom))
                                       : nullptr;
    if (entry == nullptr) return false;
    entry->handler(this, static_cast<UINT>(header->idFrom), header, result);
    return true;
}

BOOL CWnd::OnChildNotify(NMHDR* header, LRESULT* result)
{
    const MessageMap* map = GetMessageMap();
    // Looked up with number 0 instead of idFrom: the map belongs to the control's own class, which
    // handles the notification whatever number a dialog gave the control.
    const MessageMapEntry* entry = map != nullptr ? map->Find(MessageKind::NotifyReflect, header->code, 0) : nullptr;
    if (entry == nullptr) return false;
    entry->handler(this, static_cast<UINT>(header->idFrom), header, result);
    return true;
}

const MessageMap* CWnd::GetMessageMap() const
{
    return nullptr;
}

void CWnd::PreSubclassWindow()
{
}
