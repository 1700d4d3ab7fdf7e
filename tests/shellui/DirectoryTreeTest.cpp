// The folder tree on a temporary folder tree: what shows an expand button, fresh listings on
// every expansion, item paths, and which paths SelectPath finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TestDriver.h"
#include "res/Resource.h"
#include "shell/DirectoryTree.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The main window's template with only the tree bound.
class TreeHost : public CDialog {
public:
    TreeHost() : CDialog(IDD_TRACKMASON_DIALOG) {}
    CDirectoryTree m_tree;
    // Called with the newly selected item on each selection change. It is empty by default, so the
    // changes made during SetUp go unnoticed.
    std::function<void(HTREEITEM)> onSelChanged;

protected:
    // Ties the template's tree control to m_tree, which is why SetUp creates the dialog before it
    // touches the tree.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TREE_DIRECTORY, m_tree); }
    const MessageMap* GetMessageMap() const override
    {
        // Static, so the map is built once and the returned pointer stays valid. It is chained to
        // CDialog's map, which keeps the dialog's own message handling.
        static const MessageMap map(CDialog::GetMessageMap(),
                                    {MapNotify(TVN_SELCHANGED, IDC_TREE_DIRECTORY, &TreeHost::OnSelChanged)});
        return &map;
    }

private:
    void OnSelChanged(NMHDR* header, LRESULT*)
    {
        // For this notification the NMHDR is the first member of an NMTREEVIEW, so the cast
        // reaches itemNew, the item the selection has moved to.
        if (onSelChanged) onSelChanged(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
    }
};

// The parent folder must exist already: ofstream does not create folders, and a failed open would
// go unreported here.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

// Each test starts with a shown dialog whose tree has the temporary root folder selected and
// opened. A fatal failure in SetUp keeps the test body from running, so the tests need not check
// this state again.
class DirectoryTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // root/
        //   Music/Live/take.wav, Music/Studio/
        //   onlyfiles/a.wav        no subfolder: no expand button
        //   onlyhidden/.git/       only a hidden subfolder: a button, and empty when opened
        //   .secret/inner/         never listed
        //   file.txt
        //   zz00 ... zz39          rows below, so any listed folder can be scrolled to the top
        root = folder.Path();
        folder.MakeFolder("Music/Live");
        folder.MakeFolder("Music/Studio");
        Touch(folder.File("Music/Live/take.wav"));
        folder.MakeFolder("onlyfiles");
        Touch(folder.File("onlyfiles/a.wav"));
        folder.MakeFolder("onlyhidden/.git");
        folder.MakeFolder(".secret/inner");
        Touch(folder.File("file.txt"));
        // The leading zero keeps the order by name equal to the order by number: zz09 comes before
        // zz10.
        for (int i = 0; i < 40; ++i) folder.MakeFolder("zz" + std::string(i < 10 ? "0" : "") + std::to_string(i));

        ASSERT_TRUE(host.Create(IDD_TRACKMASON_DIALOG));
        host.ShowWindow(SW_SHOW);
        // The order matters: Initialize puts in the computer and drive items, SelectPath opens the
        // levels from there down to the root folder, and only then is there an item to toggle.
        ASSERT_EQ(tree().Initialize(), 1);
        ASSERT_EQ(tree().SelectPath(root.c_str(), 0), 1);
        rootItem = tree().GetSelectedItem();
        // Selecting the folder does not open it. The toggle does, and that lists the children the
        // tests look up.
        ui::test::ToggleTreeItem(tree(), rootItem);
    }

    CDirectoryTree& tree() { return host.m_tree; }

    // Follows the sibling chain, so the texts come in display order. The placeholder under an
    // unopened folder is included and shows up as an empty string.
    std::vector<std::string> ChildTexts(HTREEITEM parent)
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = tree().GetChildItem(parent); child != nullptr;
             child = tree().GetNextSiblingItem(child)) {
            texts.push_back(tree().GetItemText(child));
        }
        return texts;
    }

    std::vector<std::string> FirstChildTexts(HTREEITEM parent, std::size_t count)
    {
        std::vector<std::string> texts = ChildTexts(parent);
        // The minimum keeps resize from growing a short list with empty strings, which would look
        // like placeholders.
        texts.resize(std::min(count, texts.size()));
        return texts;
    }

    // Compares the displayed text exactly and looks one level down only. Returns null when no
    // child matches, so callers that go on to use the item should know it is there. The item is
    // good only until its parent is listed again.
    HTREEITEM Child(HTREEITEM parent, const std::string& text)
    {
        for (HTREEITEM child = tree().GetChildItem(parent); child != nullptr;
             child = tree().GetNextSiblingItem(child)) {
            if (tree().GetItemText(child) == text) return child;
        }
        return nullptr;
    }

    std::string PathOf(HTREEITEM item)
    {
        // One more than the limit, for the terminating zero of a path of full length.
        char path[platform::kMaxPath + 1];
        tree().GetItemPath(item, path);
        return path;
    }

    bool IsExpanded(HTREEITEM item) { return tree().GetItemState(item, TVIS_EXPANDED) != 0; }

    // Declared ahead of host so that it is destroyed after it: the folders on disk outlive the
    // window that shows them.
    testsupport::TempFolder folder;
    std::string root;
    TreeHost host;
    // SelectPath lists every level afresh, this folder's too, so a test that calls it should take
    // its items from the tree again and not from here.
    HTREEITEM rootItem = nullptr;
};

TEST_F(DirectoryTreeTest, InitializeShowsTheOpenComputerWithTheDriveAndItsPlaceholder)
{
    // The second call on a tree that SetUp has already filled: it must start over, not add a
    // second computer.
    ASSERT_EQ(tree().Initialize(), 1);

    HTREEITEM computer = tree().GetRootItem();
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(tree().GetItemText(computer), GetComputerDisplayName());
    EXPECT_EQ(tree().GetNextSiblingItem(computer), nullptr);
    EXPECT_TRUE(IsExpanded(computer));
    int image = -1, selectedImage = -1;
    tree().GetItemImage(computer, image, selectedImage);
    EXPECT_EQ(image, GetComputerIconIndex());
    EXPECT_EQ(selectedImage, GetComputerIconIndex());

    EXPECT_EQ(ChildTexts(computer), (std::vector<std::string>{"/"}));
    HTREEITEM drive = tree().GetChildItem(computer);
    tree().GetItemImage(drive, image, selectedImage);
    EXPECT_EQ(image, kIconDrive);
    EXPECT_FALSE(IsExpanded(drive));
    // The single child without text is the placeholder that gives the closed drive its expand
    // button before its folders have been listed.
    EXPECT_EQ(ChildTexts(drive), (std::vector<std::string>{""}));
    // The computer, the drive and the placeholder. Anything more would be left over from the tree
    // that SetUp built.
    EXPECT_EQ(tree().GetCount(), 3u);
    EXPECT_NE(tree().GetImageList(TVSIL_NORMAL), nullptr);
}

TEST_F(DirectoryTreeTest, OpeningAFolderListsItsVisibleSubfoldersSortedEachWithAButtonWhereItHasSubfolders)
{
    EXPECT_EQ(FirstChildTexts(rootItem, 4), (std::vector<std::string>{"Music", "onlyfiles", "onlyhidden", "zz00"}));
    // Three named folders and the 40 zz rows. The hidden .secret and file.txt are not among them.
    EXPECT_EQ(ChildTexts(rootItem).size(), 43u);

    EXPECT_TRUE(tree().ItemHasChildren(Child(rootItem, "Music")));
    EXPECT_FALSE(tree().ItemHasChildren(Child(rootItem, "onlyfiles")));
    EXPECT_FALSE(tree().ItemHasChildren(Child(rootItem, "zz00")));

    HTREEITEM onlyHidden = Child(rootItem, "onlyhidden");
    // The button and the listing follow different rules: a hidden subfolder is enough for a
    // button, but it is not listed, so the folder opens empty.
    ASSERT_TRUE(tree().ItemHasChildren(onlyHidden));
    ui::test::ToggleTreeItem(tree(), onlyHidden);
    EXPECT_TRUE(ChildTexts(onlyHidden).empty());

    int image = -1, selectedImage = -1;
    // An item has two images, and the tree shows the second while the item is selected, which is
    // how the folder appears open.
    tree().GetItemImage(Child(rootItem, "Music"), image, selectedImage);
    EXPECT_EQ(image, kIconFolder);
    EXPECT_EQ(selectedImage, kIconFolderOpen);
}

TEST_F(DirectoryTreeTest, EveryExpansionListsTheFolderAfresh)
{
    HTREEITEM music = Child(rootItem, "Music");
    ui::test::ToggleTreeItem(tree(), music);
    ASSERT_EQ(ChildTexts(music), (std::vector<std::string>{"Live", "Studio"}));

    // Closes the folder, so that the changes on disk happen while it is shut and the next toggle
    // opens it again.
    ui::test::ToggleTreeItem(tree(), music);
    ASSERT_FALSE(IsExpanded(music));
    folder.MakeFolder("Music/Archive/2023");
    fs::remove_all(folder.File("Music/Studio"));
    ui::test::ToggleTreeItem(tree(), music);

    // Had the items of the first opening been reused, Studio would still be here and Archive would
    // be missing.
    EXPECT_EQ(ChildTexts(music), (std::vector<std::string>{"Archive", "Live"}));
    EXPECT_TRUE(tree().ItemHasChildren(Child(music, "Archive")));
}

TEST_F(DirectoryTreeTest, RefreshingAnOpenFolderAddsItsNewSubfoldersAndKeepsTheOpenLevelsAndTheSelection)
{
    HTREEITEM music = Child(rootItem, "Music");
    ui::test::ToggleTreeItem(tree(), music);
    HTREEITEM live = Child(music, "Live");
    ASSERT_TRUE(tree().SelectItem(live));
    folder.MakeFolder("Music/Archive/2023");
    // A hidden folder made since must be left out by a refresh just as it is by a first listing.
    folder.MakeFolder("Music/.cache");

    EXPECT_EQ(tree().RefreshFolder(folder.File("Music").c_str()), 1);

    EXPECT_EQ(ChildTexts(music), (std::vector<std::string>{"Archive", "Live", "Studio"}));
    EXPECT_TRUE(tree().ItemHasChildren(Child(music, "Archive")));
    EXPECT_TRUE(IsExpanded(music));
    // The same handle, not merely the same text: a refresh adds items around the existing ones,
    // where an expansion replaces them. That is what lets the selection and the opened levels
    // survive.
    EXPECT_EQ(Child(music, "Live"), live);
    EXPECT_EQ(tree().GetSelectedItem(), live);
}

TEST_F(DirectoryTreeTest, RefreshingAClosedFolderGivesItAButtonOnceItHasASubfolder)
{
    HTREEITEM onlyFiles = Child(rootItem, "onlyfiles");
    ASSERT_FALSE(tree().ItemHasChildren(onlyFiles));
    // The result says that the tree holds the folder, not that something changed: it is 1 here
    // although there is nothing new to show.
    EXPECT_EQ(tree().RefreshFolder(folder.File("onlyfiles").c_str()), 1);
    EXPECT_FALSE(tree().ItemHasChildren(onlyFiles));

    folder.MakeFolder("onlyfiles/a");
    EXPECT_EQ(tree().RefreshFolder(folder.File("onlyfiles").c_str()), 1);
    ASSERT_TRUE(tree().ItemHasChildren(onlyFiles));
    // The refresh only adds the button. Listing the new subfolder waits until the folder is
    // opened.
    EXPECT_FALSE(IsExpanded(onlyFiles));
    ui::test::ToggleTreeItem(tree(), onlyFiles);
    EXPECT_EQ(ChildTexts(onlyFiles), (std::vector<std::string>{"a"}));
}

TEST_F(DirectoryTreeTest, RefreshingAFolderThatTheTreeDoesNotHoldChangesNothing)
{
    folder.MakeFolder("Music/Live/new");
    const UINT items = tree().GetCount();
    EXPECT_EQ(tree().RefreshFolder(folder.File("Music/Live").c_str()), 0);  // Music was never opened
    EXPECT_EQ(tree().RefreshFolder(folder.File("missing").c_str()), 0);
    // The refresh must not open or list the levels on the way to a folder it cannot find, so the
    // count stays the same.
    EXPECT_EQ(tree().GetCount(), items);
}

TEST_F(DirectoryTreeTest, ListingAFolderAgainMovesTheSelectionFromAChildUpToTheFolder)
{
    const std::string live = root + "/Music/Live";
    ASSERT_EQ(tree().SelectPath(live.c_str(), 0), 1);
    // Taken from the selection because SelectPath has just replaced the items that SetUp saw.
    HTREEITEM music = tree().GetParentItem(tree().GetSelectedItem());

    std::vector<std::string> announced;
    // The path is read while the notification is being handled, so the announced item must already
    // be in place with its parents.
    host.onSelChanged = [&](HTREEITEM item) { announced.push_back(PathOf(item)); };

    // Listing again removes the selected child, so the selection has to go somewhere: up to the
    // folder itself, with one announcement.
    ASSERT_EQ(tree().FillChildren(music, nullptr), 1);
    EXPECT_EQ(tree().GetSelectedItem(), music);

    // The child is looked up anew, since the earlier Live item went with the old listing. Closing
    // and opening the folder must then move the selection up just as the direct call did.
    tree().SelectItem(Child(music, "Live"));
    ui::test::ToggleTreeItem(tree(), music);
    ui::test::ToggleTreeItem(tree(), music);
    EXPECT_EQ(tree().GetSelectedItem(), music);

    EXPECT_EQ(ChildTexts(music), (std::vector<std::string>{"Live", "Studio"}));
    // Three moves, three announcements: up to Music, down to Live, and up again. An extra entry
    // would mean that a listener is told about a passing selection.
    EXPECT_EQ(announced, (std::vector<std::string>{root + "/Music", live, root + "/Music"}));
    // The callback refers to the local vector, which is gone before the dialog is taken down in
    // the fixture's destructor.
    host.onSelChanged = nullptr;
}

TEST_F(DirectoryTreeTest, AFolderThatCannotBeSearchedAnyMoreOpensWithoutChildrenAndWithoutAButton)
{
    HTREEITEM music = Child(rootItem, "Music");
    ASSERT_TRUE(tree().ItemHasChildren(music));
    // The item still has its button from the earlier listing, so the tree learns of the loss only
    // when the folder is opened.
    fs::remove_all(folder.File("Music"));

    ui::test::ToggleTreeItem(tree(), music);

    EXPECT_FALSE(tree().ItemHasChildren(music));
    // 0 reports that the folder could not be read, unlike a listing that succeeds, which gives 1.
    EXPECT_EQ(tree().FillChildren(music, nullptr), 0);
}

TEST_F(DirectoryTreeTest, ASubfolderWhosePathWouldPassTheLimitIsLeftOutAndTheRestListed)
{
    // A parent whose path leaves room for "short" but not for a 100-byte name.
    const std::size_t parentLength = platform::kMaxPath - 60;
    // Keeps the unsigned subtraction below from wrapping and leaves at least two characters for
    // the name.
    ASSERT_LT(root.size() + 2, parentLength);
    const std::string parentName(parentLength - root.size() - 1, 'p');
    folder.MakeFolder(parentName + "/short");
    // With a separator and 100 letters the path would be kMaxPath - 60 + 101, which is 41 over the
    // limit. "short" ends at kMaxPath - 54 and fits.
    folder.MakeFolder(parentName + "/" + std::string(100, 'l'));
    folder.MakeFolder(parentName + "/" + std::string(100, 'm') + "/inner");
    // SetUp listed the root folder before these folders were made, so it is listed again to get an
    // item for the parent.
    ASSERT_EQ(tree().FillChildren(rootItem, nullptr), 1);
    HTREEITEM parent = Child(rootItem, parentName);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(PathOf(parent).size(), parentLength);

    ui::test::ToggleTreeItem(tree(), parent);

    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"short"}));
}

TEST_F(DirectoryTreeTest, FillChildrenLeavesTheComputerItemAndNoItemAlone)
{
    HTREEITEM computer = tree().GetRootItem();
    const UINT count = tree().GetCount();

    // The computer item stands for no folder, so even with a path given its one child, the drive,
    // must not be replaced by a listing.
    EXPECT_EQ(tree().FillChildren(computer, "/"), 0);
    EXPECT_EQ(tree().FillChildren(nullptr, "/"), 0);

    EXPECT_EQ(ChildTexts(computer), (std::vector<std::string>{"/"}));
    EXPECT_EQ(tree().GetCount(), count);
}

TEST_F(DirectoryTreeTest, ItemPathsRunFromTheDriveWithOneSeparatorBetweenNames)
{
    HTREEITEM computer = tree().GetRootItem();
    HTREEITEM music = Child(rootItem, "Music");
    ui::test::ToggleTreeItem(tree(), music);

    // An empty string is the answer both for the computer, which is above all paths, and for no
    // item at all.
    EXPECT_EQ(PathOf(computer), "");
    EXPECT_EQ(PathOf(nullptr), "");
    EXPECT_EQ(PathOf(tree().GetChildItem(computer)), "/");
    // The drive's name is itself the separator, so joining must not add another after it: the path
    // starts with one slash, not two.
    EXPECT_EQ(PathOf(rootItem), root);
    EXPECT_EQ(PathOf(Child(music, "Live")), root + "/Music/Live");
}

// A folder that had no subfolder when it was listed has no button; one made in it since shows
// when Right is pressed on it, as it would on a folder that had one.
TEST_F(DirectoryTreeTest, RightOnAFolderListedWithoutSubfoldersOpensTheOnesMadeSince)
{
    HTREEITEM onlyFiles = Child(rootItem, "onlyfiles");
    ASSERT_FALSE(tree().ItemHasChildren(onlyFiles));
    // The click selects the item, so that the key press below acts on it.
    ui::test::ClickTreeItem(tree(), onlyFiles);
    folder.MakeFolder("onlyfiles/made later");

    ui::test::PressKey(tree(), VK_RIGHT);
    EXPECT_TRUE(IsExpanded(onlyFiles));
    EXPECT_EQ(ChildTexts(onlyFiles), std::vector<std::string>{"made later"});
}

// Folders named on another system: shown with their stray bytes as Latin-1, found, selected and
// handed on under their own bytes, and sorted among the others by those bytes.
TEST_F(DirectoryTreeTest, AFolderWhoseNameIsNotUtf8IsSelectedAndHandedOnUnderItsBytes)
{
    // 0xE9 on its own is not valid UTF-8. The byte is in both names, so the path has to keep it at
    // an inner level as well as at the end.
    const std::string path = folder.MakeFolder("Tag\xE9/Take\xE9");
    folder.MakeFolder("Tag");
    folder.MakeFolder("TagZ");

    ASSERT_EQ(tree().SelectPath(path.c_str(), 0), 1);
    HTREEITEM selected = tree().GetSelectedItem();
    EXPECT_EQ(PathOf(selected), path);
    // The display text holds U+00E9 as the UTF-8 bytes C3 A9, while GetItemBytes gives back the
    // single byte E9 that the file system knows.
    EXPECT_EQ(tree().GetItemText(selected), "Take\xC3\xA9");
    EXPECT_EQ(tree().GetItemBytes(selected), "Take\xE9");
    // SelectPath listed every level afresh, the test's root folder too.
    const std::vector<std::string> texts = ChildTexts(tree().GetParentItem(tree().GetParentItem(selected)));
    const auto tag = std::find(texts.begin(), texts.end(), "Tag");
    ASSERT_NE(tag, texts.end());
    // "Tag" comes first as the prefix of the others, then Z (0x5A), then 0xE9. The zz rows sort
    // behind them, so tag + 3 stays inside the list.
    EXPECT_EQ(std::vector<std::string>(tag, tag + 3), (std::vector<std::string>{"Tag", "TagZ", "Tag\xC3\xA9"}));
}

struct SelectCase {
    const char* name;
    std::string relative;  // below the test's root folder, or an absolute path
    // The result SelectPath should give: 1 when the folder was found and selected, 0 when it was
    // not.
    int expected;
};

void PrintTo(const SelectCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter to the fixture, so each path is tried on a newly built folder tree and
// dialog.
class SelectPathTest : public DirectoryTreeTest, public testing::WithParamInterface<SelectCase> {};

TEST_P(SelectPathTest, FindsOnlyVisibleFoldersSpelledAsTheFileSystemHasThem)
{
    const SelectCase& c = GetParam();
    // The empty path and "/" are passed as they stand. Other values are put below the root folder.
    const std::string path = c.relative.empty() || c.relative[0] == '/' ? c.relative : root + "/" + c.relative;
    HTREEITEM before = tree().GetRootItem();
    // Moves the selection away from the root folder that SetUp selected, so that a failed search
    // can be told by the selection still being on the computer.
    tree().SelectItem(before);

    EXPECT_EQ(tree().SelectPath(path.c_str(), 1), c.expected);

    if (c.expected == 1) {
        HTREEITEM selected = tree().GetSelectedItem();
        EXPECT_EQ(PathOf(selected), path);
        // The folder is not only selected but scrolled to the top of the view, which the zz rows
        // below it make possible.
        EXPECT_EQ(tree().GetFirstVisibleItem(), selected);
        for (HTREEITEM level = tree().GetParentItem(selected); level != nullptr; level = tree().GetParentItem(level)) {
            EXPECT_TRUE(IsExpanded(level)) << tree().GetItemText(level);
        }
    } else {
        // Holds also where the first part of the path exists, as in Music/Gone: a search that
        // fails half way must not leave the selection on the level it reached.
        EXPECT_EQ(tree().GetSelectedItem(), before);
    }
}

// The two cases in other spelling fail at different levels, the first name and the last, so the
// exact comparison is checked at both. The hidden folders fail likewise as an inner level and as
// the target.
INSTANTIATE_TEST_SUITE_P(
    Paths, SelectPathTest,
    testing::Values(SelectCase{"NestedFolder", "Music/Live", 1}, SelectCase{"FolderWithOnlyFiles", "onlyfiles", 1},
                    SelectCase{"ThroughAHiddenFolder", ".secret/inner", 0},
                    SelectCase{"HiddenFolderItself", "onlyhidden/.git", 0},
                    SelectCase{"AFile", "Music/Live/take.wav", 0}, SelectCase{"NameInOtherCase", "music/Live", 0},
                    SelectCase{"LastNameInOtherCase", "Music/live", 0}, SelectCase{"Missing", "Music/Gone", 0},
                    SelectCase{"TheDrivesRoot", "/", 0}, SelectCase{"Empty", "", 0}),
    [](const testing::TestParamInfo<SelectCase>& param) { return std::string(param.param.name); });

}  // namespace
