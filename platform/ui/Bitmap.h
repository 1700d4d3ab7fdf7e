// CBitmap: a bitmap resource loaded for painting.
#pragma once

#include <memory>

#include "platform/ui/WinTypes.h"

class QImage;

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads bitmap resource id; 0 when there is none.
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject();

    // The pixels, nullptr when nothing is loaded. UI thread only.
    const QImage* GetImage() const { return m_image.get(); }

private:
    std::unique_ptr<QImage> m_image;
};
