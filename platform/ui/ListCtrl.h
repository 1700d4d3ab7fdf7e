// CListCtrl: a list view in report view (columns, rows, sub-item texts, item data, selection).
#pragma once

#include <string>

#include "platform/ui/Wnd.h"

// Column alignment.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

// Extended styles.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;

// Row states.
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

// GetNextItem.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// Position of GetFirstSelectedItemPosition / GetNextSelectedItem; 0 after the last.
using POSITION = intptr_t;

// Notifications to the dialog: NM_CLICK and NM_RCLICK (NMITEMACTIVATE) when a mouse button is
// released, after the press has moved the selection; LVN_KEYDOWN (NMLVKEYDOWN) before the list
// acts on a key; LVN_ITEMCHANGED (NMLISTVIEW) for every row whose selection changes, by any means.
// Texts are byte strings of the system code page, shown as ui::DisplayText renders them; a text
// read back is what the list shows, in UTF-8.
class CListCtrl : public CWnd {
public:
    // Returns the new column's index, -1 on failure. width in pixels.
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    DWORD SetExtendedStyle(DWORD extendedStyle);
    DWORD GetExtendedStyle() const;

    int GetItemCount() const;
    // Inserts a row before row item (at the end when item is past it); returns its index, -1 on failure.
    int InsertItem(int item, const char* text);
    BOOL SetItemText(int item, int subItem, const char* text);
    std::string GetItemText(int item, int subItem) const;
    // Copies at most maxCount - 1 bytes and a terminator; returns the length.
    int GetItemText(int item, int subItem, char* buffer, int maxCount) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    // A second datum of the row: the bytes of the name or path it stands for, which its text
    // may show only in part (a name that is not UTF-8). "" until set.
    BOOL SetItemBytes(int item, const std::string& bytes);
    std::string GetItemBytes(int item) const;
    // The text shown when the pointer rests on any cell of the row; "" shows none.
    BOOL SetItemToolTip(int item, const char* text);
    std::string GetItemToolTip(int item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();

    // LVIS_SELECTED and LVIS_FOCUSED; item -1 means every row.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    UINT GetSelectedCount() const;
    // The next row after start (-1: from the first) that has the LVNI_* states; -1 when none.
    int GetNextItem(int start, UINT flags) const;
    POSITION GetFirstSelectedItemPosition() const;
    // The row at position; moves position on to the next selected row.
    int GetNextSelectedItem(POSITION& position) const;
    // The row the user selected last (click or key), -1 when none.
    int GetSelectionMark() const;
};
