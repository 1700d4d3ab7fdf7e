// The application's bitmap resources as Qt images.
#include "platform/ui/Bitmap.h"

#include <QImage>

#include "platform/ui/Resources.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT id)
{
    const ui::BitmapData* data = ui::FindBitmap(static_cast<int>(id));
    if (data == nullptr || data->bitsPerPixel != 24) return false;
    // The resource's rows are packed; copy() gives the image its own, aligned storage.
    const QImage view(data->pixels, data->width, data->height, data->width * 3, QImage::Format_RGB888);
    m_image = std::make_unique<QImage>(view.copy());
    return true;
}

BOOL CBitmap::DeleteObject()
{
    const BOOL had = m_image != nullptr;
    m_image.reset();
    return had;
}
