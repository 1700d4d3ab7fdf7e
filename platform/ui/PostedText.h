// PostedText: the latest text another thread gave a window, shown by the UI thread without waiting.
#pragma once

#include <mutex>
#include <string>

#include "platform/ui/PostedUpdate.h"

class CWnd;

namespace ui {

class PostedText {
public:
    explicit PostedText(CWnd& window);

    // Any thread: the window shows this text soon; a later text replaces one not yet shown.
    void Set(const char* text);

private:
    void Show();

    CWnd& m_window;
    std::mutex m_mutex;
    std::string m_text;
    PostedUpdate m_update;
};

}  // namespace ui
