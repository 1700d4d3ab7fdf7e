// CTreeCtrl over TreeWidget.
#include "platform/ui/TreeCtrl.h"

#include "platform/CodePage.h"
#include "platform/ui/DisplayText.h"
#include "platform/ui/TreeWidget.h"
#include "platform/ui/UiThread.h"

namespace {

// Implements the tree control's calls on a TreeWidget, where a handle is simply the address of a
// QTreeWidgetItem. Methods run their work on the UI thread through ui::Sync, look up the widget
// with TreeOf and turn handles into items with ItemOf, which screens out null and the reserved
// TVI_ values. A lookup that fails ends in a null, false, zero or empty result. Each item carries
// its shown text plus, under separate roles, its original bytes and two image numbers.
HTREEITEM Special(intptr_t value)
{
    return reinterpret_cast<HTREEITEM>(value);
}

}  // namespace

// Values no item address can take, as the window system reserves them.
const HTREEITEM TVI_ROOT = Special(-0x10000);
// These three are insert-after places only; given as a parent they make InsertItem fail.
const HTREEITEM TVI_FIRST = Special(-0x0FFFF);
const HTREEITEM TVI_LAST = Special(-0x0FFFE);
const HTREEITEM TVI_SORT = Special(-0x0FFFD);

namespace {

using ui::TreeWidget;

// Null when the control has no widget yet or the widget is of another kind.
TreeWidget* TreeOf(const CWnd* wnd)
{
    return dynamic_cast<TreeWidget*>(wnd->GetWidget());
}

bool IsSpecial(HTREEITEM item)
{
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

// Must stand before any use of a caller's handle, since dereferencing a reserved value would
// crash. It cannot recognise the handle of a deleted item, so callers have to drop those
// themselves.
QTreeWidgetItem* ItemOf(HTREEITEM item)
{
    return item == nullptr || IsSpecial(item) ? nullptr : TreeWidget::Item(item);
}

// Here and in the next two helpers a null parent means the top level, because
// QTreeWidgetItem::parent() is null for top-level items.
int ChildCount(TreeWidget* tree, QTreeWidgetItem* parent)
{
    return parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem* ChildAt(TreeWidget* tree, QTreeWidgetItem* parent, int index)
{
    return parent != nullptr ? parent->child(index) : tree->topLevelItem(index);
}

int IndexOf(TreeWidget* tree, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    return parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
}

// Where a new item goes among the children of parent.
int InsertionIndex(TreeWidget* tree, QTreeWidgetItem* parent, HTREEITEM insertAfter, const char* bytes)
{
    const int count = ChildCount(tree, parent);
    if (insertAfter == TVI_FIRST) return 0;
    // Stops at the first sibling that sorts after the new text, so equal texts keep their
    // insertion order. With siblings a and c, b gets index 1, and a second b gets 2. The siblings
    // must already be in listing order for the result to be sorted.
    if (insertAfter == TVI_SORT) {
        for (int i = 0; i < count; ++i) {
            const QByteArray sibling = ChildAt(tree, parent, i)->data(0, TreeWidget::kBytesRole).toByteArray();
            if (platform::CompareListingOrder(sibling.constData(), bytes) > 0) return i;
        }
        return count;
    }
    // An insert-after item counts only if it is a child of the same parent; its index would mean
    // nothing among other children.
    if (QTreeWidgetItem* after = ItemOf(insertAfter); after != nullptr && after->parent() == parent) {
        return IndexOf(tree, after) + 1;
    }
    // TVI_LAST, null and an item from another parent all end here and append.
    return count;
}

}  // namespace

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM insertAfter)
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        if (tree == nullptr) return nullptr;
        QTreeWidgetItem* parentItem = parent == TVI_ROOT ? nullptr : ItemOf(parent);
        // Only TVI_ROOT means the top level; a null parent is refused.
        if (parent != TVI_ROOT && parentItem == nullptr) return nullptr;
        const char* bytes = text != nullptr ? text : "";
        auto* item = new QTreeWidgetItem(QStringList{ui::DisplayText(bytes)});
        // The shown text may differ from the input, so the bytes are kept for GetItemBytes and for
        // the TVI_SORT comparison.
        item->setData(0, TreeWidget::kBytesRole, QByteArray(bytes));
        item->setData(0, TreeWidget::kImageRole, image);
        item->setData(0, TreeWidget::kSelectedImageRole, selectedImage);
        const int index = InsertionIndex(tree, parentItem, insertAfter, bytes);
        if (parentItem != nullptr) {
            // From here the tree owns the item and deletes it with its parent or on clear.
            parentItem->insertChild(index, item);
        } else {
            tree->insertTopLevelItem(index, item);
        }
        // The view does not read the image roles itself, so a new item has no icon until this
        // call.
        tree->refreshIcon(item);
        return TreeWidget::Handle(item);
    });
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(text, 0, 0, parent, insertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    return ui::Sync([&] {
        TreeWidget* tree = TreeOf(this);
        if (tree == nullptr) return false;
        if (item == TVI_ROOT) {
            tree->clear();
            return true;
        }
        QTreeWidgetItem* doomed = ItemOf(item);
        if (doomed == nullptr) return false;
        // The item's destructor takes it out of the tree and deletes its whole subtree, so handles
        // to its descendants die too. If the current item goes, the selection moves and
        // TVN_SELCHANGED can arrive during this call.
        delete doomed;
        return true;
    });
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    return ui::Sync([&] {
        QTreeWidgetItem* target = ItemOf(item);
        if (TreeOf(this) == nullptr || target == nullptr) return false;
        // The codes are compared as whole values: TVE_TOGGLE (3) has the bits of both others, so a
        // bit test would confuse them.
        const bool open = code == TVE_TOGGLE ? !target->isExpanded() : code == TVE_EXPAND;
        if (code != TVE_EXPAND && code != TVE_COLLAPSE && code != TVE_TOGGLE) return false;
        // A change of state makes TreeWidget send its expansion notifications before this returns.
        // The result is TRUE even if a handler took the change back.
        target->setExpanded(open);
        return true;
    });
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    return ui::Sync([&] {
        TreeWidget* tree = TreeOf(this);
        if (tree == nullptr) return false;
        // Null or a reserved value clears the selection, and the call still returns TRUE.
        tree->setCurrentItem(ItemOf(item));
        return true;
    });
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM item)
{
    return ui::Sync([&] {
        TreeWidget* tree = TreeOf(this);
        QTreeWidgetItem* target = ItemOf(item);
        if (tree == nullptr || target == nullptr) return false;
        // Only scrolls; the selection stays. Near the end of the tree the scroll range may stop
        // the item short of the top.
        tree->scrollToItem(target, QAbstractItemView::PositionAtTop);
        return true;
    });
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        // The tree is in single selection mode, so the current item stands for the selected one.
        return tree != nullptr ? TreeWidget::Handle(tree->currentItem()) : nullptr;
    });
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        return tree != nullptr ? TreeWidget::Handle(tree->topLevelItem(0)) : nullptr;
    });
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return ui::Sync([&]() -> HTREEITEM {
        QTreeWidgetItem* child = ItemOf(item);
        return child != nullptr ? TreeWidget::Handle(child->parent()) : nullptr;
    });
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        if (tree == nullptr) return nullptr;
        // Null is accepted like TVI_ROOT, so a walk can start without a handle: take the first
        // child here, then call GetNextSiblingItem until it gives nullptr.
        if (item == TVI_ROOT || item == nullptr) return TreeWidget::Handle(tree->topLevelItem(0));
        QTreeWidgetItem* parent = ItemOf(item);
        return parent != nullptr ? TreeWidget::Handle(parent->child(0)) : nullptr;
    });
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        QTreeWidgetItem* current = ItemOf(item);
        if (tree == nullptr || current == nullptr) return nullptr;
        // With three siblings, the one at index 2 gives next 3, which is not below the count, so
        // the result is nullptr.
        const int next = IndexOf(tree, current) + 1;
        return next < ChildCount(tree, current->parent()) ? TreeWidget::Handle(ChildAt(tree, current->parent(), next))
                                                          : nullptr;
    });
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    return ui::Sync([&]() -> HTREEITEM {
        TreeWidget* tree = TreeOf(this);
        // Probes a point just inside the viewport's top left corner, so a row that is partly
        // scrolled off still counts.
        return tree != nullptr ? TreeWidget::Handle(tree->itemAt(1, 1)) : nullptr;
    });
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return ui::Sync([&] {
        QTreeWidgetItem* target = ItemOf(item);
        return target != nullptr && target->childCount() > 0;
    });
}

UINT CTreeCtrl::GetCount() const
{
    return ui::Sync([&]() -> UINT {
        TreeWidget* tree = TreeOf(this);
        if (tree == nullptr) return 0;
        UINT count = 0;
        // Visits items at every depth, including those under collapsed parents, so the cost grows
        // with the whole tree.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) ++count;
        return count;
    });
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    return ui::Sync([&]() -> UINT {
        TreeWidget* tree = TreeOf(this);
        QTreeWidgetItem* target = ItemOf(item);
        if (tree == nullptr || target == nullptr) return 0;
        UINT state = 0;
        if (target->isExpanded()) state |= TVIS_EXPANDED;
        if (tree->currentItem() == target) state |= TVIS_SELECTED;
        // An item both expanded and selected has state 0x22; a mask of TVIS_EXPANDED leaves 0x20.
        return state & mask;
    });
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return ui::Sync([&] {
        QTreeWidgetItem* target = ItemOf(item);
        return target != nullptr ? target->text(0).toStdString() : std::string();
    });
}

std::string CTreeCtrl::GetItemBytes(HTREEITEM item) const
{
    return ui::Sync([&] {
        QTreeWidgetItem* target = ItemOf(item);
        return target != nullptr ? target->data(0, TreeWidget::kBytesRole).toByteArray().toStdString() : std::string();
    });
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    return ui::Sync([&] {
        QTreeWidgetItem* target = ItemOf(item);
        // On failure both output arguments keep their old values.
        if (target == nullptr) return false;
        image = target->data(0, TreeWidget::kImageRole).toInt();
        selectedImage = target->data(0, TreeWidget::kSelectedImageRole).toInt();
        return true;
    });
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* imageList, int which)
{
    return ui::Sync([&]() -> HIMAGELIST {
        TreeWidget* tree = TreeOf(this);
        // Null can mean a refused call or that no list was set before.
        if (tree == nullptr || which != TVSIL_NORMAL) return nullptr;
        HIMAGELIST previous = tree->imageList();
        tree->setImageList(imageList != nullptr ? imageList->GetSafeHandle() : nullptr);
        return previous;
    });
}

HIMAGELIST CTreeCtrl::GetImageList(int which) const
{
    return ui::Sync([&]() -> HIMAGELIST {
        TreeWidget* tree = TreeOf(this);
        return tree != nullptr && which == TVSIL_NORMAL ? tree->imageList() : nullptr;
    });
}
