// The widgets behind CDialog: a QDialog for dialogs of their own, a plain widget for child dialogs.
#pragma once

#include <QDialog>
#include <QWidget>

class CDialog;

namespace ui {

// Escape, Enter and the system-menu keys as the original platform routes them. Returns false
// for keys that are not the dialog's.
bool HandleDialogKey(QWidget* dialogWidget, QKeyEvent* event, bool topLevel);

// Shows the dialog's system menu at its top left corner and runs the chosen command.
void ShowSystemMenu(QWidget* dialogWidget);

// The dialog object of a dialog widget, nullptr when none.
CDialog* DialogOf(const QWidget* dialogWidget);

class DialogWidget : public QDialog {
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags);
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

class PageWidget : public QWidget {
public:
    PageWidget(QWidget* parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace ui
