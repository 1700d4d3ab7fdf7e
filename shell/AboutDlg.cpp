// The About box: icon, version line and notice come from its template.
#include "shell/AboutDlg.h"

#include "res/Resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent)
{
}
