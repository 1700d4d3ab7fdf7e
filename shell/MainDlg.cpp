// The main window: start-up order, the folder handed from the tree to the visible page, menus.
#include "shell/MainDlg.h"

#include <filesystem>
#include <system_error>

#include "dialogs/FolderWritten.h"
#include "platform/Find.h"
#include "platform/Path.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpecialFolders.h"
#include "platform/ui/WinApp.h"
#include "res/Resource.h"
#include "shell/AboutDlg.h"

namespace {

enum Tab { kTabPolyToMono = 0, kTabMonoToPoly = 1 };

// Ticks at the modal loop's first turn, when the window is shown.
constexpr UINT_PTR kShownTimer = 1;

// Where the pages stand in the tab control's client area, below the tabs (pixels).
constexpr int kPageX = 2;
constexpr int kPageY = 25;

HICON LoadMainIcon()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->LoadIcon(IDR_MAINFRAME) : LoadIconResource(IDR_MAINFRAME);
}

}  // namespace

CMainDlg::CMainDlg(CWnd* parent) : CDialog(IDD_TRACKMASON_DIALOG, parent), m_hIcon(LoadMainIcon())
{
}

CMainDlg::~CMainDlg()
{
    if (m_listening) SetFolderWrittenListener(nullptr);
}

void CMainDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE_DIRECTORY, m_tree);
    DDX_Control(pDX, IDC_TAB_MODE, m_tab);
}

const MessageMap* CMainDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
                                {
                                    MapNotify(TCN_SELCHANGE, IDC_TAB_MODE, &CMainDlg::OnSelchangeTabMode),
                                    MapNotify(TVN_SELCHANGED, IDC_TREE_DIRECTORY, &CMainDlg::OnSelchangedTreeDirectory),
                                    MapNotify(NM_DROPFILES, IDC_TREE_DIRECTORY, &CMainDlg::OnDropFilesTree),
                                    MapCommand(ID_FILE_EXIT, &CMainDlg::OnFileExit),
                                    MapCommand(ID_HELP_ABOUT, &CMainDlg::OnHelpAbout),
                                });
    return &map;
}

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AppendAboutToSystemMenu();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    if (!m_tree.Initialize()) {
        ShowMessageBox(this, "Initialize error !", AfxGetAppName(), MB_OK);
        PostMessage(WM_CLOSE);
        return true;
    }

    // Empty when there is no Desktop (nor home) folder: the page is then given the empty path.
    char desktop[platform::kMaxPath + 1] = "";
    if (!platform::CopyPath(desktop, StartFolder().c_str())) desktop[0] = '\0';
    if (desktop[0] == '\0') GetDesktopFolder(desktop);
    // The tree announces the selection at once; with no tabs yet, no page is refreshed by it.
    // Before the window is shown the tree's rows have no final height, so the scroll to the
    // top is done again once it is.
    if (m_tree.SelectPath(desktop, 1)) SetTimer(kShownTimer, 0);

    m_tab.InsertItem(kTabPolyToMono, "Poly to Mono");
    m_tab.InsertItem(kTabMonoToPoly, "Mono to Poly");

    m_polyToMonoPage.Create(IDD_POLYTOMONO_DIALOG, &m_tab);
    m_polyToMonoPage.ShowFolder(desktop);
    m_polyToMonoPage.SetWindowPos(&wndTop, kPageX, kPageY, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);

    // It gets its first folder when its tab is first chosen.
    m_monoToPolyPage.Create(IDD_MONOTOPOLY_DIALOG, &m_tab);
    m_monoToPolyPage.SetWindowPos(&wndTop, kPageX, kPageY, 0, 0, SWP_NOSIZE | SWP_HIDEWINDOW);

    for (const std::string& path : m_startPaths) {
        if (!platform::IsFolderPath(path.c_str())) m_polyToMonoPage.AddSourceFile(path);
    }
    m_tree.DragAcceptFiles(true);

    // A conversion that made folders where the tree shows an open folder adds them there.
    SetFolderWrittenListener([this](const char* folder) { m_tree.RefreshFolder(folder); });
    m_listening = true;
    return true;
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    if (id == kShownTimer) {
        KillTimer(kShownTimer);
        if (HTREEITEM selected = m_tree.GetSelectedItem()) m_tree.SelectSetFirstVisible(selected);
    }
    CDialog::OnTimer(id);
}

void CMainDlg::SetStartPaths(const std::vector<std::string>& paths)
{
    // The tree and the Source File list name folders from the root.
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).native();
    m_startPaths.clear();
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        m_startPaths.push_back(path[0] == platform::kSeparator || here.empty() ? path : here + "/" + path);
    }
}

std::string CMainDlg::StartFolder() const
{
    for (const std::string& path : m_startPaths) {
        if (platform::IsFolderPath(path.c_str())) return path;
    }
    return m_startPaths.empty() ? "" : platform::FolderOf(m_startPaths.front());
}

// A folder dropped on the tree is shown there, as if the user had opened the tree down to it.
void CMainDlg::OnDropFilesTree(NMHDR* header, LRESULT* result)
{
    for (const std::string& path : reinterpret_cast<const NMDROPFILES*>(header)->paths) {
        if (platform::IsFolderPath(path.c_str()) && m_tree.SelectPath(path.c_str(), 0)) break;
    }
    *result = 0;
}

void CMainDlg::AppendAboutToSystemMenu()
{
    CMenu* systemMenu = GetSystemMenu(false);
    if (systemMenu == nullptr) return;
    const std::string about = AfxLoadString(IDS_ABOUTBOX);
    if (about.empty()) return;
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about.c_str());
}

void CMainDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CMainDlg::OnSelchangeTabMode(NMHDR*, LRESULT* result)
{
    m_polyToMonoPage.ShowWindow(SW_HIDE);
    m_monoToPolyPage.ShowWindow(SW_HIDE);
    const int tab = m_tab.GetCurSel();
    char path[platform::kMaxPath + 1];
    m_tree.GetItemPath(m_tree.GetSelectedItem(), path);
    if (tab == kTabPolyToMono) {
        m_polyToMonoPage.ShowFolder(path);
        m_polyToMonoPage.ShowWindow(SW_SHOW);
    } else if (tab == kTabMonoToPoly) {
        m_monoToPolyPage.ShowFolder(path);
        m_monoToPolyPage.ShowWindow(SW_SHOW);
    }
    *result = 0;
}

void CMainDlg::OnSelchangedTreeDirectory(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    char path[platform::kMaxPath + 1];
    m_tree.GetItemPath(change->itemNew.hItem, path);
    // The folder is read afresh: subfolders made outside since it was listed show up under it
    // (an expand button where it had none, new items where it is open).
    if (path[0] != '\0') m_tree.RefreshFolder(path);
    const int tab = m_tab.GetCurSel();
    if (tab == kTabPolyToMono) {
        m_polyToMonoPage.ShowFolder(path);
    } else if (tab == kTabMonoToPoly) {
        m_monoToPolyPage.ShowFolder(path);
    }
    *result = 0;
}

void CMainDlg::OnFileExit()
{
    PostMessage(WM_CLOSE, 0, 0);
}

void CMainDlg::OnHelpAbout()
{
    CAboutDlg about;
    about.DoModal();
}
