// The folder browser: choose a folder, or type its path, with validation through a callback.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Wnd.h"

inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_VALIDATE = 0x0020;

// Callback events.
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_VALIDATEFAILED = 3;

class CFolderBrowser;

// BFFM_INITIALIZED: text is nullptr; the callback may call browser->SetSelection.
// BFFM_VALIDATEFAILED: text is what the user typed; a nonzero result keeps the browser open,
// 0 closes it without a choice. Other events return 0.
using BrowseCallback = int (*)(CFolderBrowser* browser, UINT event, const char* text, void* data);

struct BROWSEINFO {
    CWnd* owner = nullptr;
    const char* title = nullptr;
    UINT flags = 0;
    BrowseCallback callback = nullptr;
    void* data = nullptr;
};

// The open browser. Message boxes that the callback shows with it as owner are modal to it.
class CFolderBrowser : public CWnd {
public:
    enum class Outcome { Chosen, StaysOpen, Closed };

    explicit CFolderBrowser(const BROWSEINFO& info);

    // The folder the browser shows (BFFM_SETSELECTION); ignored unless path is a folder.
    void SetSelection(const char* path);
    const std::string& GetSelection() const { return m_selection; }
    const BROWSEINFO& GetInfo() const { return m_info; }

    // The user's choice: a path (relative ones are taken in the shown folder; empty means the
    // shown folder). A folder is chosen; anything else goes to the callback's validation.
    Outcome Submit(const char* typed);
    const std::string& GetChosen() const { return m_chosen; }

private:
    BROWSEINFO m_info;
    std::string m_selection;
    std::string m_chosen;
};

// Runs the browser owned by info.owner. Returns 1 with the chosen folder in path (a buffer of
// 260 bytes), 0 when the user cancelled. UI thread or any thread.
int BrowseForFolder(const BROWSEINFO& info, char* path);

// Replaces the real browser: the handler gets the initialised browser and answers through
// Submit (or by returning without a choice, which cancels). An empty handler restores the real
// one. Returns the handler set before.
using FolderBrowserHandler = std::function<void(CFolderBrowser& browser)>;
FolderBrowserHandler SetFolderBrowserHandler(FolderBrowserHandler handler);
