// Menus as data: popups holding command items and separators.
#pragma once

#include <cstddef>

namespace res {

struct MenuItemTemplate {
    const char* text;  // nullptr for a separator line
    int command;  // 0 for a separator line
    const char* shortcut = nullptr;  // the key that chooses the item from anywhere in its window ("Ctrl+Q")
};

struct MenuPopupTemplate {
    const char* text;
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

struct MenuTemplate {
    int id;
    const MenuPopupTemplate* popups;
    std::size_t popupCount;
};

// The menu with this number, nullptr when there is none.
const MenuTemplate* FindMenuTemplate(int id);

}  // namespace res
