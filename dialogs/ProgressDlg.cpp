// The progress dialog: the worker starts once the dialog is up, and its close request ends the dialog.
#include "dialogs/ProgressDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PostedUpdate.h"
#include "platform/ui/WinThread.h"
#include "res/Resource.h"

namespace {

// A timer of no delay ticks at the modal loop's first turn, once the dialog is shown: the job
// starts without a fixed wait, and the dialog is up before the job's first question can be.
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelayMs = 0;

}  // namespace

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(IDD_PROGRESS_DIALOG, parent)
{
}

CProgressDlg::~CProgressDlg()
{
    m_thread.reset();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATIC_STATUS1, m_statusLine1);
    DDX_Control(pDX, IDC_STATIC_STATUS2, m_statusLine2);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

const MessageMap* CProgressDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
                                {
                                    MapClicked(IDC_BUTTON_CANCEL, &CProgressDlg::OnButtonCancel),
                                });
    return &map;
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_statusLine1.SetWindowText("");
    m_statusLine2.SetWindowText("");
    // Empty until the job sets a range of its own.
    m_progress.CProgressCtrl::SetRange(static_cast<uint16_t>(0), static_cast<uint16_t>(1));
    m_progress.CProgressCtrl::SetPos(0);
    SetTimer(kStartTimer, kStartDelayMs);
    return true;
}

// Enter and Escape must not end the dialog while a job runs.
void CProgressDlg::OnOK()
{
}

void CProgressDlg::OnCancel()
{
}

void CProgressDlg::OnButtonCancel()
{
    m_cancel.store(1, std::memory_order_relaxed);
}

void CProgressDlg::OnTimer(UINT_PTR id)
{
    if (id == kStartTimer) {
        KillTimer(kStartTimer);
        m_thread = AfxBeginThread(&CProgressDlg::ConvertThreadProc, this);
        if (m_thread == nullptr) {
            AfxMessageBox("Could not start the conversion.");
            EndDialog(0);
        }
    }
    CDialog::OnTimer(id);
}

UINT CProgressDlg::ConvertThreadProc(void* param)
{
    auto* dialog = static_cast<CProgressDlg*>(param);
    if (dialog->m_job != nullptr) {
        dialog->m_job->RunConvert(&dialog->m_statusLine1, &dialog->m_statusLine2, &dialog->m_progress,
                                  &dialog->m_cancel);
    }
    // The only close request the dialog obeys; after it the worker touches nothing of the dialog.
    dialog->PostMessage(WM_CLOSE);
    return 0;
}

void CProgressDlg::OnClose()
{
    // The job's last texts and position may still wait for their turn to be painted.
    ui::PostedUpdate::FlushAll();
    EndDialog(0);
    CDialog::OnClose();
}

// The window system's close (Alt+F4) would end the dialog while the job still uses it.
void CProgressDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE) return;
    CDialog::OnSysCommand(id, lParam);
}
