// Tree view behaviour on QTreeWidget: expansion and selection notifications, selected images.
#include "platform/ui/TreeWidget.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WndLink.h"

namespace ui {

// Makes a QTreeWidget behave like the tree control that CTreeCtrl presents. The constructor maps
// style flags to view settings and connects Qt's expansion and current-item signals to the two
// handlers, which report them through SendNotify. Key and mouse overrides record the cause in
// m_cause while the base class runs, so a selection change made meanwhile carries it.
TreeWidget::TreeWidget(uint32_t style, QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(SingleSelection);
    // Equal row heights let the view measure one row instead of all, which is only valid without
    // the uneven-height style.
    setUniformRowHeights(!(style & ui::kNonEvenHeight));
    // Without lines at the root the top-level items have no expand button.
    setRootIsDecorated((style & ui::kLinesAtRoot) != 0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setIconSize(QSize(16, 16));
    setEditTriggers(NoEditTriggers);
    if (!(style & (ui::kBorder | ui::kStaticEdge | ui::kClientEdge))) setFrameShape(QFrame::NoFrame);
    header()->setStretchLastSection(false);
    // The column grows with its widest item, so long texts scroll sideways instead of being cut
    // off.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnExpansion(item, TVE_EXPAND); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, TVE_COLLAPSE); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnCurrentChanged(current, previous); });
}

void TreeWidget::setImageList(HIMAGELIST list)
{
    m_imageList = list;
    setIconSize(QSize(ImageListIconSize(list), ImageListIconSize(list)));
    // Each item holds its own icon, so a new list shows only once every item is refreshed.
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) refreshIcon(*it);
}

void TreeWidget::refreshIcon(QTreeWidgetItem* item)
{
    const int role = item == currentItem() ? kSelectedImageRole : kImageRole;
    const QIcon* icon = ImageListIcon(m_imageList, item->data(0, role).toInt());
    // An image number without an icon clears the one shown before.
    item->setIcon(0, icon != nullptr ? *icon : QIcon());
}

void TreeWidget::keyPressEvent(QKeyEvent* event)
{
    NMTVKEYDOWN keyDown;
    keyDown.hdr.code = TVN_KEYDOWN;
    keyDown.wVKey = VirtualKeyOfQtKey(event->key());
    // The result is not used: the tree acts on the key whatever the handler returns.
    SendNotify(this, &keyDown.hdr);
    m_cause = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(event);
    // Reset so that a later selection change made by code is not reported as a keyboard one.
    m_cause = TVC_UNKNOWN;
}

void TreeWidget::mousePressEvent(QMouseEvent* event)
{
    m_cause = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(event);
    m_cause = TVC_UNKNOWN;
}

void TreeWidget::OnExpansion(QTreeWidgetItem* item, UINT action)
{
    // Taking a change back emits the opposite signal, which would otherwise send another round of
    // notifications.
    if (m_undoing) return;
    NMTREEVIEW change;
    change.hdr.code = TVN_ITEMEXPANDING;
    change.action = action;
    change.itemNew.hItem = Handle(item);
    // Qt has already switched the item when this signal comes, so this is the new state.
    change.itemNew.state = item->isExpanded() ? TVIS_EXPANDED : 0;
    if (SendNotify(this, &change.hdr) != 0) {
        m_undoing = true;
        // Restores the opposite state: a refused expansion closes the item, a refused collapse
        // opens it.
        item->setExpanded(action != TVE_EXPAND);
        m_undoing = false;
        return;
    }
    NMTREEVIEW done = change;
    // The second notification keeps the item and action but starts from a blank header.
    done.hdr = NMHDR{};
    done.hdr.code = TVN_ITEMEXPANDED;
    SendNotify(this, &done.hdr);
}

void TreeWidget::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // currentItem() is already the new item here, so the previous one gets its normal image back.
    // Either pointer can be null, on a first selection or a cleared one.
    if (previous != nullptr) refreshIcon(previous);
    if (current != nullptr) refreshIcon(current);
    NMTREEVIEW change;
    change.hdr.code = TVN_SELCHANGED;
    change.action = m_cause;
    change.itemOld.hItem = Handle(previous);
    change.itemNew.hItem = Handle(current);
    SendNotify(this, &change.hdr);
}

}  // namespace ui
