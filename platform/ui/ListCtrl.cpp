// CListCtrl over ListWidget.
#include "platform/ui/ListCtrl.h"

#include <QHeaderView>

#include "platform/ui/DisplayText.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/TextBuffer.h"
#include "platform/ui/UiThread.h"

namespace {

// Carries out the list control's calls on a ui::ListWidget, a table whose rows are the items and
// whose columns are the subitems. The calls fetch the widget inside ui::Sync and fall back to a
// failure or empty value when there is none. Cells are made when something is first written to
// them, so readers must cope with a missing one. Values that belong to a whole row sit on its
// first cell under separate roles, while selection and focus are read from the table rather than
// kept here.
constexpr int kFormatRole = Qt::UserRole + 1;  // a header item's column format
constexpr int kBytesRole = Qt::UserRole + 2;  // a row's bytes, on its first cell

ui::ListWidget* ListOf(const CWnd* wnd)
{
    return dynamic_cast<ui::ListWidget*>(wnd->GetWidget());
}

Qt::Alignment AlignmentOf(int format)
{
    // The mask drops flags outside the low two bits; whatever is neither right nor centre is set
    // left.
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool ValidRow(const ui::ListWidget* list, int item)
{
    return item >= 0 && item < list->rowCount();
}

// Gets a cell for writing, making it when absent. The flags leave out ItemIsEditable, so the user
// cannot edit it in place, and the alignment comes from the column's header as it is at that
// moment. The table owns the cell after setItem. Row and column must exist.
QTableWidgetItem* Cell(ui::ListWidget* list, int row, int column)
{
    QTableWidgetItem* cell = list->item(row, column);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const QTableWidgetItem* header = list->horizontalHeaderItem(column);
        cell->setTextAlignment(AlignmentOf(header != nullptr ? header->data(kFormatRole).toInt() : LVCFMT_LEFT));
        list->setItem(row, column, cell);
    }
    return cell;
}

// A row's data are kept on its first cell, one role each; a row that does not exist takes none
// and reads as an empty value.
bool SetRowData(const CWnd* wnd, int item, int role, const QVariant& value)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(wnd);
        if (list == nullptr || !ValidRow(list, item)) return false;
        Cell(list, item, 0)->setData(role, value);
        return true;
    });
}

QVariant RowData(const CWnd* wnd, int item, int role)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(wnd);
        if (list == nullptr || !ValidRow(list, item)) return QVariant();
        const QTableWidgetItem* cell = list->item(item, 0);
        return cell != nullptr ? cell->data(role) : QVariant();
    });
}

bool IsSelected(const ui::ListWidget* list, int row)
{
    // A single selected cell does not count, only a whole row; SetItemState selects with the Rows
    // flag to match.
    return list->selectionModel()->isRowSelected(row, QModelIndex());
}

}  // namespace

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || column < 0) return -1;
        // A column past the end is appended: 5 in a table of 2 columns gives 2, and that real
        // index is returned.
        const int at = std::min(column, list->columnCount());
        list->insertColumn(at);
        auto* header = new QTableWidgetItem(ui::DisplayText(heading));
        header->setData(kFormatRole, format);
        header->setTextAlignment(AlignmentOf(format));
        list->setHorizontalHeaderItem(at, header);
        if (width >= 0) list->setColumnWidth(at, width);
        return at;
    });
}

DWORD CListCtrl::SetExtendedStyle(DWORD extendedStyle)
{
    // The return type is spelled out because the branches return an int 0 and a DWORD, which a
    // lambda cannot deduce to one type.
    return ui::Sync([&]() -> DWORD {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr) return 0;
        const DWORD previous = list->extendedStyle();
        list->setExtendedStyle(extendedStyle);
        return previous;
    });
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return ui::Sync([&]() -> DWORD {
        ui::ListWidget* list = ListOf(this);
        return list != nullptr ? list->extendedStyle() : 0;
    });
}

int CListCtrl::GetItemCount() const
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        return list != nullptr ? list->rowCount() : 0;
    });
}

int CListCtrl::InsertItem(int item, const char* text)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || item < 0) return -1;
        // Without a column there is no first cell to hold the text or the row's data.
        if (list->columnCount() == 0) list->insertColumn(0);
        const int row = std::min(item, list->rowCount());
        // The quiet change covers just the insertion and is closed before rowInserted gets the
        // clamped row; DeleteItem keeps the same order.
        list->beginQuietChange();
        list->insertRow(row);
        list->endQuietChange();
        list->rowInserted(row);
        Cell(list, row, 0)->setText(ui::DisplayText(text));
        return row;
    });
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item) || subItem < 0 || subItem >= list->columnCount()) return false;
        Cell(list, item, subItem)->setText(ui::DisplayText(text));
        return true;
    });
}

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item)) return std::string();
        const QTableWidgetItem* cell = list->item(item, subItem);
        // This is the UTF-8 of the shown text, not always the bytes passed in: a lone 0xE9 is
        // shown as é and comes back as 0xC3 0xA9. SetItemBytes keeps the exact bytes.
        return cell != nullptr ? cell->text().toStdString() : std::string();
    });
}

int CListCtrl::GetItemText(int item, int subItem, char* buffer, int maxCount) const
{
    return ui::CopyToBuffer(GetItemText(item, subItem), buffer, maxCount);
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    return SetRowData(this, item, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}

BOOL CListCtrl::SetItemBytes(int item, const std::string& bytes)
{
    return SetRowData(this, item, kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string CListCtrl::GetItemBytes(int item) const
{
    return RowData(this, item, kBytesRole).toByteArray().toStdString();
}

BOOL CListCtrl::SetItemToolTip(int item, const char* text)
{
    const QString value = ui::DisplayText(text);
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item)) return false;
        // Each column gets the tip, with missing cells created, so GetItemToolTip can read the
        // first cell alone.
        for (int column = 0; column < list->columnCount(); ++column) Cell(list, item, column)->setToolTip(value);
        return true;
    });
}

std::string CListCtrl::GetItemToolTip(int item) const
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item)) return std::string();
        const QTableWidgetItem* cell = list->item(item, 0);
        return cell != nullptr ? cell->toolTip().toStdString() : std::string();
    });
}

// A missing row reads as 0, the same as a stored 0.
DWORD_PTR CListCtrl::GetItemData(int item) const
{
    return static_cast<DWORD_PTR>(RowData(this, item, Qt::UserRole).toULongLong());
}

BOOL CListCtrl::DeleteItem(int item)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item)) return false;
        list->beginQuietChange();
        list->removeRow(item);
        list->endQuietChange();
        list->rowRemoved(item);
        return true;
    });
}

BOOL CListCtrl::DeleteAllItems()
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr) return false;
        list->beginQuietChange();
        list->setRowCount(0);
        list->endQuietChange();
        // No rowRemoved call is made here, so the selection mark is reset directly.
        list->setSelectionMark(-1);
        return true;
    });
}

// The mask names the states to change and state gives their new values, so states outside the mask
// are not set. An item of -1 means every row; on an empty list the loop then runs zero times and
// the result is still true.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || (item != -1 && !ValidRow(list, item))) return false;
        const int first = item == -1 ? 0 : item;
        const int last = item == -1 ? list->rowCount() - 1 : item;
        QItemSelectionModel* selection = list->selectionModel();
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (mask & LVIS_SELECTED) {
                QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
                if (!(state & LVIS_SELECTED)) {
                    flags |= QItemSelectionModel::Deselect;
                } else {
                    // A single-selection list keeps one selected row whoever selects it.
                    flags |= list->singleSelection() ? QItemSelectionModel::ClearAndSelect
                                                     : QItemSelectionModel::Select;
                }
                // In a single-selection list of 3 rows, selecting item -1 selects 0, 1 and 2 in
                // turn, each clearing the one before, and row 2 remains.
                selection->select(index, flags);
            }
            if (mask & LVIS_FOCUSED) {
                if (state & LVIS_FOCUSED) {
                    // NoUpdate moves the focus without touching the selection.
                    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
                } else if (list->currentRow() == row) {
                    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                }
            }
        }
        return true;
    });
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return ui::Sync([&]() -> UINT {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr || !ValidRow(list, item)) return 0;
        UINT state = 0;
        if (IsSelected(list, item)) state |= LVIS_SELECTED;
        if (list->currentRow() == item) state |= LVIS_FOCUSED;
        return state & mask;
    });
}

UINT CListCtrl::GetSelectedCount() const
{
    return ui::Sync([&]() -> UINT {
        ui::ListWidget* list = ListOf(this);
        return list != nullptr ? static_cast<UINT>(list->selectionModel()->selectedRows().size()) : 0;
    });
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        if (list == nullptr) return -1;
        // The start row itself is left out, so -1 begins at row 0. When both flags are given, a
        // row must meet both.
        for (int row = std::max(start + 1, 0); row < list->rowCount(); ++row) {
            if ((flags & LVNI_SELECTED) && !IsSelected(list, row)) continue;
            if ((flags & LVNI_FOCUSED) && list->currentRow() != row) continue;
            return row;
        }
        return -1;
    });
}

// A position is the row plus one, so 0 can mean the end, and GetNextItem's -1 turns into it.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    return GetNextItem(-1, LVNI_SELECTED) + 1;
}

// The position moves on to the following selected row before this one is returned: with rows 0 and
// 3 selected it goes 1, 4, 0 while 0 and 3 are returned. The caller may deselect the returned row
// during the walk, but deleting it shifts the rows below, and the stored position then points one
// too far.
int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    const int row = static_cast<int>(position) - 1;
    position = row >= 0 ? GetNextItem(row, LVNI_SELECTED) + 1 : 0;
    return row;
}

int CListCtrl::GetSelectionMark() const
{
    return ui::Sync([&] {
        ui::ListWidget* list = ListOf(this);
        return list != nullptr ? list->selectionMark() : -1;
    });
}
