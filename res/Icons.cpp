// Icon 128, the application icon.
#include <iterator>

#include "res/FindById.h"
#include "res/Icon.h"
#include "res/Resource.h"

namespace res {
namespace {

const IconImage kAppIconImages[] = {
    {16, "icon/trackmason-16.png"},
    {32, "icon/trackmason-32.png"},
    {48, "icon/trackmason-48.png"},
    {256, "icon/trackmason-256.png"},
};

const IconData kIcons[] = {
    {IDR_MAINFRAME, kAppIconImages, std::size(kAppIconImages)},
};

}  // namespace

const IconData* FindIcon(int id)
{
    return FindById(kIcons, id);
}

}  // namespace res
