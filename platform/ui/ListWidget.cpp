// Report-view behaviour on QTableWidget: notifications, the selection mark, clicks on empty space.
#include "platform/ui/ListWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <set>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WndLink.h"

namespace ui {
namespace {

// Turns table input into list-view notifications for the dialog. The key and mouse overrides send
// the key and click records and move the selection mark around the base class's own handling,
// while selection changes arrive separately from the selection model and go out row by row through
// SendSelectionChanges. The mark is a plain row number, so code that inserts or removes rows has
// to report it through rowInserted and rowRemoved. Program changes between beginQuietChange and
// endQuietChange send no selection notifications.
std::set<int> RowsOf(const QItemSelection& selection)
{
    std::set<int> rows;
    // A selection may name a row in several ranges; the set yields each row once, in ascending
    // order: ranges 2..4 and 4..5 give 2, 3, 4, 5.
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    }
    return rows;
}

}  // namespace

ListWidget::ListWidget(uint32_t style, QWidget* parent) : QTableWidget(parent)
{
    setSelectionMode((style & ui::kSingleSel) ? SingleSelection : ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // Tab moves the focus out of the list instead of from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    if (!(style & ui::kBorder)) setFrameShape(QFrame::NoFrame);
    if (!(style & ui::kShowSelAlways)) {
        // Without the style the list hides its selection while it has no focus.
        QPalette colours = palette();
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Inactive, QPalette::Text));
        setPalette(colours);
    }
    // The selection model reports changes made by the program too, which the mouse and key
    // overrides would miss.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                SendSelectionChanges(selected, deselected);
            });
}

void ListWidget::setExtendedStyle(DWORD extendedStyle)
{
    m_extendedStyle = extendedStyle;
    setShowGrid((extendedStyle & LVS_EX_GRIDLINES) != 0);
}

void ListWidget::rowInserted(int row)
{
    // With the mark on row 3, an insertion at 3 moves it to 4 and one at 4 leaves it; no mark (-1)
    // stays -1.
    if (m_selectionMark >= row) ++m_selectionMark;
}

void ListWidget::rowRemoved(int row)
{
    if (m_selectionMark == row) {
        m_selectionMark = -1;
    } else if (m_selectionMark > row) {
        --m_selectionMark;
    }
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    NMLVKEYDOWN keyDown;
    keyDown.hdr.code = LVN_KEYDOWN;
    keyDown.wVKey = VirtualKeyOfQtKey(event->key());
    SendNotify(this, &keyDown.hdr);

    // Read after the notification, so that a row change made by its handler is not taken for the
    // key's.
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0) m_selectionMark = currentRow();
}

void ListWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressedButton = event->button();
    const int row = rowAt(event->position().toPoint().y());
    // A click on empty space clears the selection, as the window system's list does.
    if (row < 0 && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) clearSelection();
    QTableWidget::mousePressEvent(event);
    if (row >= 0) m_selectionMark = row;
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    const Qt::MouseButton pressed = m_pressedButton;
    // Cleared before the notification, so that a handler running its own event loop finds no press
    // pending.
    m_pressedButton = Qt::NoButton;
    if (pressed != event->button() || (pressed != Qt::LeftButton && pressed != Qt::RightButton)) return;
    NMITEMACTIVATE click;
    click.hdr.code = pressed == Qt::LeftButton ? NM_CLICK : NM_RCLICK;
    click.iItem = rowAt(event->position().toPoint().y());
    click.iSubItem = click.iItem >= 0 ? columnAt(event->position().toPoint().x()) : 0;
    SendNotify(this, &click.hdr);
}

QModelIndex ListWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and last row, as in a list; a table would stay in the row.
    if (action == MoveHome || action == MoveEnd) {
        if (rowCount() == 0) return QModelIndex();
        // With no current cell currentColumn() is -1, which becomes column 0.
        return model()->index(action == MoveHome ? 0 : rowCount() - 1, std::max(currentColumn(), 0));
    }
    return QTableWidget::moveCursor(action, modifiers);
}

void ListWidget::SendSelectionChanges(const QItemSelection& selected, const QItemSelection& deselected)
{
    // A counter rather than a flag, so quiet changes can nest.
    if (m_quiet > 0) return;
    auto send = [this](int row, UINT newState, UINT oldState) {
        NMLISTVIEW change;
        change.hdr.code = LVN_ITEMCHANGED;
        change.iItem = row;
        change.uNewState = newState;
        change.uOldState = oldState;
        change.uChanged = 0x0008;  // the state changed
        // The item data comes from the first column's cell; without one lParam stays 0.
        if (QTableWidgetItem* first = item(row, 0)) {
            change.lParam = static_cast<LPARAM>(first->data(Qt::UserRole).toULongLong());
        }
        SendNotify(this, &change.hdr);
    };
    // Deselections go first: moving from row 2 to row 5 reports 2 cleared, then 5 selected.
    for (int row : RowsOf(deselected)) send(row, 0, LVIS_SELECTED);
    for (int row : RowsOf(selected)) send(row, LVIS_SELECTED, 0);
}

}  // namespace ui
