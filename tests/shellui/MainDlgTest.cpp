// The main window on a temporary Desktop: start-up order, the folder handed from the tree and
// the tabs to the visible page, what ends the window, the About box, and the application object.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TabWidget.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinApp.h"
#include "res/Resource.h"
#include "shell/ConvertApp.h"
#include "shell/MainDlg.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Runs the main window in its modal loop on a temporary Desktop and checks what the tree, the tabs
// and the two pages show. The fixture writes the files and points XDG_DESKTOP_DIR at them before
// DoModal is called. DoModal blocks until the window ends, so a test posts its steps first and
// they run inside the loop. RunWindow does this for the fixture's dialog and closes it with
// Escape; tests that need another ending or another dialog post for themselves. Results needed
// after the window has closed are carried out in local variables.
void WriteWave(const std::string& path, uint16_t channels)
{
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(channels, 16, 48000)).DataFrames(64).WriteTo(path));
}

// The texts of column 0, sorted, so that a test compares which rows are listed and not their
// order.
std::vector<std::string> ColumnTexts(CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, 0));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The cast is unchecked and the control is dereferenced at once, so this may only be called while
// the window runs and the page has its controls.
CListCtrl& TargetList(CMainDlg& dialog)
{
    return *static_cast<CListCtrl*>(dialog.m_monoToPolyPage.GetDlgItem(IDC_LIST_TARGET));
}

// XDG_DESKTOP_DIR names a temporary Desktop for the test's life:
//   Desktop/scene.wav (2 ch), Desktop/take_1.wav, take_2.wav (a mono set)
//   Desktop/sets/other_1.wav, other_3.wav
//   zz00 ... zz39 beside the Desktop: rows below it, so that it can be scrolled to the top
class MainDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        desktop = folder.MakeFolder("Desktop");
        sets = folder.MakeFolder("Desktop/sets");
        WriteWave(desktop + "/scene.wav", 2);
        WriteWave(desktop + "/take_1.wav", 1);
        WriteWave(desktop + "/take_2.wav", 1);
        WriteWave(sets + "/other_1.wav", 1);
        WriteWave(sets + "/other_3.wav", 1);
        for (int i = 0; i < 40; ++i) folder.MakeFolder("zz" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        // The old value is copied into a string before setenv, since the pointer from getenv may
        // no longer be valid once the variable is changed.
        if (const char* previous = std::getenv("XDG_DESKTOP_DIR")) previousDesktop = previous;
        ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    }

    void TearDown() override
    {
        // A variable that was not set is removed again and not set to an empty text, which a
        // reader of the environment could tell apart. The environment belongs to the whole
        // process, so later tests would see what is left here.
        if (previousDesktop) {
            ::setenv("XDG_DESKTOP_DIR", previousDesktop->c_str(), 1);
        } else {
            ::unsetenv("XDG_DESKTOP_DIR");
        }
    }

    // Runs the main window modally with steps inside its loop; the steps end it with Escape.
    INT_PTR RunWindow(const std::function<void()>& steps)
    {
        // An ASSERT_ that fails in steps returns from steps alone, so the Escape below is still
        // sent and DoModal still returns. Capturing by reference is enough, because the posted
        // call runs before this function ends.
        ui::test::Post([&] {
            steps();
            // Without a widget the steps have already ended the window, and there is nothing left
            // to send the key to.
            if (dialog.GetWidget() != nullptr) ui::test::PressKey(dialog.m_tree, VK_ESCAPE);
        });
        return dialog.DoModal();
    }

    std::string SelectedPath()
    {
        char path[platform::kMaxPath + 1];
        dialog.m_tree.GetItemPath(dialog.m_tree.GetSelectedItem(), path);
        return path;
    }

    // Looks at direct children only and gives null when none has the text. Callers open the parent
    // with ToggleTreeItem first, so that its subfolders are in the tree.
    HTREEITEM Child(HTREEITEM parent, const std::string& text)
    {
        for (HTREEITEM child = dialog.m_tree.GetChildItem(parent); child != nullptr;
             child = dialog.m_tree.GetNextSiblingItem(child)) {
            if (dialog.m_tree.GetItemText(child) == text) return child;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the dialog
    // declared last. GoogleTest builds a new fixture for each test, which gives each its own
    // Desktop and its own window.
    testsupport::TempFolder folder;
    std::string desktop;
    std::string sets;
    std::optional<std::string> previousDesktop;
    CMainDlg dialog;
};

TEST_F(MainDlgTest, StartsWithTheTreeAtTheDesktopAndThePolyToMonoPageListingIt)
{
    RunWindow([&] {
        EXPECT_EQ(dialog.GetWindowText(), "Trackmason");
        HTREEITEM computer = dialog.m_tree.GetRootItem();
        EXPECT_EQ(dialog.m_tree.GetItemText(computer), "Computer");
        EXPECT_EQ(dialog.m_tree.GetItemText(dialog.m_tree.GetChildItem(computer)), "/");

        EXPECT_EQ(SelectedPath(), desktop);
        EXPECT_EQ(dialog.m_tree.GetFirstVisibleItem(), dialog.m_tree.GetSelectedItem());

        auto* tabs = dynamic_cast<ui::TabWidget*>(dialog.m_tab.GetWidget());
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(dialog.m_tab.GetItemCount(), 2);
        EXPECT_EQ(tabs->tabBar()->tabText(0).toStdString(), "Poly to Mono");
        EXPECT_EQ(tabs->tabBar()->tabText(1).toStdString(), "Mono to Poly");
        EXPECT_EQ(dialog.m_tab.GetCurSel(), 0);

        EXPECT_TRUE(dialog.m_polyToMonoPage.IsWindowVisible());
        EXPECT_FALSE(dialog.m_monoToPolyPage.IsWindowVisible());
        // Only files directly in the Desktop are expected; other_1.wav and other_3.wav lie in its
        // subfolder.
        EXPECT_EQ(ColumnTexts(dialog.m_polyToMonoPage.m_listFile),
                  (std::vector<std::string>{"scene.wav", "take_1.wav", "take_2.wav"}));
        // The second page gets no folder before its tab is chosen.
        EXPECT_EQ(TargetList(dialog).GetItemCount(), 0);

        // GetWindowRect answers in screen coordinates. Converted to those of the tab control, the
        // corner is the page's offset inside it and does not depend on where the window opened.
        CRect page;
        dialog.m_polyToMonoPage.GetWindowRect(&page);
        dialog.m_tab.ScreenToClient(&page);
        EXPECT_EQ(page.left, 2);
        EXPECT_EQ(page.top, 25);
    });
}

TEST_F(MainDlgTest, TabsAndTreeHandTheSelectedFolderToTheVisiblePage)
{
    RunWindow([&] {
        ui::test::ClickTab(dialog.m_tab, 1);
        EXPECT_FALSE(dialog.m_polyToMonoPage.IsWindowVisible());
        EXPECT_TRUE(dialog.m_monoToPolyPage.IsWindowVisible());
        // take_1.wav and take_2.wav make one row, named by what comes before the number. The
        // two-channel scene.wav gives no row.
        EXPECT_EQ(ColumnTexts(TargetList(dialog)), (std::vector<std::string>{"take"}));

        // A tree change goes to the visible page only, and shows or hides nothing.
        HTREEITEM desktopItem = dialog.m_tree.GetSelectedItem();
        // Opens the Desktop item, so that "sets" is there as a child to be clicked.
        ui::test::ToggleTreeItem(dialog.m_tree, desktopItem);
        ui::test::ClickTreeItem(dialog.m_tree, Child(desktopItem, "sets"));
        // The gap in the numbers does not part a set: other_1 and other_3 are still one row,
        // although there is no other_2.
        EXPECT_EQ(ColumnTexts(TargetList(dialog)), (std::vector<std::string>{"other"}));
        // The hidden page still holds the Desktop it was given at the start; it gets the new
        // folder when its tab is clicked below.
        EXPECT_STREQ(dialog.m_polyToMonoPage.m_szSrcFolder, desktop.c_str());
        EXPECT_TRUE(dialog.m_monoToPolyPage.IsWindowVisible());

        // Choosing the first tab again lists the tree's folder as it is now.
        WriteWave(sets + "/new.wav", 2);
        ui::test::ClickTab(dialog.m_tab, 0);
        EXPECT_TRUE(dialog.m_polyToMonoPage.IsWindowVisible());
        EXPECT_FALSE(dialog.m_monoToPolyPage.IsWindowVisible());
        EXPECT_EQ(ColumnTexts(dialog.m_polyToMonoPage.m_listFile),
                  (std::vector<std::string>{"new.wav", "other_1.wav", "other_3.wav"}));

        // "Computer" stands above the file system and has no path, so the page gets an empty
        // folder and its old rows must go.
        ui::test::ClickTreeItem(dialog.m_tree, dialog.m_tree.GetRootItem());
        EXPECT_STREQ(dialog.m_polyToMonoPage.m_szSrcFolder, "");
        EXPECT_EQ(dialog.m_polyToMonoPage.m_listFile.GetItemCount(), 0);

        ui::test::ClickTreeItem(dialog.m_tree, dialog.m_tree.GetChildItem(dialog.m_tree.GetRootItem()));
        EXPECT_STREQ(dialog.m_polyToMonoPage.m_szSrcFolder, "/");
    });
}

TEST_F(MainDlgTest, AMissingDesktopFallsBackToTheHomeFolder)
{
    // Both variables are replaced before the window runs, since the start folder is chosen when it
    // opens. TearDown puts back XDG_DESKTOP_DIR, while HOME is put back at the end of this test.
    const std::string home = folder.MakeFolder("home");
    WriteWave(home + "/at_home.wav", 2);
    const char* previousHome = std::getenv("HOME");
    const std::string savedHome = previousHome != nullptr ? previousHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DESKTOP_DIR", (folder.Path() + "/no-such-desktop").c_str(), 1);

    RunWindow([&] {
        EXPECT_EQ(SelectedPath(), home);
        EXPECT_EQ(ColumnTexts(dialog.m_polyToMonoPage.m_listFile), (std::vector<std::string>{"at_home.wav"}));
    });

    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(MainDlgTest, EnterAndEscapeInsideAPageLeaveTheWindowOpen)
{
    // Starts as false, so the test also fails if the steps end before the check is reached.
    bool openAfterKeys = false;
    RunWindow([&] {
        ui::test::PressKey(dialog.m_polyToMonoPage.m_listFile, VK_RETURN);
        ui::test::PressKey(dialog.m_polyToMonoPage.m_listFile, VK_ESCAPE);
        ui::test::ClickTab(dialog.m_tab, 1);
        ui::test::PressKey(TargetList(dialog), VK_ESCAPE);
        ui::test::PressKey(TargetList(dialog), VK_RETURN);
        // The condition never holds, so the wait runs to its limit. A close that a key had merely
        // queued gets time to take effect before the window is looked at.
        ui::test::WaitFor([] { return false; }, 50);
        // Read inside the loop, because RunWindow itself closes the window as soon as the steps
        // are done.
        openAfterKeys = dialog.GetWidget() != nullptr && dialog.IsWindowVisible();
    });
    EXPECT_TRUE(openAfterKeys);
}

TEST_F(MainDlgTest, ASplitIntoAnOpenFolderOfTheTreeShowsTheFolderItMadeThere)
{
    std::vector<std::string> before, after;
    std::string selectedAfter;
    RunWindow([&] {
        HTREEITEM desktopItem = dialog.m_tree.GetSelectedItem();
        ui::test::ToggleTreeItem(dialog.m_tree, desktopItem);
        for (HTREEITEM child = dialog.m_tree.GetChildItem(desktopItem); child != nullptr;
             child = dialog.m_tree.GetNextSiblingItem(child)) {
            before.push_back(dialog.m_tree.GetItemText(child));
        }
        CPolyToMonoDlg& page = dialog.m_polyToMonoPage;
        for (int row = 0; row < page.m_listFile.GetItemCount(); ++row) {
            // The row is found by its name, so the test does not rest on the order of the list.
            if (page.m_listFile.GetItemText(row, 0) == "scene.wav") ui::test::ClickListRow(page.m_listFile, row);
        }
        ui::test::Click(*page.GetDlgItem(IDC_BUTTON_ADD));
        ui::test::TypeText(page.m_editOutFolder, desktop.c_str());
        ui::test::Click(*page.GetDlgItem(IDC_BUTTON_CONVERT));
        // Read straight after the click, with no wait and no new selection: the split and the
        // tree's update must both be done when Click returns. The item handle from before the
        // split is used again, so the Desktop's own item has to survive that update.
        for (HTREEITEM child = dialog.m_tree.GetChildItem(desktopItem); child != nullptr;
             child = dialog.m_tree.GetNextSiblingItem(child)) {
            after.push_back(dialog.m_tree.GetItemText(child));
        }
        selectedAfter = SelectedPath();
    });

    EXPECT_EQ(before, (std::vector<std::string>{"sets"}));
    // The split of scene.wav makes a folder "scene" in the Desktop. It comes before "sets" because
    // 'c' sorts before 'e', and this comparison does check the order.
    EXPECT_EQ(after, (std::vector<std::string>{"scene", "sets"}));
    EXPECT_EQ(selectedAfter, desktop);
}

// One way to end the window: act is run inside the modal loop, and expectedResult is what DoModal
// must then return. The name serves as the test's name.
struct EndingAction {
    const char* name;
    std::function<void(CMainDlg&)> act;
    INT_PTR expectedResult;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingAction. A failure then shows the name and not the bytes of the struct.
void PrintTo(const EndingAction& action, std::ostream* out)
{
    *out << action.name;
}

// MainDlgTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MainDlgEndingTest : public MainDlgTest, public testing::WithParamInterface<EndingAction> {};

TEST_P(MainDlgEndingTest, EndsTheWindow)
{
    // RunWindow is not used here, since its closing Escape would end a window that the action left
    // open, and the cases expecting IDCANCEL would pass all the same. An action that does not end
    // the window therefore leaves DoModal waiting.
    ui::test::Post([&] { GetParam().act(dialog); });
    EXPECT_EQ(dialog.DoModal(), GetParam().expectedResult);
    EXPECT_EQ(dialog.GetWidget(), nullptr);
}

// Enter in the tree is the one action expected to give IDOK. The last argument makes the test
// names, so a case's name must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, MainDlgEndingTest,
    testing::Values(
        EndingAction{"FileExit", [](CMainDlg& d) { EXPECT_TRUE(ui::test::ChooseMenuCommand(d, ID_FILE_EXIT)); },
                     IDCANCEL},
        EndingAction{"CtrlQInTheTree", [](CMainDlg& d) { ui::test::PressCtrlKey(d.m_tree, 'Q'); }, IDCANCEL},
        EndingAction{"CtrlQInThePage", [](CMainDlg& d) { ui::test::PressCtrlKey(d.m_polyToMonoPage, 'Q'); }, IDCANCEL},
        EndingAction{"EscapeInTheTree", [](CMainDlg& d) { ui::test::PressKey(d.m_tree, VK_ESCAPE); }, IDCANCEL},
        EndingAction{"EnterInTheTree", [](CMainDlg& d) { ui::test::PressKey(d.m_tree, VK_RETURN); }, IDOK},
        EndingAction{"CloseBox", [](CMainDlg& d) { ui::test::CloseByWindowSystem(d); }, IDCANCEL}),
    [](const testing::TestParamInfo<EndingAction>& param) { return std::string(param.param.name); });

TEST_F(MainDlgTest, HelpMenuAndSystemMenuOpenTheAboutBox)
{
    std::vector<std::string> aboutCaptions;
    // Has to be called before the About box is opened: the call that opens it returns only when
    // the box is closed, so the click on OK must already be queued.
    auto closeAboutWhenItRuns = [&] {
        ui::test::Post([&] {
            CDialog* about = ui::test::ActiveModalDialog();
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->GetTemplateId(), static_cast<UINT>(IDD_ABOUTBOX));
            aboutCaptions.push_back(about->GetWindowText());
            ui::test::Click(*about->GetDlgItem(IDOK));
        });
    };
    RunWindow([&] {
        CMenu* systemMenu = dialog.GetSystemMenu(false);
        ASSERT_NE(systemMenu, nullptr);
        const int last = systemMenu->GetMenuItemCount() - 1;
        // Two entries are the least that make last - 1 a valid position for the separator check.
        ASSERT_GE(last, 1);
        EXPECT_TRUE(systemMenu->IsSeparator(last - 1));
        EXPECT_EQ(systemMenu->GetMenuString(last), "&About Trackmason...");
        EXPECT_EQ(systemMenu->GetMenuItemID(last), static_cast<UINT>(IDM_ABOUTBOX));

        closeAboutWhenItRuns();
        dialog.OnSysCommand(systemMenu->GetMenuItemID(last), 0);
        closeAboutWhenItRuns();
        EXPECT_TRUE(ui::test::ChooseMenuCommand(dialog, ID_HELP_ABOUT));
        EXPECT_NE(dialog.GetWidget(), nullptr);
    });
    // One caption from each route, the system menu and then the Help menu. Two entries also prove
    // that each posted closer ran.
    EXPECT_EQ(aboutCaptions, (std::vector<std::string>{"About Trackmason", "About Trackmason"}));
}

// Selecting a folder reads it afresh: one listed without subfolders gets its button once a
// subfolder was made in it outside the application.
TEST_F(MainDlgTest, SelectingAFolderShowsTheSubfoldersMadeSinceItWasListed)
{
    RunWindow([&] {
        HTREEITEM desktopItem = dialog.m_tree.GetSelectedItem();
        ui::test::ToggleTreeItem(dialog.m_tree, desktopItem);
        HTREEITEM setsItem = Child(desktopItem, "sets");
        ASSERT_NE(setsItem, nullptr);
        // "sets" holds only files so far, so the tree gives it no button.
        EXPECT_FALSE(dialog.m_tree.ItemHasChildren(setsItem));
        folder.MakeFolder("Desktop/sets/day 2");
        // The click selects the folder and so makes the tree read it again; the folder was made
        // directly on the disk.
        ui::test::ClickTreeItem(dialog.m_tree, setsItem);
        EXPECT_TRUE(dialog.m_tree.ItemHasChildren(setsItem));
        ui::test::ToggleTreeItem(dialog.m_tree, setsItem);
        EXPECT_NE(Child(setsItem, "day 2"), nullptr);
    });
}

// A Desktop named on another system: the tree opens down to it under its bytes and the page lists it.
TEST_F(MainDlgTest, ADesktopWhoseNameIsNotUtf8IsSelectedAndListed)
{
    // The byte E9 is an accented e in Latin-1. In UTF-8 it opens a sequence of three bytes, so by
    // itself at the end of a name it is not valid.
    const std::string latin = folder.MakeFolder("Bureau\xE9");
    WriteWave(latin + "/prise\xE9.wav", 2);
    ::setenv("XDG_DESKTOP_DIR", latin.c_str(), 1);
    RunWindow([&] {
        EXPECT_EQ(SelectedPath(), latin);
        EXPECT_EQ(dialog.m_tree.GetFirstVisibleItem(), dialog.m_tree.GetSelectedItem());
        EXPECT_EQ(dialog.m_polyToMonoPage.m_listFile.GetItemCount(), 1);
        // The name is compared as bytes, because a text made from it for display need not hold the
        // lone E9 any more.
        EXPECT_EQ(dialog.m_polyToMonoPage.m_listFile.GetItemBytes(0), "prise\xE9.wav");
    });
}

// trackmason FOLDER opens the tree there; trackmason FILE... shows the first file's folder and
// puts the files in the Source File list.
TEST_F(MainDlgTest, FileAndFolderArgumentsChooseTheStartFolderAndTheSources)
{
    // The paths are given before DoModal, as the start folder is chosen while the window opens.
    dialog.SetStartPaths({sets});
    RunWindow([&] {
        EXPECT_EQ(SelectedPath(), sets);
        EXPECT_STREQ(dialog.m_polyToMonoPage.m_szSrcFolder, sets.c_str());
        // A folder argument only moves the tree and is not added as a source.
        EXPECT_EQ(dialog.m_polyToMonoPage.m_listSource.GetItemCount(), 0);
    });
}

TEST_F(MainDlgTest, FileArgumentsAreAddedToTheSourcesWithTheirFolderShown)
{
    CMainDlg withFiles;
    // The files lie in different folders to show that the first one decides: the tree goes to
    // "sets", although scene.wav lies in the Desktop.
    withFiles.SetStartPaths({sets + "/other_3.wav", desktop + "/scene.wav"});
    // RunWindow drives the fixture's own dialog, so this second one gets its steps and its closing
    // Escape here.
    ui::test::Post([&] {
        char path[platform::kMaxPath + 1];
        withFiles.m_tree.GetItemPath(withFiles.m_tree.GetSelectedItem(), path);
        EXPECT_EQ(std::string(path), sets);
        CPolyToMonoDlg& page = withFiles.m_polyToMonoPage;
        ASSERT_EQ(page.m_listSource.GetItemCount(), 2);
        EXPECT_EQ(page.m_listSource.GetItemText(0, 2), sets + "/other_3.wav");
        EXPECT_EQ(page.m_listSource.GetItemText(1, 2), desktop + "/scene.wav");
        // The tail of the list is scene.wav, the last file given. It has two channels, and 3 is
        // binary 11, two bits set.
        EXPECT_EQ(page.m_pTail->availableMask, 3u);
        EXPECT_TRUE(page.GetDlgItem(IDC_BUTTON_CONVERT)->IsWindowEnabled());
        ui::test::PressKey(withFiles.m_tree, VK_ESCAPE);
    });
    withFiles.DoModal();
}

// A drop of files from a file manager on the Source File list adds them as "Add" does; a folder
// dropped on the tree is shown.
TEST_F(MainDlgTest, DroppedFilesAreAddedAndADroppedFolderIsShown)
{
    RunWindow([&] {
        // Plays the drag by hand: an enter event that must be accepted, then the drop at the same
        // point. Both go to the viewport, which is where a scroll area gets its mouse and drag
        // events. sendEvent returns after the event is handled, so the mime data may live on the
        // stack.
        auto drop = [](CWnd& control, const std::vector<std::string>& paths) {
            auto* view = dynamic_cast<QAbstractScrollArea*>(control.GetWidget());
            ASSERT_NE(view, nullptr);
            QMimeData data;
            QList<QUrl> urls;
            for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
            data.setUrls(urls);
            const QPoint at(view->viewport()->width() / 2, view->viewport()->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &enter);
            EXPECT_TRUE(enter.isAccepted());
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &dropped);
        };
        CPolyToMonoDlg& page = dialog.m_polyToMonoPage;
        drop(page.m_listSource, {desktop + "/scene.wav", sets + "/other_1.wav"});
        ASSERT_EQ(page.m_listSource.GetItemCount(), 2);
        EXPECT_EQ(page.m_listSource.GetItemText(1, 1), "other_1.wav");
        // The head of the list is scene.wav, the first path dropped, with two bits for its two
        // channels.
        EXPECT_EQ(page.m_pHead->availableMask, 3u);

        // The drop lands in the middle of the tree, on whatever row is there; the folder shown
        // must be the dropped one.
        drop(dialog.m_tree, {sets});
        EXPECT_EQ(SelectedPath(), sets);
        EXPECT_STREQ(page.m_szSrcFolder, sets.c_str());
    });
}

// The page keys switch pages from the tree, the pages and the tab bar alike, round the end; the
// tab bar itself is a tab stop.
TEST_F(MainDlgTest, CtrlTabAndCtrlPageKeysSwitchPagesFromAnywhere)
{
    RunWindow([&] {
        auto* tabs = dynamic_cast<ui::TabWidget*>(dialog.m_tab.GetWidget());
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabBar()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // A key pressed with Ctrl in one control, and the tab that must be current afterwards.
        struct Step {
            CWnd* from;
            WORD key;
            bool shift;
            int tab;
        };
        // The steps build on each other, each starting from the tab the one before left: 0, 1, 0,
        // 1, 0, 1, 0. The second goes forward from the last page round to the first, and the fifth
        // goes back from the first round to the last.
        const Step steps[] = {
            {&dialog.m_tree, VK_TAB, false, 1},
            {&dialog.m_tree, VK_TAB, false, 0},
            {&dialog.m_polyToMonoPage.m_listFile, VK_NEXT, false, 1},
            {&dialog.m_tree, VK_PRIOR, false, 0},
            {&dialog.m_tree, VK_TAB, true, 1},
            {&dialog.m_monoToPolyPage, VK_TAB, true, 0},
        };
        for (const Step& step : steps) {
            ui::test::PressCtrlVirtualKey(*step.from, step.key, step.shift);
            EXPECT_EQ(dialog.m_tab.GetCurSel(), step.tab)
                << "after key " << step.key << (step.shift ? " with Shift" : "");
            // The comparison with 0 turns the window call's answer into a bool, so that it can be
            // compared with the condition on the right.
            EXPECT_EQ(dialog.m_monoToPolyPage.IsWindowVisible() != 0, step.tab == 1);
        }
        // The Mono to Poly page was listed from the tree's folder when its tab came up.
        EXPECT_EQ(TargetList(dialog).GetItemCount(), 1);
    });
}

// The File menu opens on its separator line, then "Exit": the line takes room and is drawn.
TEST_F(MainDlgTest, TheFileMenuDrawsItsSeparatorAboveExit)
{
    RunWindow([&] {
        auto* bar = dialog.GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QMenu* file = bar->actions().value(0)->menu();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->actions().size(), 2);
        ASSERT_TRUE(file->actions()[0]->isSeparator());
        // popup returns at once, where exec would wait for a choice. The events are then processed
        // so that the menu is shown and laid out before its geometry is read.
        file->popup(dialog.GetWidget()->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        const QRect line = file->actionGeometry(file->actions()[0]);
        EXPECT_GT(line.height(), 0);
        const QImage image = file->grab().toImage();
        // Collects the colours down the middle of the separator's rectangle. An empty strip of
        // plain background gives one colour, and a line drawn across it adds at least a second.
        std::set<QRgb> colours;
        for (int y = line.top(); y <= line.bottom(); ++y) colours.insert(image.pixel(line.center().x(), y));
        EXPECT_GE(colours.size(), 2u) << "nothing drawn where the separator stands";
        // popup left the menu open, so it is closed before RunWindow sends its Escape.
        file->hide();
    });
}

TEST_F(MainDlgTest, TheApplicationRunsTheMainWindowAndEndsWithIt)
{
    CConvertApp app;
    EXPECT_STREQ(AfxGetAppName(), "Trackmason");
    bool mainWindowWasTheDialog = false;
    // Posted first, because InitInstance runs the main window and comes back only after it has
    // ended. The window is the one the application makes; the fixture's dialog is not run here.
    ui::test::Post([&] {
        auto* mainWindow = dynamic_cast<CMainDlg*>(AfxGetMainWnd());
        mainWindowWasTheDialog = mainWindow != nullptr && mainWindow->GetWidget() != nullptr;
        if (mainWindow != nullptr) ui::test::ChooseMenuCommand(*mainWindow, ID_FILE_EXIT);
    });

    // By the MFC convention a result of 0 means that no message loop is to follow: the dialog has
    // already done its work.
    EXPECT_EQ(app.InitInstance(), 0);

    EXPECT_TRUE(mainWindowWasTheDialog);
    // The application must not keep pointing at a main window that is gone.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
