// The application's menus.
#pragma once

#include "platform/ui/MenuTemplate.h"

namespace res {

// The menu with this number, nullptr when there is none.
const ui::MenuTemplate* FindMenuTemplate(int id);

}  // namespace res
