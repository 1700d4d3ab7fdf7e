// Dialog templates as data, the form the framework builds dialogs from: each control with
// number, kind, text, place and size in dialog units. The application holds the templates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

enum class ControlKind {
    GroupBox,
    StaticText,
    StaticIcon,  // shows the icon named by imageId
    StaticOwnerDraw,  // painted by its control object
    PushButton,
    DefPushButton,  // the push button that Enter presses when no other push button has the focus
    AutoCheckBox,
    AutoRadioButton,
    Edit,
    ListView,
    TreeView,
    TabControl,
    ProgressBar,
};

// Style flags of a control; which ones apply depends on the kind.
enum ControlStyle : uint32_t {
    kTabStop = 1u << 0,
    kGroup = 1u << 1,  // starts a group (radio buttons, tab groups)
    kBorder = 1u << 2,
    kClientEdge = 1u << 3,  // sunken edge
    kStaticEdge = 1u << 4,
    kCenter = 1u << 5,  // static text centred; group box title centred
    kNoPrefix = 1u << 6,  // static text shows '&' as it stands
    kEndEllipsis = 1u << 7,  // static text cut with "..." at its end
    kAutoHScroll = 1u << 8,  // edit scrolls horizontally
    kReport = 1u << 9,  // list view in report view
    kSingleSel = 1u << 10,
    kShowSelAlways = 1u << 11,  // list and tree views keep the selection visible without focus
    kNoSortHeader = 1u << 12,
    kAlignLeft = 1u << 13,
    kSmooth = 1u << 14,  // progress bar without segments
    kHasButtons = 1u << 15,
    kHasLines = 1u << 16,
    kLinesAtRoot = 1u << 17,
    kNoTooltips = 1u << 18,
    kNonEvenHeight = 1u << 19,
};

// Style flags of a dialog.
enum DialogStyle : uint32_t {
    kChild = 1u << 0,  // lives inside another window
    kPopup = 1u << 1,  // a window of its own
    kVisible = 1u << 2,
    kCaption = 1u << 3,
    kSysMenu = 1u << 4,  // system menu and close box
    kModalFrame = 1u << 5,
    kAppWindow = 1u << 6,  // shown on the taskbar
};

struct ControlTemplate {
    int id;  // -1 for controls without a number
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    uint32_t style;  // ControlStyle flags
    int imageId = 0;  // icon of a StaticIcon
};

struct DialogTemplate {
    int id;
    const char* caption;  // nullptr for dialogs without a caption bar
    const char* fontName;
    int fontPointSize;
    int x, y, cx, cy;  // dialog units
    uint32_t style;  // DialogStyle flags
    int menuId;  // 0 when the dialog has no menu
    const ControlTemplate* controls;
    std::size_t controlCount;
};

}  // namespace ui
