// CMainDlg: the main window: the folder tree on the left, the two pages in a tab control on the right.
#pragma once

#include <string>
#include <vector>

#include "monotopoly/MonoToPolyDlg.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"
#include "polytomono/PolyToMonoDlg.h"
#include "shell/DirectoryTree.h"

class CDataExchange;

// Hands the folder of the tree's selected item to the page of the selected tab. Escape, Enter
// outside a page, "File" > "Exit" and the close box end it, and with it the application.
class CMainDlg : public CDialog {
public:
    explicit CMainDlg(CWnd* parent = nullptr);
    ~CMainDlg() override;

    // The files and folders of the command line: the first folder (or the folder of the first
    // file) is shown instead of the Desktop, and the files are added to the Source File list.
    void SetStartPaths(const std::vector<std::string>& paths);

    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    const MessageMap* GetMessageMap() const override;

    HICON m_hIcon;
    CDirectoryTree m_tree;
    CTabCtrl m_tab;
    CPolyToMonoDlg m_polyToMonoPage;
    CMonoToPolyDlg m_monoToPolyPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void AppendAboutToSystemMenu();
    void OnSelchangeTabMode(NMHDR* header, LRESULT* result);
    void OnSelchangedTreeDirectory(NMHDR* header, LRESULT* result);
    void OnDropFilesTree(NMHDR* header, LRESULT* result);
    // The folder the window opens on: the command line's, else the Desktop.
    std::string StartFolder() const;
    void OnFileExit();
    void OnHelpAbout();

    bool m_listening = false;  // this window's tree hears of the folders that conversions write into
    std::vector<std::string> m_startPaths;  // the command line's files and folders, from the root
};
