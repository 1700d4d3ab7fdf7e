// Menus as data, the form the framework builds menu bars from: popups holding command items
// and separators. The application holds the menus.
#pragma once

#include <cstddef>

namespace ui {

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

}  // namespace ui
