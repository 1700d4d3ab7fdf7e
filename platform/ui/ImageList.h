// CImageList: a list of small icons that tree and list controls draw by index.
#pragma once

#include "platform/ui/WinTypes.h"

class QIcon;

struct ImageListTag;
using HIMAGELIST = ImageListTag*;

class CImageList {
public:
    CImageList() = default;
    // Deletes a list this object created; an attached list is left to its owner.
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Wraps a list that belongs to someone else (the shell's system list).
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL DeleteImageList();

private:
    HIMAGELIST m_hImageList = nullptr;
    bool m_bOwned = false;
};

// The icon at index of a list; nullptr when there is none. UI thread.
const QIcon* ImageListIcon(HIMAGELIST list, int index);
int ImageListIconSize(HIMAGELIST list);

// Framework-internal: a list that nobody deletes (the shell's system list).
HIMAGELIST CreateSharedImageList(int cx, int cy);
int AddToImageList(HIMAGELIST list, const QIcon& icon);
