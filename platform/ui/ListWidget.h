// The widget behind CListCtrl: a table that behaves like a report-view list.
#pragma once

#include <QTableWidget>
#include <cstdint>

#include "platform/ui/WinTypes.h"

namespace ui {

class ListWidget : public QTableWidget {
public:
    // style: ui::ControlStyle flags (single selection, selection shown without focus, border).
    ListWidget(uint32_t style, QWidget* parent);

    DWORD extendedStyle() const { return m_extendedStyle; }
    void setExtendedStyle(DWORD extendedStyle);
    int selectionMark() const { return m_selectionMark; }
    void setSelectionMark(int row) { m_selectionMark = row; }
    bool singleSelection() const { return selectionMode() == QAbstractItemView::SingleSelection; }

    // Row changes made by the program that must not send selection notifications.
    void beginQuietChange() { ++m_quiet; }
    void endQuietChange() { --m_quiet; }

    // Keeps the selection mark on its row when rows are inserted or removed before it.
    void rowInserted(int row);
    void rowRemoved(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void SendSelectionChanges(const QItemSelection& selected, const QItemSelection& deselected);

    DWORD m_extendedStyle = 0;
    int m_selectionMark = -1;
    int m_quiet = 0;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
};

}  // namespace ui
