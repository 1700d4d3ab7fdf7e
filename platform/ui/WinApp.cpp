// The application object over QApplication.
#include "platform/ui/WinApp.h"

#include <QApplication>

#include "platform/ui/Icons.h"
#include "platform/ui/Resources.h"

namespace {

// Holds the current application object and drives its run. The constructor enters the object here,
// so it must exist before AfxWinMain, which builds QApplication, passes on the arguments, then
// calls InitInstance, the event loop and ExitInstance.
CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(const ui::ResourceTable& resources, const char* appName)
{
    // Must come first: the fallback name on the next line is taken from these resources.
    AfxSetResources(resources);
    m_appName = appName != nullptr ? appName : ui::ProductName();
    m_pszAppName = m_appName.c_str();
    g_app = this;
}

CWinApp::~CWinApp()
{
    // A later object may have replaced this one in g_app; its entry must survive.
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
    return g_app != nullptr ? g_app->m_pszAppName : ui::ProductName();
}

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(AfxGetAppName()));
    if (g_app == nullptr) return 1;
    // QApplication has taken its own options out of argv.
    for (int i = 1; i < argc; ++i) g_app->m_arguments.emplace_back(argv[i]);
    // ExitInstance runs even when InitInstance returned false and the loop was skipped; the loop's
    // own result is dropped.
    if (g_app->InitInstance()) QApplication::exec();
    return g_app->ExitInstance();
}

std::string AfxLoadString(UINT id)
{
    const char* text = ui::FindString(static_cast<int>(id));
    return text != nullptr ? text : "";
}
