// "Convert" and "Select": the output folder check, the folder browser, Enter and Escape on the page,
// and a merge started without a selected row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/TestDriver.h"
#include "dialogs/ProgressDlg.h"
#include "tests/monopage/PageFixture.h"

namespace monopage {
namespace {

using monopage::PrintTo;

struct OutputCase {
    const char* name;
    std::string (*path)(const MonoPageTest::Folders& folders);
    bool accepted;
};

class OutputFolderTest : public MonoPageTest, public testing::WithParamInterface<OutputCase> {};

// An accepted folder starts the merge in the progress dialog. The set's files are gone by then, so
// the job stops at its own open-failure report and writes nothing, wherever the folder is.
TEST_P(OutputFolderTest, ConvertChecksTheOutputFolderBeforeStartingTheMerge)
{
    const OutputCase& c = GetParam();
    WriteSet(src, "take", {1, 2});
    page.ShowFolder(src.c_str());
    ui::test::ClickListRow(List(), 0);
    std::filesystem::remove_all(src);
    OutputEdit().SetWindowText(c.path(OutputCandidates()).c_str());
    BoxRecorder boxes;

    ui::test::Click(Button(IDC_BUTTON_CONVERT));

    ASSERT_EQ(boxes.Boxes().size(), 1u) << testing::PrintToString(boxes.Texts());
    const RaisedBox& box = boxes.Boxes()[0];
    if (c.accepted) {
        EXPECT_TRUE(box.request.raisedOffUiThread);
        EXPECT_TRUE(box.ownedByProgressDialog);
    } else {
        EXPECT_EQ(box.request.text, "Invalid output folder path.");
        EXPECT_FALSE(box.request.raisedOffUiThread);
        EXPECT_EQ(box.request.icon, MessageBoxIcon::Exclamation);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutputFolderTest,
    testing::Values(OutputCase{"ExistingFolder", [](const MonoPageTest::Folders& f) { return f.existing; }, true},
                    OutputCase{"ExistingFile", [](const MonoPageTest::Folders& f) { return f.file; }, true},
                    // Found by no search, accepted as a folder on a writable volume.
                    OutputCase{"Root", [](const MonoPageTest::Folders&) { return std::string("/"); }, true},
                    OutputCase{"Missing", [](const MonoPageTest::Folders& f) { return f.missing; }, false},
                    OutputCase{"Empty", [](const MonoPageTest::Folders&) { return std::string(); }, false},
                    OutputCase{"LongestPath", [](const MonoPageTest::Folders& f) { return f.longest; }, true},
                    // Over the path limit: refused as typed, never cut down to the folder that its first bytes name.
                    OutputCase{"LongerThanAPath", [](const MonoPageTest::Folders& f) { return f.longest + "/take"; },
                               false}),
    CaseName());

TEST_F(MonoPageTest, MergeWithoutASelectedRowIsRefusedByTheJobAndWritesNothing)
{
    WriteSet(src, "take", {1});
    page.ShowFolder(src.c_str());
    BoxRecorder boxes;

    CProgressDlg progress;
    progress.SetJob(&page);
    progress.DoModal();

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const MessageBoxRequest& box = boxes.Boxes()[0].request;
    EXPECT_EQ(box.text, "Please select target file, first.");
    EXPECT_EQ(box.owner, &progress);
    EXPECT_EQ(box.caption, "Trackmason");
    EXPECT_TRUE(box.raisedOffUiThread);
    EXPECT_EQ(box.icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(MonoPageTest, SelectOpensOnTheEditsFolderRefusesANonFolderAndPutsTheChoiceInTheEdit)
{
    const std::string chosen = temp.MakeFolder("out/takes");
    MakeFile("out/notes.txt");
    OutputEdit().SetWindowText(out.c_str());
    BoxRecorder boxes;
    std::string shown, title;
    UINT flags = 0;
    CWnd* owner = nullptr;
    const CWnd* browserShown = nullptr;
    std::vector<CFolderBrowser::Outcome> outcomes;
    ui::test::ScopedFolderBrowser script([&](CFolderBrowser& browser) {
        browserShown = &browser;
        shown = browser.GetSelection();
        title = browser.GetInfo().title;
        flags = browser.GetInfo().flags;
        owner = browser.GetInfo().owner;
        outcomes.push_back(browser.Submit("notes.txt"));
        outcomes.push_back(browser.Submit("takes"));
    });

    ui::test::Click(Button(IDC_BUTTON_SELECT));

    EXPECT_EQ(shown, out);
    EXPECT_EQ(title, "Select Output Folder");
    EXPECT_EQ(flags, BIF_EDITBOX | BIF_VALIDATE);
    EXPECT_EQ(owner, &page);
    EXPECT_EQ(outcomes, (std::vector<CFolderBrowser::Outcome>{CFolderBrowser::Outcome::StaysOpen,
                                                              CFolderBrowser::Outcome::Chosen}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const MessageBoxRequest& box = boxes.Boxes()[0].request;
    EXPECT_EQ(box.text, "Invalidate folder.");
    EXPECT_EQ(box.caption, "Trackmason");
    EXPECT_EQ(box.icon, MessageBoxIcon::None);
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(box.owner, browserShown);  // compared only: the browser is gone by now
    EXPECT_EQ(OutputEdit().GetWindowText(), chosen);
}

TEST_F(MonoPageTest, CancelledBrowserLeavesTheEditAlone)
{
    OutputEdit().SetWindowText("typed but not yet a folder");
    ui::test::ScopedFolderBrowser script([](CFolderBrowser&) {});

    ui::test::Click(Button(IDC_BUTTON_SELECT));

    EXPECT_EQ(OutputEdit().GetWindowText(), "typed but not yet a folder");
}

// The page inside a modal window, as the main window holds it: Enter and Escape on the page must
// neither end that window nor hide the page or change what it shows.
class HostWindow : public CDialog {
public:
    explicit HostWindow(CMonoToPolyDlg& page) : CDialog(IDD_TRACKMASON_DIALOG), m_page(page) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_page.Create(CMonoToPolyDlg::IDD, this);
        m_page.ShowWindow(SW_SHOW);
        return true;
    }

private:
    CMonoToPolyDlg& m_page;
};

TEST(MonoPageKeysTest, EnterAndEscapeOnThePageDoNothing)
{
    testsupport::TempFolder temp;
    WriteSet(temp.Path(), "take", {2});
    CMonoToPolyDlg page;
    HostWindow host(page);
    bool stillModal = false, stillShown = false, stillSelected = false;
    ui::test::Post([&] {
        page.ShowFolder(temp.Path().c_str());
        auto& list = *static_cast<CListCtrl*>(page.GetDlgItem(IDC_LIST_TARGET));
        ui::test::ClickListRow(list, 0);
        for (WORD key : {VK_RETURN, VK_ESCAPE}) {
            ui::test::PressKey(list, key);
            ui::test::PressKey(*page.GetDlgItem(IDC_EDIT_OUTFOLDER), key);
            ui::test::PressKey(page, key);
        }
        stillModal = ui::test::ActiveModalDialog() == &host;
        stillShown = page.IsWindowVisible() != 0;
        stillSelected = page.GetDlgItem(IDC_STATIC_TARGET)->GetWindowText() == "take" &&
                        list.GetNextItem(-1, LVNI_SELECTED) == 0;
        host.EndDialog(42);
    });

    EXPECT_EQ(host.DoModal(), 42);

    EXPECT_TRUE(stillModal);
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(stillSelected);
}

}  // namespace
}  // namespace monopage
