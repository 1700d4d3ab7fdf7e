// The table of the application's templates, menu, strings, icon and bitmaps, and its product name.
#include "res/ApplicationResources.h"

#include "res/Bitmap.h"
#include "res/DialogTemplate.h"
#include "res/Icon.h"
#include "res/MenuTemplate.h"
#include "res/StringTable.h"
#include "res/Version.h"

namespace res {

const ui::ResourceTable& ApplicationResources()
{
    static const ui::ResourceTable table = {
        kVersion.productName, FindDialogTemplate, FindMenuTemplate, FindString, FindIcon, FindBitmap,
    };
    return table;
}

}  // namespace res
