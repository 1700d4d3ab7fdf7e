// CWinApp: the application object; AfxWinMain runs it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinTypes.h"

class CWnd;

namespace ui {
struct ResourceTable;
}

class CWinApp {
public:
    // resources: the application's templates, texts, icons and bitmaps, which the framework takes
    // from here on. appName nullptr: their product name ("Trackmason").
    explicit CWinApp(const ui::ResourceTable& resources, const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up. Returning false ends the application at once, without a message loop of its own.
    virtual BOOL InitInstance();
    // Its result is the process's exit status.
    virtual int ExitInstance();

    HICON LoadIcon(UINT id) const;
    // Kept for the record only: nothing is ever read or written under it.
    void SetRegistryKey(const char* key);

    const char* m_pszAppName;
    CWnd* m_pMainWnd = nullptr;
    // The command line's arguments after the program's name, as bytes, without the options
    // the framework takes for itself.
    std::vector<std::string> m_arguments;

private:
    std::string m_appName;
    std::string m_registryKey;
};

// The one application object, nullptr when none exists.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's name: the caption of the framework's message boxes; without an application
// object, the product name of the resources handed over.
const char* AfxGetAppName();

// The body of main(): makes the Qt application, runs InitInstance and, when it returns true,
// the event loop; returns ExitInstance's result.
int AfxWinMain(int argc, char** argv);

// A string resource; empty when there is none.
std::string AfxLoadString(UINT id);
