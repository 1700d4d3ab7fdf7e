// CEdit: a one-line edit box; its text is the window text.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
public:
    // At most maxChars characters can be typed (0: no limit of its own).
    void SetLimitText(UINT maxChars);
    // Selects characters start..end (end -1: to the end).
    void SetSel(int start, int end);
};
