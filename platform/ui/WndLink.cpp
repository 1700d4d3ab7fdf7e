// Widget-to-object links, timers, and the routing of commands and notifications.
#include "platform/ui/WndLink.h"

#include <QTimer>

namespace ui {
namespace {

// Ties each widget to at most one CWnd through a link object that is the widget's child, and finds
// widgets by way of those links. Events travel outward: a control's notification goes first to its
// own object, then to the nearest bound parent, while commands go straight to that parent.
// Look-ups by number or template order search the direct children of one widget. The property
// named here marks the widget that holds a window's controls.
constexpr const char* kClientAreaProperty = "tmClientArea";

}  // namespace

WndLink::WndLink(QWidget* widget) : QObject(widget), m_widget(widget)
{
}

WndLink::~WndLink()
{
    if (m_wnd != nullptr) {
        m_wnd->m_pWidget = nullptr;
        m_wnd->m_pLink = nullptr;
    }
    // The temporary object was unbound just above, so its destructor leaves the widget alone.
    m_temporary.reset();
}

WndLink* WndLink::Of(const QWidget* widget)
{
    if (widget == nullptr) return nullptr;
    // Direct children only; otherwise a window without a link would return the link of one of its
    // controls.
    return widget->findChild<WndLink*>(QString(), Qt::FindDirectChildrenOnly);
}

WndLink* WndLink::Ensure(QWidget* widget)
{
    WndLink* link = Of(widget);
    return link != nullptr ? link : new WndLink(widget);
}

void WndLink::Bind(CWnd* wnd)
{
    if (m_wnd == wnd) return;
    // The previous object is cut loose first, so that two objects never both point to this link.
    if (m_wnd != nullptr) {
        m_wnd->m_pWidget = nullptr;
        m_wnd->m_pLink = nullptr;
    }
    m_wnd = wnd;
    wnd->m_pWidget = m_widget;
    wnd->m_pLink = this;
}

void WndLink::Unbind(CWnd* wnd)
{
    // An object that Bind has already replaced must not cut off its successor.
    if (m_wnd != wnd) return;
    wnd->m_pWidget = nullptr;
    wnd->m_pLink = nullptr;
    m_wnd = nullptr;
}

void WndLink::Adopt(std::unique_ptr<CWnd> temporary)
{
    m_temporary = std::move(temporary);
}

void WndLink::SetTimer(UINT_PTR id, UINT elapseMs)
{
    // A reference into the map: a new id starts as nullptr and is filled in below, while a known
    // id keeps its timer and connection and just restarts with the new interval.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] {
            // The object is looked up at each tick, so a timer outlives a rebinding and then calls
            // the new object.
            if (m_wnd != nullptr) m_wnd->OnTimer(id);
        });
    }
    timer->start(static_cast<int>(elapseMs));
}

bool WndLink::KillTimer(UINT_PTR id)
{
    auto found = m_timers.find(id);
    if (found == m_timers.end()) return false;
    // The timer may be the one whose tick is being handled right now.
    found->second->stop();
    found->second->deleteLater();
    m_timers.erase(found);
    return true;
}

CWnd* NotifyTarget(const QWidget* control)
{
    // Starts at the parent, so a control is never its own target, and passes over widgets without
    // an object, such as a plain client area.
    for (QWidget* parent = control->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        WndLink* link = WndLink::Of(parent);
        if (link != nullptr && link->wnd() != nullptr) return link->wnd();
    }
    return nullptr;
}

void SendCommand(QWidget* control, UINT code)
{
    WndLink* link = WndLink::Of(control);
    CWnd* target = NotifyTarget(control);
    if (link == nullptr || target == nullptr) return;
    target->OnCommand(static_cast<UINT>(link->controlId()), code);
}

LRESULT SendNotify(QWidget* control, NMHDR* header)
{
    WndLink* link = WndLink::Of(control);
    if (link == nullptr) return 0;
    header->hwndFrom = link->wnd();
    header->idFrom = static_cast<UINT_PTR>(link->controlId());
    LRESULT result = 0;
    // A handler in the control's own class ends the matter; the dialog sees only what that class
    // leaves alone.
    if (link->wnd() != nullptr && link->wnd()->OnChildNotify(header, &result)) return result;
    if (CWnd* target = NotifyTarget(control)) target->OnNotify(header, &result);
    return result;
}

void MarkClientArea(QWidget* widget)
{
    widget->setProperty(kClientAreaProperty, true);
}

QWidget* ControlArea(QWidget* window)
{
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property(kClientAreaProperty).toBool()) return child;
    }
    return window;
}

QWidget* FindControl(QWidget* window, int id)
{
    if (window == nullptr) return nullptr;
    for (QWidget* child : ControlArea(window)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        WndLink* link = WndLink::Of(child);
        if (link != nullptr && link->controlId() == id) return child;
    }
    return nullptr;
}

QWidget* NextTemplateControl(const QWidget* control)
{
    const WndLink* own = control != nullptr ? WndLink::Of(control) : nullptr;
    // The index test matters: -1 plus 1 is 0, so a widget made outside a template would otherwise
    // be followed by the template's first control.
    if (own == nullptr || own->templateIndex() < 0 || control->parentWidget() == nullptr) return nullptr;
    for (QWidget* sibling : control->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const WndLink* link = WndLink::Of(sibling);
        if (link != nullptr && link->templateIndex() == own->templateIndex() + 1) return sibling;
    }
    return nullptr;
}

}  // namespace ui
