// Keyboard and window-system routing of dialogs.
#include "platform/ui/DialogWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WndLink.h"

namespace ui {
namespace {

// Turns key presses and close requests of a dialog's widget into commands on the CDialog behind
// it. Both widget classes send their keys through HandleDialogKey, which finds the dialog with
// DialogOf and reports whether the key was used; unused keys go on to QWidget's handler. Nothing
// here ends the dialog itself: Escape and closing reach it as IDCANCEL or SC_CLOSE, and the widget
// stays until the dialog acts.
QPushButton* DefaultButton(QWidget* dialogWidget)
{
    // Direct children only, so a default button inside a nested child dialog is not picked.
    for (QPushButton* button :
         ControlArea(dialogWidget)->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->isDefault()) return button;
    }
    return nullptr;
}

}  // namespace

CDialog* DialogOf(const QWidget* dialogWidget)
{
    WndLink* link = WndLink::Of(dialogWidget);
    return link != nullptr ? dynamic_cast<CDialog*>(link->wnd()) : nullptr;
}

bool HandleDialogKey(QWidget* dialogWidget, QKeyEvent* event, bool topLevel)
{
    CDialog* dialog = DialogOf(dialogWidget);
    if (dialog == nullptr) return false;
    // Enter on the numeric pad carries KeypadModifier; with it left in, the NoModifier tests below
    // would fail for that key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        dialog->OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    }
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused != nullptr && dialogWidget->isAncestorOf(focused) && focused->isEnabled()) {
            focused->click();
        } else if (QPushButton* button = DefaultButton(dialogWidget)) {
            // A disabled default button still uses up the key: nothing is clicked and IDOK is not
            // sent in its place.
            if (button->isEnabled()) button->click();
        } else {
            dialog->OnCommand(IDOK, BN_CLICKED);
        }
        return true;
    }
    if (topLevel && modifiers == Qt::AltModifier && key == Qt::Key_Space) {
        ShowSystemMenu(dialogWidget);
        return true;
    }
    if (topLevel && modifiers == Qt::AltModifier && key == Qt::Key_F4) {
        dialog->OnSysCommand(SC_CLOSE, 0);
        return true;
    }
    return false;
}

void ShowSystemMenu(QWidget* dialogWidget)
{
    CDialog* dialog = DialogOf(dialogWidget);
    CMenu* items = dialog != nullptr ? dialog->GetSystemMenu(false) : nullptr;
    if (items == nullptr) return;
    QMenu menu(dialogWidget);
    for (int i = 0; i < items->GetMenuItemCount(); ++i) {
        if (items->IsSeparator(i)) {
            menu.addSeparator();
        } else {
            menu.addAction(QString::fromStdString(items->GetMenuString(i)))->setData(items->GetMenuItemID(i));
        }
    }
    QAction* chosen = menu.exec(dialogWidget->mapToGlobal(QPoint(0, 0)));
    // exec runs its own event loop, so the dialog may have gone from the widget meanwhile and is
    // looked up again; the command ids were copied into the actions, so items is not needed any
    // more.
    if (chosen != nullptr && (dialog = DialogOf(dialogWidget)) != nullptr) {
        dialog->OnSysCommand(chosen->data().toUInt(), 0);
    }
}

DialogWidget::DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Alt+Space belongs to the window whichever control has the focus; a tree or list view
    // would otherwise take the Space for itself.
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this, [this] { ShowSystemMenu(this); });
}

void DialogWidget::reject()
{
    if (CDialog* dialog = DialogOf(this)) dialog->OnCommand(IDCANCEL, BN_CLICKED);
}

void DialogWidget::keyPressEvent(QKeyEvent* event)
{
    // QWidget's handler, not QDialog's, which would act on Escape and Enter by itself.
    if (!HandleDialogKey(this, event, true)) QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event)
{
    // The window system only asks; whether the dialog ends is the dialog's decision.
    event->ignore();
    if (CDialog* dialog = DialogOf(this)) dialog->OnSysCommand(SC_CLOSE, 0);
}

PageWidget::PageWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
}

void PageWidget::keyPressEvent(QKeyEvent* event)
{
    // A page embedded in another window passes false, so Alt+F4 and Alt+Space stay unhandled here
    // and can go on to the parent.
    if (!HandleDialogKey(this, event, isWindow())) QWidget::keyPressEvent(event);
}

void PageWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CDialog* dialog = DialogOf(this)) dialog->OnSysCommand(SC_CLOSE, 0);
}

}  // namespace ui
