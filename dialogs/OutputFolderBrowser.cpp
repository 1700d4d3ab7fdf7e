// The output folder browser that both pages open from their "Select" button.
#include "dialogs/OutputFolderBrowser.h"

#include "platform/Path.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MessageBox.h"

namespace {

// Runs the folder browser with a callback that selects the caller's current folder at the start
// and answers a typed name that fails validation.
int OnBrowserEvent(CFolderBrowser* browser, UINT event, const char*, void* data)
{
    if (event == BFFM_INITIALIZED) {
        browser->SetSelection(static_cast<const char*>(data));
    } else if (event == BFFM_VALIDATEFAILED) {
        ShowMessageBox(browser, "Invalidate folder.", "Trackmason", MB_OK);
        // A nonzero result keeps the browser open for another try.
        return 1;
    }
    return 0;
}

}  // namespace

int ChooseOutputFolder(CWnd* owner, char* folder)
{
    BROWSEINFO info;
    info.owner = owner;
    info.title = "Select Output Folder";
    info.flags = BIF_EDITBOX | BIF_VALIDATE;
    info.callback = &OnBrowserEvent;
    info.data = folder;
    // A separate buffer, since folder also feeds the callback and must stay unchanged on cancel.
    char chosen[platform::kMaxPath + 1] = "";
    if (!BrowseForFolder(info, chosen)) {
        return 0;
    }
    return platform::CopyPath(folder, chosen);
}
