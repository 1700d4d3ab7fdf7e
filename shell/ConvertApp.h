// CConvertApp: the application object: prepares the framework and runs the main window modally.
#pragma once

#include "platform/ui/WinApp.h"

class CConvertApp : public CWinApp {
public:
    // Hands the application's resources to the framework. No name of its own: the resources'
    // product name, "Trackmason", captions every message box.
    CConvertApp();
    ~CConvertApp() override;

    // Runs the main window and returns false, so the application ends when the window closes.
    BOOL InitInstance() override;
    int ExitInstance() override;
};
