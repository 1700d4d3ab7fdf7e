// CAboutDlg: the About box (template 100), ended by its OK button.
#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};
