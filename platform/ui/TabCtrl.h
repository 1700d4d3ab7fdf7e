// CTabCtrl: a tab control; the pages are child windows that the owner places and shows.
#pragma once

#include "platform/ui/Wnd.h"

// Sends TCN_SELCHANGE (NMHDR) to the dialog after the user has chosen another tab;
// SetCurSel and InsertItem send nothing.
class CTabCtrl : public CWnd {
public:
    // Returns the new tab's index, -1 on failure. The first tab becomes the selected one.
    int InsertItem(int item, const char* text);
    int GetItemCount() const;
    // -1 when there are no tabs.
    int GetCurSel() const;
    // Returns the tab selected before, -1 on failure.
    int SetCurSel(int item);
};
