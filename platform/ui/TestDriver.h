// Test hooks: drive controls by number like a user, answer message boxes and the folder browser.
// Link tm_ui_testdriver (tests only).
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Notify.h"

class CDialog;
class CListCtrl;
class CTabCtrl;
class CTreeCtrl;
class QImage;

namespace ui::test {

// Runs task on the UI thread as soon as its event loop spins (for instance inside DoModal).
void Post(std::function<void()> task);

// Dispatches events until done() holds; false when timeoutMs passed first. The timeout is
// only a safety net against a hang, never a measurement.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);

// The dialog of the active modal loop, nullptr when none.
CDialog* ActiveModalDialog();

// Mouse and keyboard, delivered to the control's widget as the window system would.
void Click(CWnd& control);
void ClickListRow(CListCtrl& list, int row, bool rightButton = false);
void ClickListEmpty(CListCtrl& list, bool rightButton = false);
void PressKey(CWnd& control, WORD virtualKey);
// To whichever widget has the keyboard focus.
void PressKeyInFocus(WORD virtualKey);
// A letter key with Ctrl held ('Q' for Ctrl+Q).
void PressCtrlKey(CWnd& control, char letter);
// A virtual key with Ctrl (and Shift) held, through the window's queue as PressCtrlKey.
void PressCtrlVirtualKey(CWnd& control, WORD virtualKey, bool shift = false);
void TypeText(CWnd& control, const char* text);
void ClickTab(CTabCtrl& tabs, int index);
void ClickTreeItem(CTreeCtrl& tree, HTREEITEM item);
// Opens or closes an item as its expand button does.
void ToggleTreeItem(CTreeCtrl& tree, HTREEITEM item);
// The close box (or Alt+F4) of a top-level window.
void CloseByWindowSystem(CWnd& window);
// Chooses a command of the window's menu bar; false when it has no such item.
bool ChooseMenuCommand(CWnd& window, UINT command);
// The control as it paints now.
QImage Grab(CWnd& control);

// Records every message box instead of showing it, and answers from a queue (IDOK when empty).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(int answer);
    std::vector<MessageBoxRequest> Requests() const;

private:
    MessageBoxHandler m_previous;
    mutable std::mutex m_mutex;
    std::vector<MessageBoxRequest> m_requests;
    std::deque<int> m_answers;
};

// Answers the folder browser through handler for as long as it lives.
class ScopedFolderBrowser {
public:
    explicit ScopedFolderBrowser(FolderBrowserHandler handler) : m_previous(SetFolderBrowserHandler(std::move(handler)))
    {
    }
    ~ScopedFolderBrowser() { SetFolderBrowserHandler(std::move(m_previous)); }
    ScopedFolderBrowser(const ScopedFolderBrowser&) = delete;
    ScopedFolderBrowser& operator=(const ScopedFolderBrowser&) = delete;

private:
    FolderBrowserHandler m_previous;
};

}  // namespace ui::test
