// CTabCtrl over TabWidget.
#include "platform/ui/TabCtrl.h"

#include "platform/ui/DisplayText.h"
#include "platform/ui/TabWidget.h"
#include "platform/ui/UiThread.h"

namespace {

// Carries out the tab operations on the QTabBar inside a TabWidget, with each method's body passed
// to ui::Sync. Where the control has no TabWidget behind it, TabsOf gives null and the methods
// return -1, or 0 for the count. Changes made here are bracketed by beginQuietChange and
// endQuietChange, which keeps TabWidget from sending TCN_SELCHANGE.
ui::TabWidget* TabsOf(const CWnd* wnd)
{
    return dynamic_cast<ui::TabWidget*>(wnd->GetWidget());
}

}  // namespace

int CTabCtrl::InsertItem(int item, const char* text)
{
    return ui::Sync([&] {
        ui::TabWidget* tabs = TabsOf(this);
        if (tabs == nullptr || item < 0) return -1;
        tabs->beginQuietChange();
        // QTabBar appends when the index is past the end, so item 9 on a bar with two tabs returns
        // 2.
        const int index = tabs->tabBar()->insertTab(item, ui::DisplayText(text));
        tabs->endQuietChange();
        // A new tab can change the bar's preferred height, and no resize event of the TabWidget
        // follows to apply it.
        tabs->tabBar()->setGeometry(0, 0, tabs->width(), tabs->tabBar()->sizeHint().height());
        return index;
    });
}

int CTabCtrl::GetItemCount() const
{
    return ui::Sync([&] {
        ui::TabWidget* tabs = TabsOf(this);
        return tabs != nullptr ? tabs->tabBar()->count() : 0;
    });
}

int CTabCtrl::GetCurSel() const
{
    return ui::Sync([&] {
        ui::TabWidget* tabs = TabsOf(this);
        return tabs != nullptr ? tabs->tabBar()->currentIndex() : -1;
    });
}

int CTabCtrl::SetCurSel(int item)
{
    return ui::Sync([&] {
        ui::TabWidget* tabs = TabsOf(this);
        if (tabs == nullptr || item < 0 || item >= tabs->tabBar()->count()) return -1;
        const int previous = tabs->tabBar()->currentIndex();
        tabs->beginQuietChange();
        tabs->tabBar()->setCurrentIndex(item);
        tabs->endQuietChange();
        return previous;
    });
}
