// Virtual key codes of the window system to and from Qt keys.
#pragma once

#include "platform/ui/WinTypes.h"

namespace ui {

// The virtual key of a Qt key (Qt::Key); 0 when it has none.
WORD VirtualKeyOfQtKey(int qtKey);
// The Qt key (Qt::Key) of a virtual key; 0 when it has none.
int QtKeyOfVirtualKey(WORD virtualKey);

}  // namespace ui
