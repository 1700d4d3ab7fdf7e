// Paint targets over QPainter.
#include "platform/ui/Dc.h"

#include <QPainter>

#include "platform/ui/Bitmap.h"

// Draws bitmaps through a painter. A memory target merely remembers the selected bitmap, without
// owning it, so the bitmap must outlive its selection; BitBlt on a painter target then reads it
// from there.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_bMemory = true;
    m_pSelected = nullptr;
    return true;
}

BOOL CDC::DeleteDC()
{
    m_bMemory = false;
    m_pSelected = nullptr;
    return true;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* previous = m_pSelected;
    m_pSelected = bitmap;
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    if (m_pPainter == nullptr || source == nullptr || !source->m_bMemory || rop != SRCCOPY) return false;
    if (source->m_pSelected == nullptr || source->m_pSelected->GetImage() == nullptr) return false;
    const QImage& image = *source->m_pSelected->GetImage();
    const QRect wanted(xSrc, ySrc, width, height);
    const QRect available = wanted.intersected(image.rect());
    // Nothing to copy counts as success, unlike a missing painter or bitmap.
    if (available.isEmpty()) return true;
    const QPainter::CompositionMode mode = m_pPainter->compositionMode();
    m_pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    // The clipped part keeps its place: with x = 10 and xSrc = -2, drawing starts at 12 from image
    // column 0.
    m_pPainter->drawImage(QPoint(x + available.x() - xSrc, y + available.y() - ySrc), image, available);
    m_pPainter->setCompositionMode(mode);
    return true;
}
