// Icon handles over QIcon; the application's icon resources name their image files.
#include "platform/ui/Icons.h"

#include <QIcon>
#include <deque>
#include <map>

#include "platform/ui/Resources.h"

struct IconTag {
    QIcon icon;
};

namespace {

// Handles stay valid for the life of the process, as resource icons do.
std::deque<IconTag>& AllIcons()
{
    static std::deque<IconTag> icons;
    return icons;
}

}  // namespace

HICON LoadIconResource(UINT id)
{
    static std::map<UINT, HICON> loaded;
    auto found = loaded.find(id);
    if (found != loaded.end()) return found->second;
    const ui::IconData* data = ui::FindIcon(static_cast<int>(id));
    if (data == nullptr) return nullptr;
    QIcon icon;
    for (std::size_t i = 0; i < data->imageCount; ++i) {
        icon.addFile(QString::fromUtf8(data->images[i].file), QSize(data->images[i].size, data->images[i].size));
    }
    HICON handle = RegisterIcon(icon);
    loaded.emplace(id, handle);
    return handle;
}

HICON RegisterIcon(const QIcon& icon)
{
    AllIcons().push_back(IconTag{icon});
    return &AllIcons().back();
}

const QIcon* IconImage(HICON icon)
{
    return icon != nullptr ? &icon->icon : nullptr;
}
