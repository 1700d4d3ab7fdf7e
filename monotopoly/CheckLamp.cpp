// The channel lamp: bitmap 132 when lit, 133 when unlit, copied to the control as it stands.
#include "monotopoly/CheckLamp.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Dc.h"
#include "res/Resource.h"

namespace {

constexpr int kLampSize = 16;

}  // namespace

void CCheckLamp::SetState(int state)
{
    m_nState = state;
    Invalidate(false);
}

void CCheckLamp::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = drawItem->hDC;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.LoadBitmap(m_nState != 0 ? IDB_LAMP_ON : IDB_LAMP_OFF);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc->BitBlt(0, 0, kLampSize, kLampSize, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    bitmap.DeleteObject();
    memory.DeleteDC();
}
