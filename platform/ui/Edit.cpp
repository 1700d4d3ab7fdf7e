// CEdit over QLineEdit.
#include "platform/ui/Edit.h"

#include <QLineEdit>

#include "platform/ui/UiThread.h"

// Applies length limits and selections to the QLineEdit behind the control, and does nothing when
// there is none.
void CEdit::SetLimitText(UINT maxChars)
{
    ui::Sync([&] {
        if (auto* edit = dynamic_cast<QLineEdit*>(GetWidget())) {
            edit->setMaxLength(maxChars == 0 ? 32767 : static_cast<int>(maxChars));
        }
    });
}

void CEdit::SetSel(int start, int end)
{
    ui::Sync([&] {
        auto* edit = dynamic_cast<QLineEdit*>(GetWidget());
        if (edit == nullptr) return;
        const int length = static_cast<int>(edit->text().size());
        // A negative or too large end means the end of the text: with 5 characters, (0, -1)
        // selects all 5.
        const int last = end < 0 || end > length ? length : end;
        const int first = start < 0 ? 0 : std::min(start, last);
        edit->setSelection(first, last - first);
    });
}
