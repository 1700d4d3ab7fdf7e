// The tie between a widget and the framework object bound to it (framework-internal).
#pragma once

#include <QObject>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/ui/Wnd.h"

class QTimer;

namespace ui {

// A child object of the widget: it lives exactly as long as the widget, tells the bound
// CWnd when the widget goes, and holds what the window system keeps per window (timers, control number).
class WndLink : public QObject {
    // So that findChild<WndLink*> tells links from other children.
    Q_OBJECT

public:
    explicit WndLink(QWidget* widget);
    ~WndLink() override;

    // The link of a widget, nullptr when it has none; Ensure creates one.
    static WndLink* Of(const QWidget* widget);
    static WndLink* Ensure(QWidget* widget);

    CWnd* wnd() const { return m_wnd; }
    void Bind(CWnd* wnd);
    void Unbind(CWnd* wnd);

    // An object made by the framework for a control that no member is bound to.
    void Adopt(std::unique_ptr<CWnd> temporary);

    int controlId() const { return m_controlId; }
    void setControlId(int id) { m_controlId = id; }
    // The control's place in its dialog template, -1 for a widget made otherwise.
    int templateIndex() const { return m_templateIndex; }
    void setTemplateIndex(int index) { m_templateIndex = index; }

    void SetTimer(UINT_PTR id, UINT elapseMs);
    bool KillTimer(UINT_PTR id);

private:
    QWidget* m_widget;
    CWnd* m_wnd = nullptr;
    std::unique_ptr<CWnd> m_temporary;
    int m_controlId = 0;
    int m_templateIndex = -1;
    std::map<UINT_PTR, QTimer*> m_timers;
};

// The framework object of the nearest window around a control that handles its notifications.
CWnd* NotifyTarget(const QWidget* control);

// A button click or similar command from a control to its dialog.
void SendCommand(QWidget* control, UINT code);

// A notification from a control: first to the control's own class (reflected), then to its dialog.
// Fills the header's sender fields; returns the handler's result (0 when nobody handled it).
LRESULT SendNotify(QWidget* control, NMHDR* header);

// Marks the widget that holds a dialog's controls (below its menu bar), so look-ups by number search it.
void MarkClientArea(QWidget* widget);
// The widget that holds a window's controls: its client area, or the window itself.
QWidget* ControlArea(QWidget* window);
// The control with this number among the window's controls, nullptr when none.
QWidget* FindControl(QWidget* window, int id);
// The control that follows control in its dialog template, nullptr when none.
QWidget* NextTemplateControl(const QWidget* control);

}  // namespace ui
