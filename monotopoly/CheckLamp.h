// CCheckLamp: the 16 x 16 channel lamp, lit or unlit, painted from the lamp bitmaps.
#pragma once

#include "platform/ui/Static.h"

class CCheckLamp : public CStatic {
public:
    CCheckLamp() = default;

    // Stores the state and asks for a repaint; nothing is drawn at once. 0 is unlit, anything else lit.
    void SetState(int state);
    int GetState() const { return m_nState; }

    // Paints the lamp at the control's top left corner in its full size, whatever the rectangle.
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

private:
    int m_nState = 0;
};
