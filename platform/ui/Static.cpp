// CStatic: the default owner draw paints nothing; StaticWidget draws texts and icons.
#include "platform/ui/Static.h"

void CStatic::DrawItem(LPDRAWITEMSTRUCT)
{
}
