// CDC: a paint target (a control's surface during owner draw, or a memory target holding a bitmap).
#pragma once

#include "platform/ui/WinTypes.h"

class QPainter;
class CBitmap;

inline constexpr DWORD SRCCOPY = 0x00CC0020;

class CDC {
public:
    CDC() = default;
    // A target that paints through painter (not owned).
    explicit CDC(QPainter* painter) : m_pPainter(painter) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory target that can hold a bitmap for BitBlt.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Selects a bitmap into a memory target; returns the one selected before (nullptr at first).
    CBitmap* SelectObject(CBitmap* bitmap);

    // Copies width x height pixels from (xSrc, ySrc) of a memory target's bitmap to (x, y) here,
    // replacing what was there (SRCCOPY). Pixels outside the bitmap are not drawn.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);

private:
    QPainter* m_pPainter = nullptr;
    bool m_bMemory = false;
    CBitmap* m_pSelected = nullptr;
};
