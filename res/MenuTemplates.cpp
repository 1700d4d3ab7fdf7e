// Menu 134 of the main window.
#include <iterator>

#include "res/FindById.h"
#include "res/MenuTemplate.h"
#include "res/Resource.h"

namespace res {
namespace {

using ui::MenuItemTemplate;
using ui::MenuPopupTemplate;
using ui::MenuTemplate;

// Describes the main window's menu from the inside out: items, then popups, then the menu that
// FindMenuTemplate returns by number. The first File entry has null text and command 0, so code
// reading the items must allow for both.
const MenuItemTemplate kFileItems[] = {
    {nullptr, 0},
    {"Exit", ID_FILE_EXIT, "Ctrl+Q"},
};

const MenuItemTemplate kHelpItems[] = {
    {"About Trackmason", ID_HELP_ABOUT},
};

const MenuPopupTemplate kMainPopups[] = {
    {"File", kFileItems, std::size(kFileItems)},
    {"Help", kHelpItems, std::size(kHelpItems)},
};

// Each std::size count follows its array, so adding an item or popup needs no second edit.
const MenuTemplate kMenus[] = {
    {IDR_MAIN_MENU, kMainPopups, std::size(kMainPopups)},
};

}  // namespace

const ui::MenuTemplate* FindMenuTemplate(int id)
{
    return FindById(kMenus, id);
}

}  // namespace res
