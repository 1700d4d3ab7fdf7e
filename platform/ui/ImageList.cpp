// Image lists as vectors of QIcon.
#include "platform/ui/ImageList.h"

#include <QIcon>
#include <vector>

// Keeps icon lists on the heap behind plain pointers, with CImageList as a wrapper that may let go
// of a list without deleting it. The shared flag decides: DeleteImageList frees only lists without
// it.
struct ImageListTag {
    int cx;
    int cy;
    bool shared;
    std::vector<QIcon> icons;
};

CImageList::~CImageList()
{
    if (m_bOwned) DeleteImageList();
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (m_hImageList != nullptr || list == nullptr) return false;
    m_hImageList = list;
    m_bOwned = false;
    return true;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    m_bOwned = false;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr) return false;
    if (!m_hImageList->shared) delete m_hImageList;
    m_hImageList = nullptr;
    m_bOwned = false;
    return true;
}

const QIcon* ImageListIcon(HIMAGELIST list, int index)
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->icons.size())) return nullptr;
    // Points into the vector, so adding an icon to the same list may leave it dangling.
    return &list->icons[static_cast<std::size_t>(index)];
}

int ImageListIconSize(HIMAGELIST list)
{
    return list != nullptr ? list->cx : 16;
}

HIMAGELIST CreateSharedImageList(int cx, int cy)
{
    return new ImageListTag{cx, cy, true, {}};
}

int AddToImageList(HIMAGELIST list, const QIcon& icon)
{
    if (list == nullptr) return -1;
    list->icons.push_back(icon);
    // An index stays good, as icons are only appended.
    return static_cast<int>(list->icons.size()) - 1;
}
