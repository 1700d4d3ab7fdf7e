// The dialog templates 100, 102, 129, 130 and 131.
#include "res/DialogTemplate.h"
#include "res/FindById.h"
#include "res/Resource.h"

namespace res {
namespace {

// Lays out the application's five dialogs as constant tables and hands them out by number. Each
// control array gives the kind, text, place, size and style of one dialog's controls; MakeDialog
// joins an array with its dialog's number, caption, size and style and adds the font they all
// share. kDialogs collects the results, and FindDialogTemplate, the one name visible outside,
// searches it. No call builds or changes anything, so callers get pointers into tables that last
// as long as the process.
constexpr const char* kDialogFont = "MS Shell Dlg";
constexpr int kDialogFontSize = 8;
constexpr int kIdOk = 1;  // the standard OK command

using ui::ControlTemplate;
using ui::DialogTemplate;
using enum ui::ControlKind;
using enum ui::ControlStyle;
using enum ui::DialogStyle;

// The version line is plain text, not taken from kVersion in res/Version.h, so a new version must
// be entered in both places. Only the icon control fills the last field, with the icon's number;
// the other rows leave it at its default.
const ControlTemplate kAboutControls[] = {
    {IDC_STATIC, StaticIcon, "", 11, 17, 20, 20, 0, IDR_MAINFRAME},
    {IDC_STATIC, StaticText, "Trackmason Version 2.10", 40, 10, 119, 8, kNoPrefix},
    {IDC_STATIC, StaticText, "Splits and merges BWF recordings.", 40, 25, 119, 8, 0},
    {kIdOk, DefPushButton, "OK", 178, 7, 50, 16, kTabStop | kGroup},
};

// The tree takes the left 138 units and the tab control runs from x = 144 to 420 in a dialog 424
// wide. The tab's 276 by 324 leaves room for a page of 272 by 302, so a larger page needs a larger
// tab and dialog too.
const ControlTemplate kMainControls[] = {
    {IDC_TREE_DIRECTORY, TreeView, "", 0, 0, 138, 336,
     kBorder | kTabStop | kHasButtons | kHasLines | kShowSelAlways | kNoTooltips | kNonEvenHeight | kStaticEdge},
    {IDC_TAB_MODE, TabControl, "", 144, 6, 276, 324, 0},
};

// The edit field, Select and Convert carry the same numbers as on the Mono to Poly page, so a
// number identifies them only together with their dialog. The check boxes fill two columns of
// four, downwards first: CH6, number 1030, is the second row (y = 246) of the second column (x =
// 66).
const ControlTemplate kPolyToMonoControls[] = {
    {IDC_STATIC, GroupBox, "File List", 6, 6, 258, 84, 0},
    {IDC_LIST_FILE, ListView, "", 12, 18, 246, 66, kReport | kShowSelAlways | kAlignLeft | kBorder | kTabStop},
    {IDC_STATIC, GroupBox, "Source File", 6, 96, 258, 108, 0},
    {IDC_LIST_SOURCE, ListView, "", 12, 108, 246, 72,
     kReport | kSingleSel | kShowSelAlways | kAlignLeft | kBorder | kTabStop},
    {IDC_BUTTON_CLEAR, PushButton, "Clear", 66, 186, 42, 12, kTabStop},
    {IDC_BUTTON_REMOVE, PushButton, "Remove", 114, 186, 42, 12, kTabStop},
    {IDC_BUTTON_ALL, PushButton, "All", 162, 186, 42, 12, kTabStop},
    {IDC_BUTTON_ADD, PushButton, "Add", 210, 186, 42, 12, kTabStop},
    {IDC_STATIC, GroupBox, "Select Channel", 6, 210, 102, 90, 0},
    {IDC_CHECK_CH1, AutoCheckBox, "CH1", 24, 228, 36, 8, kTabStop},
    {IDC_CHECK_CH2, AutoCheckBox, "CH2", 24, 246, 36, 8, kTabStop},
    {IDC_CHECK_CH3, AutoCheckBox, "CH3", 24, 264, 36, 8, kTabStop},
    {IDC_CHECK_CH4, AutoCheckBox, "CH4", 24, 282, 36, 8, kTabStop},
    {IDC_CHECK_CH5, AutoCheckBox, "CH5", 66, 228, 36, 8, kTabStop},
    {IDC_CHECK_CH6, AutoCheckBox, "CH6", 66, 246, 36, 8, kTabStop},
    {IDC_CHECK_CH7, AutoCheckBox, "CH7", 66, 264, 36, 8, kTabStop},
    {IDC_CHECK_CH8, AutoCheckBox, "CH8", 66, 282, 36, 8, kTabStop},
    {IDC_STATIC, GroupBox, "Output Folder", 114, 210, 150, 54, 0},
    {IDC_EDIT_OUTFOLDER, Edit, "", 126, 228, 126, 12, kAutoHScroll | kBorder | kTabStop},
    {IDC_BUTTON_SELECT, PushButton, "Select", 204, 246, 42, 12, kTabStop},
    {IDC_BUTTON_CONVERT, PushButton, "Convert", 132, 276, 114, 18, kTabStop},
};

// Each channel label follows its lamp, so the tab order runs lamp, label, lamp, label.
const ControlTemplate kMonoToPolyControls[] = {
    {IDC_STATIC, GroupBox, "Target File", 6, 6, 258, 186, 0},
    {IDC_STATIC, GroupBox, "Convert File", 18, 18, 162, 30, 0},
    {IDC_STATIC_TARGET, StaticText, "", 30, 30, 138, 12, kCenter | kEndEllipsis | kClientEdge | kGroup},
    {IDC_LIST_TARGET, ListView, "", 24, 60, 150, 120,
     kReport | kSingleSel | kShowSelAlways | kAlignLeft | kBorder | kTabStop | kNoSortHeader},
    {IDC_STATIC, GroupBox, "Channel", 192, 18, 60, 162, kCenter},
    {IDC_LAMP_CH1, StaticOwnerDraw, "", 204, 30, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH1", 220, 31, 26, 8, kGroup},
    {IDC_LAMP_CH2, StaticOwnerDraw, "", 204, 48, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH2", 220, 49, 26, 8, kGroup},
    {IDC_LAMP_CH3, StaticOwnerDraw, "", 204, 66, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH3", 220, 67, 26, 8, kGroup},
    {IDC_LAMP_CH4, StaticOwnerDraw, "", 204, 84, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH4", 220, 85, 26, 8, kGroup},
    {IDC_LAMP_CH5, StaticOwnerDraw, "", 204, 102, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH5", 220, 103, 26, 8, kGroup},
    {IDC_LAMP_CH6, StaticOwnerDraw, "", 204, 120, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH6", 220, 121, 26, 8, kGroup},
    {IDC_LAMP_CH7, StaticOwnerDraw, "", 204, 138, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH7", 220, 139, 26, 8, kGroup},
    {IDC_LAMP_CH8, StaticOwnerDraw, "", 204, 156, 12, 12, 0},
    {IDC_STATIC, StaticText, "CH8", 220, 157, 26, 8, kGroup},
    {IDC_STATIC, GroupBox, "Convert Format Mode", 6, 210, 102, 78, kGroup},
    {IDC_RADIO_VDBWF1, AutoRadioButton, "VD-BWF 1", 30, 228, 66, 10, kGroup},
    {IDC_RADIO_VDBWF2, AutoRadioButton, "VD-BWF 2", 30, 246, 66, 10, 0},
    {IDC_STATIC, GroupBox, "Output Folder", 114, 210, 150, 54, 0},
    {IDC_EDIT_OUTFOLDER, Edit, "", 126, 228, 126, 12, kAutoHScroll | kBorder | kTabStop},
    {IDC_BUTTON_SELECT, PushButton, "Select", 204, 246, 42, 12, kTabStop},
    {IDC_BUTTON_CONVERT, PushButton, "Convert", 132, 276, 114, 18, kTabStop},
    // Last in the template, yet in the group that 1017 starts: nothing after 1017 starts another.
    {IDC_RADIO_VDBWF3, AutoRadioButton, "VD-BWF 3", 30, 264, 47, 10, 0},
};

// Both status lines start empty and have numbers of their own, so their text can be set while a
// job runs. Cancel uses its own number, 1033, not the standard cancel command.
const ControlTemplate kProgressControls[] = {
    {IDC_STATIC_STATUS1, StaticText, "", 12, 6, 156, 8, 0},
    {IDC_STATIC_STATUS2, StaticText, "", 12, 18, 156, 8, 0},
    {IDC_PROGRESS, ProgressBar, "", 12, 30, 156, 12, kBorder | kSmooth},
    {IDC_BUTTON_CANCEL, PushButton, "Cancel", 96, 49, 66, 12, kTabStop},
};

// Taking the array by reference lets the compiler deduce N, so the control count follows the
// array: kMainControls gives 2. A plain pointer would lose the length.
template <std::size_t N>
constexpr DialogTemplate MakeDialog(int id, const char* caption, int cx, int cy, uint32_t style, int menuId,
                                    const ControlTemplate (&controls)[N])
{
    // The two zeros before cx and cy are the dialog's position, the same for every template here.
    return {id, caption, kDialogFont, kDialogFontSize, 0, 0, cx, cy, style, menuId, controls, N};
}

// The numbers must differ, because the search stops at the first match. The two pages are child
// windows without a caption, hence nullptr; only the main window names a menu.
const DialogTemplate kDialogs[] = {
    MakeDialog(IDD_ABOUTBOX, "About Trackmason", 235, 55, kPopup | kCaption | kSysMenu | kModalFrame, 0,
               kAboutControls),
    MakeDialog(IDD_TRACKMASON_DIALOG, "Trackmason", 424, 337,
               kPopup | kVisible | kCaption | kSysMenu | kModalFrame | kAppWindow, IDR_MAIN_MENU, kMainControls),
    MakeDialog(IDD_POLYTOMONO_DIALOG, nullptr, 272, 302, kChild, 0, kPolyToMonoControls),
    MakeDialog(IDD_MONOTOPOLY_DIALOG, nullptr, 272, 302, kChild, 0, kMonoToPolyControls),
    MakeDialog(IDD_PROGRESS_DIALOG, "Trackmason", 186, 73, kPopup | kCaption | kModalFrame, 0, kProgressControls),
};

}  // namespace

const ui::DialogTemplate* FindDialogTemplate(int id)
{
    // Compares the rows in order: 129 returns the third, while 101, a string's number, matches
    // none and gives nullptr.
    return FindById(kDialogs, id);
}

}  // namespace res
