// Test hooks through QtTest's event simulation.
#include "platform/ui/TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TabWidget.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/TreeWidget.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/VirtualKeys.h"

namespace ui::test {
namespace {

// Turns test steps into Qt input on the widget behind a control. The click helpers find the
// widget, bring the target into view where needed and send a mouse event to the part that receives
// it; the key helpers first map a virtual key to a Qt key. A missing widget, or one of another
// kind, makes a helper do nothing. Post and WaitFor let a test act while a modal loop runs, and
// MessageBoxRecorder replaces the message box handler for its lifetime.
Qt::KeyboardModifiers ModifiersOf(WORD virtualKey)
{
    // F4 goes out as Alt+F4, so PressKey cannot send it plain.
    return virtualKey == VK_F4 ? Qt::AltModifier : Qt::NoModifier;
}

void Key(QWidget* widget, WORD virtualKey)
{
    if (widget == nullptr) return;
    const auto key = static_cast<Qt::Key>(QtKeyOfVirtualKey(virtualKey));
    QTest::keyClick(widget, key, ModifiersOf(virtualKey));
}

}  // namespace

// Returns before task runs, so whatever task captures by reference must outlive the call. Post
// before opening a modal dialog, as the opening call blocks.
void Post(std::function<void()> task)
{
    PostToUiThread(std::move(task));
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // a timeout of 0.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

CDialog* ActiveModalDialog()
{
    // A modal widget whose window object is not a CDialog also gives nullptr.
    return dynamic_cast<CDialog*>(CWnd::FromWidget(QApplication::activeModalWidget()));
}

void Click(CWnd& control)
{
    QWidget* widget = control.GetWidget();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (widget != nullptr) {
        // Given no position, QtTest clicks the centre of the widget.
        QTest::mouseClick(widget, Qt::LeftButton);
    }
}

void ClickListRow(CListCtrl& list, int row, bool rightButton)
{
    auto* widget = dynamic_cast<ListWidget*>(list.GetWidget());
    if (widget == nullptr) return;
    // Scrolling comes first because visualRect is in viewport coordinates and changes with the
    // scroll position.
    widget->scrollToItem(widget->item(row, 0));
    const QRect cell = widget->visualRect(widget->model()->index(row, 0));
    QTest::mouseClick(widget->viewport(), rightButton ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier,
                      cell.center());
}

void ClickListEmpty(CListCtrl& list, bool rightButton)
{
    auto* widget = dynamic_cast<ListWidget*>(list.GetWidget());
    if (widget == nullptr) return;
    QWidget* viewport = widget->viewport();
    // Two pixels above the bottom edge, y 98 in a viewport 100 high. The rows must end above that
    // point, or the click lands on one of them.
    const QPoint belowRows(viewport->width() / 2, viewport->height() - 2);
    QTest::mouseClick(viewport, rightButton ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier, belowRows);
}

void PressKey(CWnd& control, WORD virtualKey)
{
    Key(control.GetWidget(), virtualKey);
}

void PressKeyInFocus(WORD virtualKey)
{
    Key(QApplication::focusWidget(), virtualKey);
}

// A letter's virtual key is the letter itself.
void PressCtrlKey(CWnd& control, char letter)
{
    // Pass a capital: 'Q' is 0x51, the key Q, while 'q' is 0x71, the virtual key of F2.
    PressCtrlVirtualKey(control, static_cast<WORD>(letter));
}

// Through the window system's queue, where shortcuts are looked up as for a real key press.
void PressCtrlVirtualKey(CWnd& control, WORD virtualKey, bool shift)
{
    if (control.GetWidget() == nullptr) return;
    // A key sent to the window goes on to its focus widget, so the control has to take the focus
    // first.
    control.GetWidget()->setFocus();
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (shift) modifiers |= Qt::ShiftModifier;
    auto key = static_cast<Qt::Key>(QtKeyOfVirtualKey(virtualKey));
    // Shift+Tab arrives as Backtab, as the keyboard sends it.
    if (shift && key == Qt::Key_Tab) key = Qt::Key_Backtab;
    if (QWindow* window = control.GetWidget()->window()->windowHandle()) QTest::keyClick(window, key, modifiers);
}

void TypeText(CWnd& control, const char* text)
{
    if (control.GetWidget() != nullptr) QTest::keyClicks(control.GetWidget(), QString::fromUtf8(text));
}

void ClickTab(CTabCtrl& tabs, int index)
{
    auto* widget = dynamic_cast<TabWidget*>(tabs.GetWidget());
    if (widget == nullptr) return;
    QTest::mouseClick(widget->tabBar(), Qt::LeftButton, Qt::NoModifier, widget->tabBar()->tabRect(index).center());
}

void ClickTreeItem(CTreeCtrl& tree, HTREEITEM item)
{
    auto* widget = dynamic_cast<TreeWidget*>(tree.GetWidget());
    if (widget == nullptr || item == nullptr) return;
    // The handle is cast straight to an item pointer, so it must come from the tree and not be a
    // TVI_ value.
    QTreeWidgetItem* target = TreeWidget::Item(item);
    widget->scrollToItem(target);
    // A deep item in a narrow tree reaches past the viewport's right edge: click the part that shows.
    const QRect shown = widget->visualItemRect(target) & widget->viewport()->rect();
    // For an item 300 pixels wide at x 180 in a viewport 200 wide, this clicks x 189, not the
    // item's own centre at 329.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
}

void ToggleTreeItem(CTreeCtrl& tree, HTREEITEM item)
{
    auto* widget = dynamic_cast<TreeWidget*>(tree.GetWidget());
    if (widget == nullptr || item == nullptr) return;
    QTreeWidgetItem* target = TreeWidget::Item(item);
    // The expand button's own path: the view expands or collapses the item's index.
    const QModelIndex index = widget->indexFromItem(target);
    if (widget->isExpanded(index)) {
        widget->collapse(index);
    } else {
        widget->expand(index);
    }
}

void CloseByWindowSystem(CWnd& window)
{
    if (window.GetWidget() != nullptr) window.GetWidget()->window()->close();
}

bool ChooseMenuCommand(CWnd& window, UINT command)
{
    if (window.GetWidget() == nullptr) return false;
    auto* bar = window.GetWidget()->findChild<QMenuBar*>();
    if (bar == nullptr) return false;
    for (QAction* action : bar->findChildren<QAction*>()) {
        // An action without data would convert to 0 and match command 0, hence the isValid test.
        if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == command) {
            // The command runs inside this call, so one that opens a modal dialog returns only
            // after the dialog closes.
            action->trigger();
            return true;
        }
    }
    return false;
}

QImage Grab(CWnd& control)
{
    return control.GetWidget() != nullptr ? control.GetWidget()->grab().toImage() : QImage();
}

MessageBoxRecorder::MessageBoxRecorder()
{
    // The handler captures this, so the recorder must stay at one address until its destructor
    // puts the previous handler back. Nested recorders must end in reverse order.
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // Answers are used first in, first out: with IDYES and IDNO queued, the third box gets
        // IDOK.
        if (m_answers.empty()) return IDOK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
}

void MessageBoxRecorder::QueueAnswer(int answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<MessageBoxRequest> MessageBoxRecorder::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

}  // namespace ui::test
