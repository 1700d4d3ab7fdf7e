// Start-up: the main window as a modal dialog, and nothing after it.
#include "shell/ConvertApp.h"

#include "res/ApplicationResources.h"
#include "shell/MainDlg.h"

CConvertApp::CConvertApp() : CWinApp(res::ApplicationResources())
{
}

CConvertApp::~CConvertApp() = default;

BOOL CConvertApp::InitInstance()
{
    CWinApp::InitInstance();
    // Kept for the record only: the application reads and writes no settings.
    SetRegistryKey("Local AppWizard-Generated Applications");

    CMainDlg dialog;
    dialog.SetStartPaths(m_arguments);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The window is gone: nothing may find it as the owner of a box any more.
    m_pMainWnd = nullptr;
    return false;
}

int CConvertApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}
