// Dialog base units from Qt font metrics.
#include "platform/ui/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <cstdlib>

// Derives pixel sizes from the dialog font. DialogFont makes the font, MeasureDialogFont takes its
// base units, and DialogUnitsToPixels scales template rectangles by them through MulDiv.
QFont DialogFont(const char* fontName, int pointSize)
{
    QFont font(QString::fromUtf8(fontName), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

DialogBaseUnits MeasureDialogFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width52 = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving after adding one rounds the mean: a total of 338 gives 13, then 7 for a mean of 6.5.
    return {(width52 / 26 + 1) / 2, metrics.height()};
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounding works on magnitudes: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 gives -11.
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

CRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy)
{
    const int left = MulDiv(x, units.averageCharWidth, 4);
    const int top = MulDiv(y, units.charHeight, 8);
    // The width is rounded apart from the position, so equal template widths stay equal in pixels
    // wherever they stand.
    return {left, top, left + MulDiv(cx, units.averageCharWidth, 4), top + MulDiv(cy, units.charHeight, 8)};
}
