// Icons: resources by number, and icons the framework takes from the style; all live for the process.
#pragma once

#include "platform/ui/WinTypes.h"

class QIcon;

// Icon resource id with all its sizes; nullptr when there is none. UI thread.
HICON LoadIconResource(UINT id);

// An icon handle for a Qt icon (the framework keeps a copy).
HICON RegisterIcon(const QIcon& icon);

// The Qt icon of a handle; nullptr for nullptr.
const QIcon* IconImage(HICON icon);
