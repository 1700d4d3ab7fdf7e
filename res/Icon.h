// The application's icons: one icon, several sizes, each a PNG file embedded as a Qt resource.
#pragma once

#include "platform/ui/Resources.h"

namespace res {

// The icon with this number, nullptr when there is none.
const ui::IconData* FindIcon(int id);

}  // namespace res
