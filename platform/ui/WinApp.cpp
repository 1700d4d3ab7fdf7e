// The application object over QApplication.
#include "platform/ui/WinApp.h"

#include <QApplication>

#include "platform/ui/Icons.h"
#include "res/StringTable.h"
#include "res/Version.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(const char* appName) : m_appName(appName != nullptr ? appName : res::kVersion.productName)
{
    m_pszAppName = m_appName.c_str();
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIconResource(id);
}

void CWinApp::SetRegistryKey(const char* key)
{
    m_registryKey = key != nullptr ? key : "";
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

const char* AfxGetAppName()
{
    return g_app != nullptr ? g_app->m_pszAppName : res::kVersion.productName;
}

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(AfxGetAppName()));
    if (g_app == nullptr) return 1;
    if (g_app->InitInstance()) QApplication::exec();
    return g_app->ExitInstance();
}

std::string AfxLoadString(UINT id)
{
    const char* text = res::FindString(static_cast<int>(id));
    return text != nullptr ? text : "";
}
