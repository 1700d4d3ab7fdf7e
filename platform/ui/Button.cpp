// CButton over QAbstractButton.
#include "platform/ui/Button.h"

#include <QAbstractButton>

#include "platform/ui/UiThread.h"

// Reads and sets the check state of the attached Qt button. A missing or uncheckable button reads
// as unchecked and ignores SetCheck, where values other than BST_CHECKED clear the check.
int CButton::GetCheck() const
{
    return ui::Sync([&] {
        auto* button = dynamic_cast<QAbstractButton*>(GetWidget());
        return button != nullptr && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    });
}

void CButton::SetCheck(int check)
{
    ui::Sync([&] {
        auto* button = dynamic_cast<QAbstractButton*>(GetWidget());
        if (button != nullptr && button->isCheckable()) button->setChecked(check == BST_CHECKED);
    });
}
