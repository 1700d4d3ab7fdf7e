// Basic types and constants of the dialog framework: results, rectangles, commands, window operations.
#pragma once

#include <cstdint>

using BOOL = int;  // nonzero means yes; code writes true and false, which are 1 and 0 here

using UINT = unsigned int;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

struct CPoint {
    int x = 0;
    int y = 0;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};

// Standard commands: the OK and Cancel buttons, Enter and Escape.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// ShowWindow.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Messages that PostMessage carries.
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_COMMAND = 0x0111;

// System commands (OnSysCommand); the low four bits are the window system's own.
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_CLOSE = 0xF060;

// Thread priority of AfxBeginThread.
inline constexpr int THREAD_PRIORITY_NORMAL = 0;

// An icon loaded from the resources; the framework keeps it for the life of the process.
struct IconTag;
using HICON = const IconTag*;
