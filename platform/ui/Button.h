// CButton: push button, automatic check box, automatic radio button or group box.
#pragma once

#include "platform/ui/Wnd.h"

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Clicks reach the dialog as BN_CLICKED commands with the button's number; an automatic
// check box or radio button has already changed its state by then.
class CButton : public CWnd {
public:
    // BST_CHECKED or BST_UNCHECKED; push buttons are always unchecked.
    int GetCheck() const;
    // Sets this button only: checking a radio button leaves the others of its group as they are,
    // as the window system's set-check does.
    void SetCheck(int check);
};
