// CMenu: a menu's items (the system menu's own entries and those a window appends).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinTypes.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

class CMenu {
public:
    // MF_STRING with a command and a text, or MF_SEPARATOR.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // 0 for a separator or a position past the end.
    UINT GetMenuItemID(int position) const;
    std::string GetMenuString(int position) const;
    bool IsSeparator(int position) const;

private:
    struct Item {
        UINT flags;
        UINT_PTR id;
        std::string text;
    };
    std::vector<Item> m_items;
};
