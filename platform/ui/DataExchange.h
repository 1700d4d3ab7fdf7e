// Dialog data exchange: binds control numbers to member objects and moves texts in and out.
#pragma once

#include <string>

#include "platform/ui/WinTypes.h"

class CWnd;
class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;  // true: controls to members; false: members to controls
    CDialog* m_pDlgWnd;
};

// Binds control id of the dialog to the member object (once; later calls leave it bound).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// The text of control id to or from a member string.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
