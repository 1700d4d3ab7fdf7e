// Dialog units: template positions and sizes scale with the dialog font.
#pragma once

#include "platform/ui/WinTypes.h"

class QFont;

struct DialogBaseUnits {
    int averageCharWidth;  // pixels; 4 horizontal dialog units
    int charHeight;  // pixels; 8 vertical dialog units
};

// The font of a template (name and size in points); a missing family falls back as fontconfig decides.
QFont DialogFont(const char* fontName, int pointSize);

// The average character width as the window system takes it: the mean advance of 'A'-'Z'
// and 'a'-'z', rounded; the height is the font's line height.
DialogBaseUnits MeasureDialogFont(const QFont& font);

// number * numerator / denominator, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator);

// Pixels of a rectangle given in dialog units; each of x, y, cx, cy is mapped on its own.
CRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);
