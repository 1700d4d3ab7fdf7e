// PostedText over PostedUpdate.
#include "platform/ui/PostedText.h"

#include "platform/ui/Wnd.h"

namespace ui {

// Hands the latest text to a window through a PostedUpdate.
PostedText::PostedText(CWnd& window) : m_window(window), m_update([this] { Show(); })
{
}

void PostedText::Set(const char* text)
{
    {
        std::lock_guard lock(m_mutex);
        m_text = text != nullptr ? text : "";
    }
    // Posted after unlocking: on the UI thread Post runs Show at once, which locks the same mutex.
    m_update.Post();
}

void PostedText::Show()
{
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        text = m_text;
    }
    m_window.SetWindowText(text.c_str());
}

}  // namespace ui
