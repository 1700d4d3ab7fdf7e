// The widget behind CTreeCtrl.
#pragma once

#include <QTreeWidget>
#include <cstdint>

#include "platform/ui/ImageList.h"
#include "platform/ui/Notify.h"

namespace ui {

class TreeWidget : public QTreeWidget {
public:
    static constexpr int kImageRole = Qt::UserRole;
    static constexpr int kSelectedImageRole = Qt::UserRole + 1;
    static constexpr int kBytesRole = Qt::UserRole + 2;  // the bytes the item's text was given as

    // style: ui::ControlStyle flags (buttons, lines at the root, border).
    TreeWidget(uint32_t style, QWidget* parent);

    HIMAGELIST imageList() const { return m_imageList; }
    void setImageList(HIMAGELIST list);
    // Shows the item's normal or selected image, whichever its state asks for.
    void refreshIcon(QTreeWidgetItem* item);

    static HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
    static QTreeWidgetItem* Item(HTREEITEM item) { return reinterpret_cast<QTreeWidgetItem*>(item); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnExpansion(QTreeWidgetItem* item, UINT action);
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    HIMAGELIST m_imageList = nullptr;
    UINT m_cause = TVC_UNKNOWN;  // what is moving the selection right now
    bool m_undoing = false;  // taking back an expansion that a handler refused
};

}  // namespace ui
