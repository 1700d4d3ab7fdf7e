// The control classes: list view rows, selection and its notifications; tree items, lazy
// expansion and selection; tabs; the progress bar's scale.
#include <gtest/gtest.h>

#include <QIcon>
#include <QTreeWidget>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextBuffer.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiThread.h"
#include "res/Resource.h"

namespace {

// The Source File list (single selection) and the File List (several rows) of template 129,
// with every notification of the Source File list recorded as the handler saw the list.
class ListPage : public CDialog {
public:
    ListPage() : CDialog(IDD_POLYTOMONO_DIALOG) {}

    struct Seen {
        UINT code;
        int item;  // the row of the notification (-1 when none)
        int selected;  // the first selected row when the handler ran
        // Set for LVN_KEYDOWN only; 0 for the other codes.
        WORD key = 0;
    };

    CListCtrl m_listSource;
    CListCtrl m_listFile;
    std::vector<Seen> seen;

    // Makes two columns and the rows "take_0.wav", "take_1.wav" and so on; the Path column stays
    // empty. Must run after Create, when the controls are bound.
    void Fill(CListCtrl& list, int rows)
    {
        list.InsertColumn(0, "File Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Path", LVCFMT_LEFT, 100);
        for (int row = 0; row < rows; ++row) list.InsertItem(row, ("take_" + std::to_string(row) + ".wav").c_str());
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LIST_SOURCE, m_listSource);
        DDX_Control(pDX, IDC_LIST_FILE, m_listFile);
    }

    const MessageMap* GetMessageMap() const override
    {
        // Built once and shared by all pages of this class. The first argument chains to the base
        // class's map, so messages not listed here still reach CDialog's handlers.
        static const MessageMap map(CDialog::GetMessageMap(),
                                    {
                                        MapNotify(NM_CLICK, IDC_LIST_SOURCE, &ListPage::OnSourceNotify),
                                        MapNotify(NM_RCLICK, IDC_LIST_SOURCE, &ListPage::OnSourceNotify),
                                        MapNotify(LVN_KEYDOWN, IDC_LIST_SOURCE, &ListPage::OnSourceNotify),
                                        MapNotify(LVN_ITEMCHANGED, IDC_LIST_SOURCE, &ListPage::OnSourceNotify),
                                    });
        return &map;
    }

private:
    void OnSourceNotify(NMHDR* header, LRESULT* result)
    {
        // The selection is read now, while the handler runs, because the tests check whether the
        // list had already moved at that moment.
        Seen entry{header->code, -1, m_listSource.GetNextItem(-1, LVNI_SELECTED)};
        // header is the first part of a larger structure that depends on the code, so each cast is
        // valid only under its own code.
        if (header->code == LVN_KEYDOWN) entry.key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
        if (header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            // A row that loses its selection is not recorded, so going from row 0 to row 2 adds
            // one entry, for row 2.
            if (!(change->uNewState & LVIS_SELECTED)) return;  // keep the rows that became selected
            entry.item = change->iItem;
        }
        if (header->code == NM_CLICK || header->code == NM_RCLICK)
            entry.item = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        seen.push_back(entry);
        *result = 0;
    }
};

class ListCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG));
        page.ShowWindow(SW_SHOW);
        // Different row counts, 3 and 4: the tests rely on row 2 being the last of the source list
        // and on row 3 existing in the file list.
        page.Fill(page.m_listSource, 3);
        page.Fill(page.m_listFile, 4);
    }

    // Only the codes, in order of arrival, for comparing a whole sequence at once.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const ListPage::Seen& entry : page.seen) codes.push_back(entry.code);
        return codes;
    }

    ListPage page;
};

TEST_F(ListCtrlTest, RowsKeepTheirTextsAndPointerSizedItemData)
{
    CListCtrl& list = page.m_listSource;
    // Only the addresses matter: they need the full width of a pointer, so item data cut to 32
    // bits could fail the comparison on a 64-bit system.
    int records[2] = {};
    list.SetItemData(0, reinterpret_cast<DWORD_PTR>(&records[0]));
    list.SetItemData(2, reinterpret_cast<DWORD_PTR>(&records[1]));
    EXPECT_EQ(list.InsertItem(99, "appended.wav"), 3);  // past the end: appended
    EXPECT_TRUE(list.SetItemText(3, 1, "/data/appended.wav"));
    // Fill made columns 0 and 1 only, so column 5 is refused.
    EXPECT_FALSE(list.SetItemText(3, 5, "no such column"));

    // Rows behind the deleted one move up: take_2.wav goes from 2 to 1 and the appended row from 3
    // to 2, and their texts and item data must go with them.
    EXPECT_TRUE(list.DeleteItem(1));

    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "take_2.wav");
    EXPECT_EQ(list.GetItemData(1), reinterpret_cast<DWORD_PTR>(&records[1]));
    EXPECT_EQ(list.GetItemText(2, 1), "/data/appended.wav");
    // This row never had item data set, so it reads as 0.
    EXPECT_EQ(list.GetItemData(2), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

TEST_F(ListCtrlTest, ClickSelectsTheRowBeforeTheClickNotificationAndEmptySpaceClearsIt)
{
    ui::test::ClickListRow(page.m_listSource, 1);
    // The last argument makes it a right click, which arrives as NM_RCLICK and selects the row as
    // well.
    ui::test::ClickListRow(page.m_listSource, 2, true);
    ui::test::ClickListEmpty(page.m_listSource);

    std::vector<ListPage::Seen> clicks;
    for (const ListPage::Seen& entry : page.seen) {
        // The clicks also cause LVN_ITEMCHANGED entries, which are left out here so that the
        // indices 0 to 2 match the three clicks.
        if (entry.code == NM_CLICK || entry.code == NM_RCLICK) clicks.push_back(entry);
    }
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].code, NM_CLICK);
    // selected was read inside the handler, so 1 shows that the row was already selected when the
    // click was announced.
    EXPECT_EQ(clicks[0].selected, 1);
    EXPECT_EQ(clicks[1].code, NM_RCLICK);
    EXPECT_EQ(clicks[1].selected, 2);
    EXPECT_EQ(clicks[2].item, -1);
    EXPECT_EQ(clicks[2].selected, -1);
    EXPECT_EQ(page.m_listSource.GetSelectedCount(), 0u);
    EXPECT_EQ(page.m_listSource.GetSelectionMark(), 2);  // the row the user selected last
}

TEST_F(ListCtrlTest, KeyDownArrivesBeforeTheListMovesItsSelection)
{
    ui::test::ClickListRow(page.m_listSource, 0);
    // Drops what the click recorded, so seen[0] is the first notification of the key press.
    page.seen.clear();

    ui::test::PressKey(page.m_listSource, VK_DOWN);

    ASSERT_FALSE(page.seen.empty());
    EXPECT_EQ(page.seen[0].code, LVN_KEYDOWN);
    EXPECT_EQ(page.seen[0].key, VK_DOWN);
    // Still the old row while the key is announced. A handler that wants the new row at this point
    // has to work it out itself.
    EXPECT_EQ(page.seen[0].selected, 0);
    EXPECT_EQ(page.m_listSource.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(page.m_listSource.GetSelectionMark(), 1);
}

TEST_F(ListCtrlTest, EverySelectionChangeIsReportedAlsoForKeysThatPagesDoNotFollow)
{
    ui::test::ClickListRow(page.m_listSource, 0);
    page.seen.clear();

    ui::test::PressKey(page.m_listSource, VK_END);

    // Exactly two entries: the key first, then the one row that became selected. End jumps from
    // row 0 to 2, the last of three.
    ASSERT_EQ(Codes(), (std::vector<UINT>{LVN_KEYDOWN, LVN_ITEMCHANGED}));
    EXPECT_EQ(page.seen[1].item, 2);
    EXPECT_EQ(page.seen[1].selected, 2);
}

TEST_F(ListCtrlTest, SelectionByProgramKeepsOneRowInASingleSelectionList)
{
    page.m_listSource.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting row 2 must take the selection away from row 0, since this list allows one row
    // only.
    page.m_listSource.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(page.m_listSource.GetSelectedCount(), 1u);
    EXPECT_EQ(page.m_listSource.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(page.m_listSource.GetSelectionMark(), -1);  // the mark follows the user, not the program

    CListCtrl& files = page.m_listFile;
    files.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    files.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // The position is a cursor: GetNextSelectedItem returns the row it stands for and moves it on
    // to the next selected row, or to 0 after the last.
    for (POSITION position = files.GetFirstSelectedItemPosition(); position != 0;) {
        selected.push_back(files.GetNextSelectedItem(position));
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));
    // Row -1 stands for all rows; state 0 under the mask LVIS_SELECTED clears just that flag.
    files.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(files.GetSelectedCount(), 0u);
}

TEST_F(ListCtrlTest, SelectionMarkFollowsItsRowAndGoesWithIt)
{
    // The mark starts at 2. Deleting row 0 shifts its row to 1, and deleting row 1 removes the
    // marked row itself, so the mark becomes -1 and doesn't pass to a neighbour.
    ui::test::ClickListRow(page.m_listSource, 2);
    page.m_listSource.DeleteItem(0);
    EXPECT_EQ(page.m_listSource.GetSelectionMark(), 1);
    page.m_listSource.DeleteItem(1);
    EXPECT_EQ(page.m_listSource.GetSelectionMark(), -1);
}

TEST(TextBufferTest, CopiesCutAtTheBufferWithoutSplittingACharacter)
{
    // maxCount includes the terminating zero: the 8 characters of "take.wav" need 9, and with 5
    // only "take" fits.
    struct Case {
        const char* text;
        int maxCount;
        const char* expected;
    };
    // The two-byte character shows the cut: with 3 there is room for two bytes, which would hold
    // only half of it, so it is dropped whole; with 4 it fits. With 1 there is room for the zero
    // alone.
    const Case cases[] = {
        {"take.wav", 9, "take.wav"},     {"take.wav", 5, "take"}, {"t\xC3\xA9te", 3, "t"},  // é is two bytes
        {"t\xC3\xA9te", 4, "t\xC3\xA9"}, {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        const int length = ui::CopyToBuffer(c.text, buffer, c.maxCount);
        EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.maxCount;
        // The returned length counts bytes without the terminating zero, and is the shortened
        // length after a cut.
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
    }
}

// The main window's template: the folder tree and the tab control.
class TreeAndTabs : public CDialog {
public:
    TreeAndTabs() : CDialog(IDD_TRACKMASON_DIALOG) {}

    CTreeCtrl m_tree;
    CTabCtrl m_tab;
    // Texts of the items whose opening or closing was announced, in order.
    std::vector<std::string> expanding;
    std::vector<HTREEITEM> selections;
    std::vector<int> tabChanges;
    HTREEITEM lazyItem = nullptr;  // the item whose children the expanding handler lists
    // What the handler answers for lazyItem: 0 lets it open, anything else keeps it closed.
    LRESULT expandingResult = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TREE_DIRECTORY, m_tree);
        DDX_Control(pDX, IDC_TAB_MODE, m_tab);
    }

    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CDialog::GetMessageMap(),
                                    {
                                        MapNotify(TVN_ITEMEXPANDING, IDC_TREE_DIRECTORY, &TreeAndTabs::OnExpanding),
                                        MapNotify(TVN_SELCHANGED, IDC_TREE_DIRECTORY, &TreeAndTabs::OnSelChanged),
                                        MapNotify(TCN_SELCHANGE, IDC_TAB_MODE, &TreeAndTabs::OnTabChange),
                                    });
        return &map;
    }

private:
    // Lists "a" and "b" afresh each time, as the folder tree lists a folder's subfolders.
    void OnExpanding(NMHDR* header, LRESULT* result)
    {
        auto* change = reinterpret_cast<NMTREEVIEW*>(header);
        // Recorded before the lazyItem test, so expansions of other items are seen too.
        expanding.push_back(m_tree.GetItemText(change->itemNew.hItem));
        if (change->itemNew.hItem != lazyItem) return;
        // Children are replaced only when the item is really about to open; on closing, or when
        // the answer is a refusal, they stay as they are.
        if (change->action == TVE_EXPAND && expandingResult == 0) {
            for (HTREEITEM child = m_tree.GetChildItem(change->itemNew.hItem); child != nullptr;) {
                // Fetched before the deletion, because the child's handle can't be asked for its
                // sibling afterwards.
                HTREEITEM next = m_tree.GetNextSiblingItem(child);
                m_tree.DeleteItem(child);
                child = next;
            }
            // "b" goes in before "a" on purpose: the expected order a, b then shows that TVI_SORT
            // did its work.
            m_tree.InsertItem("b", kIconFolder, kIconFolderOpen, change->itemNew.hItem, TVI_SORT);
            m_tree.InsertItem("a", kIconFolder, kIconFolderOpen, change->itemNew.hItem, TVI_SORT);
        }
        *result = expandingResult;
    }
    void OnSelChanged(NMHDR* header, LRESULT*)
    {
        selections.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
    }
    // Records the tab that is current when the handler runs, so it also shows that the selection
    // has changed by then.
    void OnTabChange(NMHDR*, LRESULT*) { tabChanges.push_back(m_tab.GetCurSel()); }
};

class TreeCtrlTest : public testing::Test {
protected:
    // Leaves "Computer" open with "music" closed below it, holding one empty child.
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(IDD_TRACKMASON_DIALOG));
        window.ShowWindow(SW_SHOW);
        systemIcons.Attach(GetSystemImageList());
        window.m_tree.SetImageList(&systemIcons, TVSIL_NORMAL);
        root = window.m_tree.InsertItem("Computer", kIconComputer, kIconComputer);
        folder = window.m_tree.InsertItem("music", kIconFolder, kIconFolderOpen, root);
        window.m_tree.InsertItem("", folder);  // placeholder: shows the expand button
        window.m_tree.Expand(root, TVE_EXPAND);
        // Forgets what expanding the root may have recorded, so the tests count from zero.
        // lazyItem is set only now, after the setup's own expansion.
        window.expanding.clear();
        window.lazyItem = folder;
    }

    // The texts of the direct children in display order; deeper levels are not visited.
    std::vector<std::string> ChildTexts(HTREEITEM parent)
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = window.m_tree.GetChildItem(parent); child != nullptr;
             child = window.m_tree.GetNextSiblingItem(child)) {
            texts.push_back(window.m_tree.GetItemText(child));
        }
        return texts;
    }

    TreeAndTabs window;
    CImageList systemIcons;
    HTREEITEM root = nullptr;
    HTREEITEM folder = nullptr;
};

TEST_F(TreeCtrlTest, OpeningAnItemLetsTheHandlerReplaceThePlaceholderEachTime)
{
    ui::test::ToggleTreeItem(window.m_tree, folder);
    EXPECT_EQ(ChildTexts(folder), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(window.m_tree.GetItemState(folder, TVIS_EXPANDED));

    ui::test::ToggleTreeItem(window.m_tree, folder);
    // After the first opening, these two toggles close the item and open it again.
    ui::test::ToggleTreeItem(window.m_tree, folder);

    // Three toggles give three entries, since closing is announced as well. The children are still
    // just a and b because each opening deletes the old ones first.
    EXPECT_EQ(window.expanding, (std::vector<std::string>{"music", "music", "music"}));
    EXPECT_EQ(ChildTexts(folder), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TreeCtrlTest, NonzeroResultOfTheExpandingHandlerKeepsTheItemClosed)
{
    window.expandingResult = 1;
    ui::test::ToggleTreeItem(window.m_tree, folder);
    EXPECT_FALSE(window.m_tree.GetItemState(folder, TVIS_EXPANDED));
    // The empty text is the placeholder from SetUp: a refused opening must not touch the children.
    EXPECT_EQ(ChildTexts(folder), (std::vector<std::string>{""}));
}

TEST_F(TreeCtrlTest, SortedInsertionIgnoresCaseAndOtherPlacesAreKept)
{
    HTREEITEM parent = window.m_tree.InsertItem("sorted", root);
    // Sorting by character codes would give Alpha, Delta, beta, gamma; ignoring case puts beta
    // before Delta.
    for (const char* name : {"beta", "Alpha", "gamma", "Delta"}) window.m_tree.InsertItem(name, parent, TVI_SORT);
    HTREEITEM first = window.m_tree.InsertItem("zz-first", parent, TVI_FIRST);
    // An item's handle as the place means directly behind that item.
    window.m_tree.InsertItem("after-first", parent, first);
    window.m_tree.InsertItem("last", parent, TVI_LAST);

    EXPECT_EQ(ChildTexts(parent),
              (std::vector<std::string>{"zz-first", "after-first", "Alpha", "beta", "Delta", "gamma", "last"}));
    EXPECT_EQ(window.m_tree.GetParentItem(first), parent);
    EXPECT_EQ(window.m_tree.GetParentItem(root), nullptr);
}

TEST_F(TreeCtrlTest, SelectionIsAnnouncedAndShowsTheSelectedImage)
{
    window.m_tree.SelectItem(folder);
    ui::test::ClickTreeItem(window.m_tree, root);

    // Unlike the tab control, the tree announces a selection made by the program (folder) as well
    // as one made by a click (root).
    EXPECT_EQ(window.selections, (std::vector<HTREEITEM>{folder, root}));
    EXPECT_EQ(window.m_tree.GetSelectedItem(), root);
    window.m_tree.SelectItem(folder);
    // The handle is the address of the Qt item behind it, which lets the test look at the icon
    // really shown.
    auto* item = reinterpret_cast<QTreeWidgetItem*>(folder);
    // Equal cache keys mean the same icon, so no pixels need comparing. Selected, the folder shows
    // the open image; once the root is selected it must go back to the closed one.
    EXPECT_EQ(item->icon(0).cacheKey(), ImageListIcon(GetSystemImageList(), kIconFolderOpen)->cacheKey());
    window.m_tree.SelectItem(root);
    EXPECT_EQ(item->icon(0).cacheKey(), ImageListIcon(GetSystemImageList(), kIconFolder)->cacheKey());
}

TEST_F(TreeCtrlTest, FirstVisibleItemFollowsSelectSetFirstVisible)
{
    ui::test::ToggleTreeItem(window.m_tree, folder);
    HTREEITEM last = nullptr;
    // Enough rows below the folder that the tree has to scroll.
    for (int i = 0; i < 200; ++i) {
        // Appended rather than prefixed: g++ 12 at -O3 takes the insert at the front of a
        // temporary for an overlapping copy and warns.
        std::string name = "x";
        name += std::to_string(i);
        last = window.m_tree.InsertItem(name.c_str(), root);
    }
    // Selecting the last row moves the view away from the folder, so the call below has something
    // to do.
    window.m_tree.SelectItem(last);

    window.m_tree.SelectSetFirstVisible(folder);

    EXPECT_EQ(window.m_tree.GetFirstVisibleItem(), folder);
}

TEST_F(TreeCtrlTest, AClickReachesADeepItemWiderThanTheTree)
{
    HTREEITEM deep = root;
    for (int level = 0; level < 6; ++level) {
        const std::string name = "level-" + std::to_string(level) + "-with-a-name-much-wider-than-the-tree";
        deep = window.m_tree.InsertItem(name.c_str(), deep);
        // Done after the insertion, when the parent has a child to show. Each level is opened this
        // way, so the deepest item is visible at the end.
        window.m_tree.Expand(window.m_tree.GetParentItem(deep), TVE_EXPAND);
    }

    ui::test::ClickTreeItem(window.m_tree, deep);

    EXPECT_EQ(window.m_tree.GetSelectedItem(), deep);
}

// A tree class that handles its own expansion, as the folder tree does.
class SelfFillingTree : public CTreeCtrl {
public:
    int expansions = 0;

    const MessageMap* GetMessageMap() const override
    {
        // MapNotifyReflect puts the tree's own notification into the tree's map, without a control
        // ID, where MapNotify would go into the dialog's map.
        static const MessageMap map(CTreeCtrl::GetMessageMap(),
                                    {MapNotifyReflect(TVN_ITEMEXPANDING, &SelfFillingTree::OnExpanding)});
        return &map;
    }

private:
    void OnExpanding(NMHDR*, LRESULT* result)
    {
        ++expansions;
        *result = 0;
    }
};

class SelfFillingTreeWindow : public CDialog {
public:
    SelfFillingTreeWindow() : CDialog(IDD_TRACKMASON_DIALOG) {}
    SelfFillingTree m_tree;
    int dialogExpansions = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TREE_DIRECTORY, m_tree); }
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CDialog::GetMessageMap(), {MapNotify(TVN_ITEMEXPANDING, IDC_TREE_DIRECTORY,
                                                                         &SelfFillingTreeWindow::OnExpanding)});
        return &map;
    }

private:
    // Would count notifications that reach the dialog; the test expects it to stay unused.
    void OnExpanding(NMHDR*, LRESULT*) { ++dialogExpansions; }
};

TEST(TreeReflectionTest, TheTreesOwnClassTakesItsExpandingNotificationInsteadOfTheDialog)
{
    SelfFillingTreeWindow window;
    ASSERT_TRUE(window.Create(IDD_TRACKMASON_DIALOG));
    HTREEITEM root = window.m_tree.InsertItem("Computer");
    // The root needs a child, or there would be nothing to expand.
    window.m_tree.InsertItem("", root);

    ui::test::ToggleTreeItem(window.m_tree, root);

    EXPECT_EQ(window.m_tree.expansions, 1);
    // A notification handled by the tree's own class must not be passed on to the dialog as well.
    EXPECT_EQ(window.dialogExpansions, 0);
}

TEST(TabCtrlTest, OnlyTheUsersChoiceOfATabIsAnnounced)
{
    TreeAndTabs window;
    ASSERT_TRUE(window.Create(IDD_TRACKMASON_DIALOG));
    window.ShowWindow(SW_SHOW);

    EXPECT_EQ(window.m_tab.GetCurSel(), -1);
    EXPECT_EQ(window.m_tab.InsertItem(0, "Poly to Mono"), 0);
    EXPECT_EQ(window.m_tab.InsertItem(1, "Mono to Poly"), 1);
    // The first tab inserted became the current one by itself, and inserting a second didn't
    // change that.
    EXPECT_EQ(window.m_tab.GetCurSel(), 0);
    // SetCurSel returns the tab that was current before, hence 0 here and 1 in the next call.
    EXPECT_EQ(window.m_tab.SetCurSel(1), 0);
    EXPECT_EQ(window.m_tab.SetCurSel(0), 1);
    // Neither the insertions nor the two calls to SetCurSel may have reached the handler.
    EXPECT_TRUE(window.tabChanges.empty());

    ui::test::ClickTab(window.m_tab, 1);

    EXPECT_EQ(window.tabChanges, (std::vector<int>{1}));
}

struct BarCase {
    uint32_t lower, upper, position;
    // The expected bar value on the fixed scale from 0 to 65535, whatever the range is.
    int shown;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a case in its
// messages.
void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << c.position << " in " << c.lower << ".." << c.upper;
}

class ProgressScaleTest : public testing::TestWithParam<BarCase> {};

TEST_P(ProgressScaleTest, PositionIsShownOnTheFixedScaleForAny32BitRange)
{
    const BarCase& c = GetParam();
    CDialog dialog(IDD_PROGRESS_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));
    auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
    bar->SetRange32(c.lower, c.upper);
    bar->SetPos(c.position);
    EXPECT_EQ(bar->GetShownValue(), c.shown);
}

// Fractions are cut off: 2000 in 1000..3000 is halfway, 32767.5, shown as 32767. The cases up to
// 4294967295 need arithmetic wider than 32 bits, as 2147483648 * 65535 doesn't fit. In the empty
// range 5..5 there is no span to divide by.
INSTANTIATE_TEST_SUITE_P(Ranges, ProgressScaleTest,
                         testing::Values(BarCase{0, 1, 0, 0}, BarCase{0, 1, 1, 65535},
                                         BarCase{0, 4'294'967'295u, 2'147'483'648u, 32767},
                                         BarCase{0, 4'294'967'295u, 4'294'967'295u, 65535},
                                         BarCase{1000, 3000, 2000, 32767},
                                         BarCase{1000, 3000, 10, 0},  // below: the lower bound
                                         BarCase{0, 100, 500, 65535},  // above: the upper bound
                                         BarCase{5, 5, 5, 0}),  // an empty range shows empty
                         [](const testing::TestParamInfo<BarCase>& test) {
                             return "From" + std::to_string(test.param.lower) + "To" +
                                    std::to_string(test.param.upper) + "At" + std::to_string(test.param.position);
                         });

TEST(ProgressCtrlTest, PositionsThatLeaveTheShownValueAloneNeedNoUiThread)
{
    CDialog dialog(IDD_PROGRESS_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));
    auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
    // So wide that the worker's positions don't reach the first step: 59999 * 65535 / 4000000000
    // is about 0.98, which is cut to 0.
    bar->SetRange32(0, 4'000'000'000u);
    bar->SetPos(0);

    // The UI thread does not dispatch while it waits here: a call carried to it would block
    // the worker until the safety net below lets it through.
    auto worker = std::async(std::launch::async, [bar] {
        for (uint32_t position = 0; position < 60'000; ++position) bar->SetPos(position);  // all shown as 0
    });
    // Waits without handling events on purpose, so the worker can finish only if SetPos never
    // needs this thread.
    const bool finishedAlone = worker.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!finishedAlone)
        ui::test::WaitFor([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });

    EXPECT_TRUE(finishedAlone);
    // The exact position must be kept although the shown value never changed.
    EXPECT_EQ(bar->GetPos(), 59'999u);
    EXPECT_EQ(bar->GetShownValue(), 0);
}

}  // namespace
