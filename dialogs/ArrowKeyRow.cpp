// The row an Up or Down key will select in a page's list.
#include "dialogs/ArrowKeyRow.h"

#include "platform/ui/Notify.h"

bool RowAfterArrowKey(WORD key, int count, EmptyListDown empty, int* row)
{
    if (key == VK_DOWN) {
        if (*row == -1) {
            if (count > 0 || empty == EmptyListDown::SelectsRowZero) *row = 0;
        } else if (*row < count - 1) {
            ++*row;
        }
        return true;
    }
    if (*row == -1) return false;
    if (*row > 0) --*row;
    return true;
}
