// The application's bitmaps.
#pragma once

#include "platform/ui/Resources.h"

namespace res {

// The bitmap with this number, nullptr when there is none.
const ui::BitmapData* FindBitmap(int id);

}  // namespace res
