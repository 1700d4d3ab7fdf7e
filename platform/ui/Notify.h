// Notifications that controls send to their dialog, with the records that come with them.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinTypes.h"

class CWnd;

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;

// Command notifications (the code of OnCommand).
inline constexpr UINT BN_CLICKED = 0;

// Notification codes (NMHDR::code).
inline constexpr UINT NM_CLICK = 0xFFFFFFFEu;
inline constexpr UINT NM_DBLCLK = 0xFFFFFFFDu;
inline constexpr UINT NM_RCLICK = 0xFFFFFFFBu;
inline constexpr UINT LVN_ITEMCHANGED = 0xFFFFFF9Bu;
inline constexpr UINT LVN_KEYDOWN = 0xFFFFFF4Bu;
inline constexpr UINT TVN_SELCHANGED = 0xFFFFFE6Du;
inline constexpr UINT TVN_ITEMEXPANDING = 0xFFFFFE6Bu;
inline constexpr UINT TVN_ITEMEXPANDED = 0xFFFFFE6Au;
inline constexpr UINT TVN_KEYDOWN = 0xFFFFFE66u;
inline constexpr UINT TCN_SELCHANGE = 0xFFFFFDD9u;
// Files dropped on a control that accepts them (CWnd::DragAcceptFiles); NMDROPFILES.
inline constexpr UINT NM_DROPFILES = 0xFFFFFC00u;

struct NMHDR {
    CWnd* hwndFrom = nullptr;  // the control object
    UINT_PTR idFrom = 0;  // the control number
    UINT code = 0;
};

// NM_CLICK, NM_RCLICK, NM_DBLCLK of a list view: the row under the mouse, -1 for empty space.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
};

// NM_DROPFILES: the dropped files' paths, as the file system has their bytes, in drop order.
struct NMDROPFILES {
    NMHDR hdr;
    std::vector<std::string> paths;
};

// LVN_KEYDOWN: sent before the list acts on the key.
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// LVN_ITEMCHANGED: one row whose state changed.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    LPARAM lParam = 0;
};

// TVN_KEYDOWN: sent before the tree acts on the key.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct TVITEM {
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    LPARAM lParam = 0;
};

// TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_SELCHANGED.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;  // TVE_EXPAND / TVE_COLLAPSE, or TVC_* for a selection change
    TVITEM itemOld;
    TVITEM itemNew;
};

inline constexpr UINT TVC_UNKNOWN = 0;
inline constexpr UINT TVC_BYMOUSE = 1;
inline constexpr UINT TVC_BYKEYBOARD = 2;

// Virtual keys of LVN_KEYDOWN; letters and digits are their upper-case ASCII codes.
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_F4 = 0x73;
