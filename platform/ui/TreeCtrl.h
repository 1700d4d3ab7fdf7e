// CTreeCtrl: a tree view of items with text, two icon indices and item data.
#pragma once

#include <string>

#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

// Insertion places (parent and insert-after arguments).
extern const HTREEITEM TVI_ROOT;
extern const HTREEITEM TVI_FIRST;
extern const HTREEITEM TVI_LAST;
extern const HTREEITEM TVI_SORT;  // among the siblings in listing order (platform::CompareListingOrder) of their bytes

// Expand.
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

// Item states.
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_EXPANDED = 0x0020;

// Image lists.
inline constexpr int TVSIL_NORMAL = 0;

// Notifications to the dialog (NMTREEVIEW): TVN_ITEMEXPANDING as an item opens or closes, before
// it is drawn so (the handler may fill or replace the children; a nonzero result takes the
// change back), TVN_ITEMEXPANDED after, TVN_SELCHANGED whenever the selected item changes,
// TVN_KEYDOWN (NMTVKEYDOWN) before the tree acts on a key.
// An item shows its selected image while it is selected.
// An item keeps the bytes of the text it was inserted with (GetItemBytes), and shows them as
// ui::DisplayText renders them; GetItemText reads back what it shows, in UTF-8.
class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    // TVI_ROOT deletes every item.
    BOOL DeleteItem(HTREEITEM item);

    BOOL Expand(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item);
    // Scrolls so the item is the first visible one.
    BOOL SelectSetFirstVisible(HTREEITEM item);

    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const;
    UINT GetItemState(HTREEITEM item, UINT mask) const;

    std::string GetItemText(HTREEITEM item) const;
    std::string GetItemBytes(HTREEITEM item) const;
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;

    // Returns the list used before.
    HIMAGELIST SetImageList(CImageList* imageList, int which);
    HIMAGELIST GetImageList(int which) const;
};
