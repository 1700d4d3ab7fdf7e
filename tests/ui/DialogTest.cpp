// Dialogs from templates: pixel geometry from dialog units, key and close routing, message maps,
// data exchange, show notifications and radio groups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBoxWidget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/WndLink.h"
#include "res/DialogTemplate.h"
#include "res/Resource.h"

namespace {

// The metrics every expected rectangle below is computed from: DejaVu Sans (what "MS Shell Dlg"
// falls back to), 8 points at 96 dpi.
constexpr DialogBaseUnits kDejaVu8 = {7, 13};

// Gate for the tests with fixed pixel numbers. QFontInfo reports the family the system resolved
// to, while QFont would only repeat the requested name, so a substitute font is noticed here. The
// measured 7 x 13 base units are compared too, because another resolution changes them even when
// the family matches.
bool FontIsTheKnownOne()
{
    const QFont font = DialogFont("MS Shell Dlg", 8);
    const DialogBaseUnits units = MeasureDialogFont(font);
    return QFontInfo(font).family() == QStringLiteral("DejaVu Sans") &&
           units.averageCharWidth == kDejaVu8.averageCharWidth && units.charHeight == kDejaVu8.charHeight;
}

// One expected placement. The rectangle holds left, top, right and bottom, so the table writes the
// right edge as left plus width: 21 + 273 for a control 273 pixels wide.
struct PlacedControl {
    UINT templateId;
    int controlId;
    CRect pixels;  // in the dialog's client area
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// its output instead of dumping raw bytes.
void PrintTo(const PlacedControl& control, std::ostream* out)
{
    *out << "template " << control.templateId << " control " << control.controlId;
}

class TemplateGeometryTest : public testing::TestWithParam<PlacedControl> {};

TEST_P(TemplateGeometryTest, ControlStandsAtItsDialogUnitsInPixels)
{
    // GTEST_SKIP returns from the test body, so with another font the test is reported as skipped
    // and no rectangle is compared.
    if (!FontIsTheKnownOne()) GTEST_SKIP() << "the dialog font is not DejaVu Sans 8 pt at 96 dpi";
    const PlacedControl& expected = GetParam();
    CDialog dialog(expected.templateId);
    ASSERT_TRUE(dialog.Create(expected.templateId));
    CWnd* control = dialog.GetDlgItem(expected.controlId);
    ASSERT_NE(control, nullptr);

    // GetWindowRect answers in screen coordinates. Without the conversion by ScreenToClient the
    // result would depend on where the dialog stands on the screen.
    CRect rect;
    control->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);

    EXPECT_EQ(rect, expected.pixels) << rect.left << "," << rect.top << " " << rect.Width() << "x" << rect.Height();
}

// x = units * 7 / 4 and y = units * 13 / 8, each rounded half away from zero.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateGeometryTest,
    testing::Values(
        PlacedControl{IDD_PROGRESS_DIALOG, IDC_PROGRESS, {21, 49, 21 + 273, 49 + 20}},  // 12,30 156x12
        PlacedControl{IDD_PROGRESS_DIALOG, IDC_BUTTON_CANCEL, {168, 80, 168 + 116, 80 + 20}},  // 96,49 66x12
        PlacedControl{IDD_POLYTOMONO_DIALOG, IDC_LIST_FILE, {21, 29, 21 + 431, 29 + 107}},  // 12,18 246x66
        PlacedControl{IDD_POLYTOMONO_DIALOG, IDC_EDIT_OUTFOLDER, {221, 371, 221 + 221, 371 + 20}},
        PlacedControl{IDD_MONOTOPOLY_DIALOG, IDC_LAMP_CH1, {357, 49, 357 + 21, 49 + 20}}),
    [](const testing::TestParamInfo<PlacedControl>& test) {
        // Parameter names must be unique within the suite and may hold only letters, digits and
        // underscores. The control number alone might repeat between templates, so the template
        // number goes in as well.
        return "Dialog" + std::to_string(test.param.templateId) + "Control" + std::to_string(test.param.controlId);
    });

// Checks the dialog's own size by the same rounding: 186 * 7 / 4 = 325.5 becomes 326, and 73 * 13
// / 8 = 118.625 becomes 119. The instantiated tests above run under the prefix "Templates/", so
// this plain test forms a suite apart from them.
TEST(TemplateGeometryTest, ClientAreaHasTheTemplateSizeInPixels)
{
    if (!FontIsTheKnownOne()) GTEST_SKIP() << "the dialog font is not DejaVu Sans 8 pt at 96 dpi";
    CDialog dialog(IDD_PROGRESS_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_PROGRESS_DIALOG));
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, (CRect{0, 0, 326, 119}));  // 186 x 73 units
}

// The rectangle of a control in its parent's coordinates, grown by one pixel on every side: a
// control that stands clear of a line keeps at least this much room from it.
QRect WithMargin(const QWidget* control)
{
    // The first two offsets move left and top outwards, the last two right and bottom: a control
    // covering x 10 to 14 comes back as 9 to 15.
    return control->geometry().adjusted(-1, -1, 1, 1);
}

class GroupBoxFrameTest : public testing::TestWithParam<UINT> {};

// Takes each group box in turn and holds every visible sibling that overlaps it against its frame.
// Box, title and sibling rectangles are all brought into the coordinates of the common parent
// before they are compared.
TEST_P(GroupBoxFrameTest, TitlesSitOnTheFrameLineAndNoControlTouchesAFrame)
{
    CDialog dialog(GetParam());
    ASSERT_TRUE(dialog.Create(GetParam()));
    // The dialog has to be shown first: children of a hidden window report isVisible() as false,
    // and the inner loop would then skip all of them and check nothing.
    dialog.ShowWindow(SW_SHOW);
    QWidget* area = ui::ControlArea(dialog.GetWidget());
    // Only direct children are taken, since geometry() is relative to the immediate parent and
    // deeper widgets would be measured from another origin.
    const QList<QWidget*> controls = area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int boxes = 0;
    for (const QWidget* widget : controls) {
        const auto* box = dynamic_cast<const ui::GroupBoxWidget*>(widget);
        if (box == nullptr) continue;
        ++boxes;
        const std::string name = box->title().toStdString();
        // frameRect() and titleRect() are relative to the box itself. Adding the position of the
        // box makes them comparable with geometry() of its siblings.
        const QRect frame = box->frameRect().translated(box->pos());
        const QRect title = box->titleRect().translated(box->pos());
        // An empty rectangle intersects nothing, so without this stop the check for covered titles
        // would pass for a box that has no title area.
        ASSERT_FALSE(title.isEmpty()) << name;
        // QRect::center() rounds to whole pixels, hence the tolerance of one: a title from y 10 to
        // 22 has its centre at 16 and fits a frame top of 15, 16 or 17.
        EXPECT_LE(std::abs(title.center().y() - frame.top()), 1) << name << ": the title is off the frame line";
        EXPECT_TRUE(frame.contains(QPoint(title.left(), frame.top()))) << name;
        // The lines are two pixels wide: the outer one and the light one inside it.
        const QRect inside = frame.adjusted(2, 2, -2, -2);
        for (const QWidget* other : controls) {
            // Controls wholly outside the box are of no concern here. One that straddles the frame
            // line still intersects it, stays in the loop and fails the containment check below.
            if (other == box || !other->isVisible() || !frame.intersects(other->geometry())) continue;
            // The box around this one is checked from its own side.
            if (dynamic_cast<const ui::GroupBoxWidget*>(other) && other->geometry().contains(box->geometry())) continue;
            const std::string otherName = other->objectName().toStdString() + " at " + std::to_string(other->x()) +
                                          "," + std::to_string(other->y());
            EXPECT_TRUE(inside.contains(WithMargin(other))) << otherName << " touches the frame of " << name;
            // The title hangs partly below the frame line, so a control can lie properly inside
            // the frame and still cover the title's lower part.
            EXPECT_FALSE(title.intersects(other->geometry())) << otherName << " covers the title of " << name;
        }
    }
    // Keeps the test from passing without a single check when the cast finds no group box among
    // the children.
    EXPECT_GT(boxes, 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, GroupBoxFrameTest, testing::Values(IDD_POLYTOMONO_DIALOG, IDD_MONOTOPOLY_DIALOG),
                         [](const testing::TestParamInfo<UINT>& test) {
                             return "Dialog" + std::to_string(test.param);
                         });

// What ends a modal About box (OK is its default push button), and with which result.
struct EndingAction {
    const char* name;
    // Runs while the modal loop is active, so the dialog's window and controls exist when it looks
    // them up.
    std::function<void(CDialog&)> act;
    INT_PTR expectedResult;
};

void PrintTo(const EndingAction& action, std::ostream* out)
{
    *out << action.name;
}

class DialogEndingTest : public testing::TestWithParam<EndingAction> {};

// DoModal blocks until the dialog ends, so the action has to be posted beforehand and is carried
// out by the modal loop. Capturing locals by reference works because they outlive that call.
// Afterwards the widget must be gone, whichever way the dialog ended.
TEST_P(DialogEndingTest, KeysButtonsAndTheWindowSystemEndTheDialogAsOnTheOriginalPlatform)
{
    const EndingAction& action = GetParam();
    CDialog dialog(IDD_ABOUTBOX);
    ui::test::Post([&] { action.act(dialog); });
    EXPECT_EQ(dialog.DoModal(), action.expectedResult);
    EXPECT_EQ(dialog.GetWidget(), nullptr);
}

// The first six rows end in IDOK or IDCANCEL. The last passes 42, a value no button yields here,
// to show that DoModal hands back the exact result given to EndDialog.
INSTANTIATE_TEST_SUITE_P(
    Actions, DialogEndingTest,
    testing::Values(EndingAction{"Escape", [](CDialog& d) { ui::test::PressKey(d, VK_ESCAPE); }, IDCANCEL},
                    EndingAction{"Enter", [](CDialog& d) { ui::test::PressKey(d, VK_RETURN); }, IDOK},
                    EndingAction{"ClickOk", [](CDialog& d) { ui::test::Click(*d.GetDlgItem(IDOK)); }, IDOK},
                    EndingAction{"WindowSystemClose", [](CDialog& d) { ui::test::CloseByWindowSystem(d); }, IDCANCEL},
                    EndingAction{"AltF4", [](CDialog& d) { ui::test::PressKey(d, VK_F4); }, IDCANCEL},
                    EndingAction{"PostedClose", [](CDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
                    EndingAction{"EndDialog", [](CDialog& d) { d.EndDialog(42); }, 42}),
    [](const testing::TestParamInfo<EndingAction>& param) { return std::string(param.param.name); });

TEST(DialogTest, CloseRequestPostedDuringInitialisationEndsTheDialog)
{
    class FailingInit : public CDialog {
    public:
        FailingInit() : CDialog(IDD_ABOUTBOX) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // The message is posted while the dialog is still initialising, so it has to stay
            // queued until the modal loop fetches it. If it were lost, DoModal would not return.
            PostMessage(WM_CLOSE);
            return true;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(DialogTest, SystemMenuCarriesAppendedItemsToOnSysCommand)
{
    class WithAbout : public CDialog {
    public:
        WithAbout() : CDialog(IDD_ABOUTBOX) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // With false the call hands out the dialog's menu for changing; true would reset it.
            // The posted action below fetches it again and relies on finding the items added here.
            CMenu* menu = GetSystemMenu(false);
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About Trackmason...");
            return true;
        }
        void OnSysCommand(UINT id, LPARAM lParam) override
        {
            // Recorded before the base class acts, because its handling of SC_CLOSE ends the
            // dialog.
            commands.push_back(id);
            CDialog::OnSysCommand(id, lParam);
        }
        std::vector<UINT> commands;
    } dialog;
    ui::test::Post([&] {
        CMenu* menu = dialog.GetSystemMenu(false);
        // Positions count from zero, so the last item is at count - 1 and the separator appended
        // just before it at count - 2.
        const int last = menu->GetMenuItemCount() - 1;
        EXPECT_TRUE(menu->IsSeparator(last - 1));
        EXPECT_EQ(menu->GetMenuString(last), "&About Trackmason...");
        dialog.OnSysCommand(menu->GetMenuItemID(last), 0);
        dialog.OnSysCommand(SC_CLOSE, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.commands, (std::vector<UINT>{IDM_ABOUTBOX, SC_CLOSE}));
}

// Runs in two nested posted steps. The outer one, inside the modal loop, gives the tree the focus
// and presses Alt+Space; the inner one looks for the open menu and chooses Close from it, which
// must arrive as SC_CLOSE and end the dialog with IDCANCEL.
TEST(DialogTest, AltSpaceOpensTheSystemMenuAlsoFromATreeViewWithTheFocus)
{
    class WithTree : public CDialog {
    public:
        WithTree() : CDialog(IDD_TRACKMASON_DIALOG) {}
        void OnSysCommand(UINT id, LPARAM lParam) override
        {
            commands.push_back(id);
            CDialog::OnSysCommand(id, lParam);
        }
        CTreeCtrl m_tree;
        std::vector<UINT> commands;

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TREE_DIRECTORY, m_tree); }
    } dialog;
    bool menuShown = false;
    ui::test::Post([&] {
        dialog.m_tree.InsertItem("Computer");
        // Window keys go to the active window only.
        dialog.GetWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.GetWidget()));
        dialog.m_tree.SetFocus();
        // Queued before the key press on purpose: a popup menu can run its own event loop and hold
        // keyClick until it closes, and then only an already queued step can still operate it.
        ui::test::Post([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menuShown = menu != nullptr;
            if (menu != nullptr) QTest::keyClick(menu, Qt::Key_C);  // "&Close"
        });
        QTest::keyClick(dialog.m_tree.GetWidget(), Qt::Key_Space, Qt::AltModifier);
        // Way out when the key press led to no command: the dialog would otherwise stay open and
        // block the test. IDOK differs from the expected IDCANCEL, so the failure still shows.
        if (dialog.commands.empty()) dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(dialog.commands, (std::vector<UINT>{SC_CLOSE}));
}

// The Poly to Mono template with members bound and handlers that record what they see.
class RecordingPage : public CDialog {
public:
    RecordingPage() : CDialog(IDD_POLYTOMONO_DIALOG) {}

    // Index k belongs to control IDC_CHECK_CH1 + k, which needs the eight channel numbers to be
    // consecutive.
    CButton m_checkCh[8];
    CEdit m_editOutFolder;
    std::string m_strOutFolder;

    std::vector<UINT> clickedChannels;
    std::vector<int> checkStatesSeen;
    int allClicks = 0;
    std::vector<bool> shows;

    void OnShowWindow(bool show) override { shows.push_back(show); }

protected:
    // Runs when the page is created, binding the members and filling the edit from m_strOutFolder,
    // and again for UpdateData(true), which carries the text back into the member.
    void DoDataExchange(CDataExchange* pDX) override
    {
        for (int k = 0; k < 8; ++k) DDX_Control(pDX, IDC_CHECK_CH1 + k, m_checkCh[k]);
        DDX_Control(pDX, IDC_EDIT_OUTFOLDER, m_editOutFolder);
        DDX_Text(pDX, IDC_EDIT_OUTFOLDER, m_strOutFolder);
    }

    const MessageMap* GetMessageMap() const override
    {
        // Built on the first call and shared by all pages, so the returned pointer stays valid. It
        // is linked to the map of CDialog, which keeps the base class entries reachable.
        static const MessageMap map(CDialog::GetMessageMap(),
                                    {
                                        MapClicked(IDC_BUTTON_ALL, &RecordingPage::OnAll),
                                        MapClickedRange(IDC_CHECK_CH1, IDC_CHECK_CH8, &RecordingPage::OnChannel),
                                    });
        return &map;
    }

private:
    void OnAll() { ++allClicks; }
    void OnChannel(UINT id)
    {
        clickedChannels.push_back(id);
        // The state is read inside the handler, which proves the check has changed before the
        // notification arrives. The mapped range keeps the index between 0 and 7.
        checkStatesSeen.push_back(m_checkCh[id - IDC_CHECK_CH1].GetCheck());
    }
};

TEST(MessageMapTest, ButtonClicksReachTheirHandlersWithTheCheckAlreadyChanged)
{
    RecordingPage page;
    ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG));

    ui::test::Click(*page.GetDlgItem(IDC_BUTTON_ALL));
    ui::test::Click(page.m_checkCh[2]);
    ui::test::Click(page.m_checkCh[2]);
    ui::test::Click(page.m_checkCh[7]);

    EXPECT_EQ(page.allClicks, 1);
    EXPECT_EQ(page.clickedChannels, (std::vector<UINT>{IDC_CHECK_CH3, IDC_CHECK_CH3, IDC_CHECK_CH8}));
    // Channel 3 is clicked twice and goes on, then off; channel 8 is clicked once and goes on.
    EXPECT_EQ(page.checkStatesSeen, (std::vector<int>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
}

TEST(DataExchangeTest, ControlNumbersFindTheBoundMembersAndTextsMoveBothWays)
{
    RecordingPage page;
    // Set before Create, so that the exchange during creation has a text to put into the edit.
    page.m_strOutFolder = "/srv/out";
    ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG));

    EXPECT_EQ(page.GetDlgItem(IDC_EDIT_OUTFOLDER), &page.m_editOutFolder);
    EXPECT_EQ(page.GetDlgItem(IDC_CHECK_CH5), &page.m_checkCh[4]);
    EXPECT_EQ(page.m_editOutFolder.GetWindowText(), "/srv/out");

    // A control without a member gets an object of its kind from the framework.
    auto* convert = dynamic_cast<CButton*>(page.GetDlgItem(IDC_BUTTON_CONVERT));
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->GetWindowText(), "Convert");
    EXPECT_EQ(page.GetDlgItem(9999), nullptr);

    ui::test::TypeText(page.m_editOutFolder, "/take");
    // Typing changes only the control. The member keeps "/srv/out" until this call fetches the
    // text.
    page.UpdateData(true);
    EXPECT_EQ(page.m_strOutFolder, "/srv/out/take");
}

TEST(DialogTest, ShowWindowReportsOnlyChangesOfVisibility)
{
    RecordingPage page;
    ASSERT_TRUE(page.Create(IDD_POLYTOMONO_DIALOG));
    EXPECT_FALSE(page.IsWindowVisible());  // the template is not visible

    page.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_HIDE);

    // Three calls but two reports: the second SW_SHOW finds the page visible already, and Create
    // adds none because the page starts hidden.
    EXPECT_EQ(page.shows, (std::vector<bool>{true, false}));
}

TEST(RadioButtonTest, ClickChecksOneOfTheGroupAndSetCheckTouchesOnlyItsButton)
{
    CDialog page(IDD_MONOTOPOLY_DIALOG);
    ASSERT_TRUE(page.Create(IDD_MONOTOPOLY_DIALOG));
    // The cast is unchecked, so the helper may be used only with numbers of buttons that exist in
    // this template.
    auto radio = [&](int id) { return static_cast<CButton*>(page.GetDlgItem(id)); };

    radio(IDC_RADIO_VDBWF1)->SetCheck(BST_CHECKED);
    ui::test::Click(*radio(IDC_RADIO_VDBWF3));  // last in the template, yet in the same group
    EXPECT_EQ(radio(IDC_RADIO_VDBWF1)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(radio(IDC_RADIO_VDBWF3)->GetCheck(), BST_CHECKED);

    ui::test::Click(*radio(IDC_RADIO_VDBWF3));  // clicking the checked one keeps it checked
    EXPECT_EQ(radio(IDC_RADIO_VDBWF3)->GetCheck(), BST_CHECKED);

    // SetCheck leaves the rest of the group alone, so buttons 2 and 3 are both checked after this
    // line, a state that a click would not leave behind.
    radio(IDC_RADIO_VDBWF2)->SetCheck(BST_CHECKED);
    EXPECT_EQ(radio(IDC_RADIO_VDBWF3)->GetCheck(), BST_CHECKED);
    radio(IDC_RADIO_VDBWF3)->SetCheck(BST_UNCHECKED);
    EXPECT_EQ(radio(IDC_RADIO_VDBWF3)->GetCheck(), BST_UNCHECKED);
}

}  // namespace
