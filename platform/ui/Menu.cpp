// Menu items as data; the dialog shows them.
#include "platform/ui/Menu.h"

// Keeps menu items in the order they were appended and answers by zero-based position; a position
// out of range yields 0, an empty text or false.
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text)
{
    if (flags & MF_SEPARATOR) {
        // A separator drops the caller's id and text, so its id reads as 0.
        m_items.push_back({MF_SEPARATOR, 0, {}});
    } else {
        m_items.push_back({flags, id, text != nullptr ? text : ""});
    }
    return true;
}

UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || position >= GetMenuItemCount()) return 0;
    return static_cast<UINT>(m_items[static_cast<std::size_t>(position)].id);
}

std::string CMenu::GetMenuString(int position) const
{
    if (position < 0 || position >= GetMenuItemCount()) return {};
    return m_items[static_cast<std::size_t>(position)].text;
}

bool CMenu::IsSeparator(int position) const
{
    return position >= 0 && position < GetMenuItemCount() &&
           (m_items[static_cast<std::size_t>(position)].flags & MF_SEPARATOR) != 0;
}
