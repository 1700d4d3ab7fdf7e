// CStatic: a static text, icon or owner-drawn control.
#pragma once

#include "platform/ui/Wnd.h"

class CDC;

inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;

// What an owner-drawn control gets when it must paint itself.
struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_STATIC;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CWnd* hwndItem = nullptr;
    CDC* hDC = nullptr;  // paints on the control; (0, 0) is its top left corner
    CRect rcItem;  // the whole control
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CStatic : public CWnd {
public:
    // Owner-drawn controls paint here, on the UI thread, whenever they must be painted.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
};
