// DDX helpers.
#include "platform/ui/DataExchange.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WndLink.h"

// Links a dialog's numbered controls to its members during a data exchange. DDX_Control attaches a
// widget whichever way the exchange runs, while DDX_Text follows m_bSaveAndValidate and leaves the
// string untouched without a control.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    ui::Sync([&] {
        if (control.GetWidget() != nullptr) return;
        if (QWidget* widget = ui::FindControl(pDX->m_pDlgWnd->GetWidget(), id)) control.Attach(widget);
    });
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value.c_str());
    }
}
