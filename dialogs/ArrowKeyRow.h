// The row an Up or Down key will select in a page's list, worked out before the list moves.
#pragma once

#include "platform/ui/WinTypes.h"

// What Down does in a list with no selection mark. The two pages differ only here: the Source File
// list selects nothing while it is empty, the target list takes row 0 all the same.
enum class EmptyListDown { SelectsNothing, SelectsRowZero };

// key is VK_UP or VK_DOWN. *row holds the list's selection mark on entry and the row the key selects
// on return; false for Up with no mark, where the page has nothing to follow.
bool RowAfterArrowKey(WORD key, int count, EmptyListDown empty, int* row);
