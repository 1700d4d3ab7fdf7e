// Menu 134 of the main window.
#include <iterator>

#include "res/FindById.h"
#include "res/MenuTemplate.h"
#include "res/Resource.h"

namespace res {
namespace {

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

const MenuTemplate kMenus[] = {
    {IDR_MAIN_MENU, kMainPopups, std::size(kMainPopups)},
};

}  // namespace

const MenuTemplate* FindMenuTemplate(int id)
{
    return FindById(kMenus, id);
}

}  // namespace res
