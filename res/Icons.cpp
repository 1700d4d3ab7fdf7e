// Icon 128, the application icon.
#include <iterator>

#include "res/FindById.h"
#include "res/Icon.h"
#include "res/Resource.h"

namespace res {
namespace {

// The artwork under res/icon/, embedded at :/res/icon/ (res/CMakeLists.txt).
const ui::IconImage kAppIconImages[] = {
    {16, ":/res/icon/trackmason-16.png"},
    {32, ":/res/icon/trackmason-32.png"},
    {48, ":/res/icon/trackmason-48.png"},
    {256, ":/res/icon/trackmason-256.png"},
};

const ui::IconData kIcons[] = {
    {IDR_MAINFRAME, kAppIconImages, std::size(kAppIconImages)},
};

}  // namespace

const ui::IconData* FindIcon(int id)
{
    return FindById(kIcons, id);
}

}  // namespace res
