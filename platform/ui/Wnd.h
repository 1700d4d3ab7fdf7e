// CWnd: a window or control, wrapping one Qt widget; the base of every framework window class.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/MessageMap.h"
#include "platform/ui/WinTypes.h"

class QWidget;
class CMenu;

namespace ui {
class WndLink;
}

// Every public operation may be called from any thread: off the UI thread it is carried
// to the UI thread and waited for.
class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The top of the z-order, for SetWindowPos.
    static const CWnd wndTop;

    // The widget behind this object; nullptr before the window exists and after it is gone.
    // UI thread only.
    QWidget* GetWidget() const { return m_pWidget; }
    // Binds this object to a widget; the object the widget had before lets go of it.
    BOOL Attach(QWidget* widget);
    QWidget* Detach();
    // The object bound to a widget, nullptr when none.
    static CWnd* FromWidget(const QWidget* widget);

    void SetWindowText(const char* text);
    std::string GetWindowText() const;

    // A window that accepts files dropped from a file manager sends NM_DROPFILES to its dialog.
    void DragAcceptFiles(BOOL accept = true);

    // The text shown when the pointer rests on the window; "" shows none.
    void SetToolTip(const char* text);
    std::string GetToolTip() const;

    // Returns nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL enable = true);
    BOOL IsWindowEnabled() const;
    // SW_SHOW or SW_HIDE; OnShowWindow runs when the state changes. Returns nonzero when it was shown before.
    BOOL ShowWindow(int command);
    // Shown, and every window around it shown too.
    BOOL IsWindowVisible() const;
    // Places the window in its parent's client area (pixels); &wndTop raises it. SWP_* flags.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = true);
    void GetClientRect(CRect* rect) const;
    // In screen coordinates.
    void GetWindowRect(CRect* rect) const;
    void ScreenToClient(CRect* rect) const;
    // Asks for a repaint soon; nothing is drawn at once.
    void Invalidate(BOOL erase = true);
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // The child control with this number, nullptr when there is none.
    CWnd* GetDlgItem(int id) const;
    // GW_HWNDNEXT: the control that follows this one in its dialog template (a lamp's label,
    // say), nullptr when none.
    CWnd* GetWindow(UINT command) const;

    // Periodic timer: OnTimer(id) every elapseMs until KillTimer. Setting an id again restarts it.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Queues WM_CLOSE (OnClose) or WM_COMMAND (OnCommand with the low and high words of wParam)
    // for this window and returns at once. Dropped when the object is gone by then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // A message box owned by this window; caption nullptr means the application's name.
    // Defined with the boxes (MessageBox.cpp), so that the windows need nothing of them.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = 0);

    HICON SetIcon(HICON icon, BOOL bigIcon);
    // The window's system menu (Alt+Space), nullptr for windows without one.
    virtual CMenu* GetSystemMenu(BOOL revert);

    // Handlers the framework calls on the UI thread.
    virtual void OnTimer(UINT_PTR id);
    virtual void OnClose();
    virtual void OnShowWindow(bool show);
    // The window system's commands; SC_CLOSE (the close box, Alt+F4) goes on to OnClose.
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    // A command from a button or a menu; returns nonzero when a handler took it.
    virtual BOOL OnCommand(UINT id, UINT code);
    // A notification from a child control; returns nonzero when a handler took it.
    virtual BOOL OnNotify(NMHDR* header, LRESULT* result);
    // A control's own notification, reflected back to it before its parent sees it.
    virtual BOOL OnChildNotify(NMHDR* header, LRESULT* result);
    virtual const MessageMap* GetMessageMap() const;

protected:
    // Called by Attach once the widget is bound.
    virtual void PreSubclassWindow();

private:
    friend class ui::WndLink;
    QWidget* m_pWidget = nullptr;
    ui::WndLink* m_pLink = nullptr;
    uint64_t m_serial;
};
