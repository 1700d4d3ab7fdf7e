// CProgressDlg: runs one conversion job on a worker thread, with two status lines, a bar and "Cancel".
#pragma once

#include <memory>

#include "job/ConvertJob.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PostedText.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Static.h"

class CDataExchange;
class CWinThread;

class CProgressDlg : public CDialog {
public:
    // A status line of the dialog, written by the job. The job's texts are posted: the line
    // shows the latest one, and the job never waits for it to be painted.
    class CStatusLine : public CStatic, public IStatusLine {
    public:
        void SetText(const char* text) override { m_posted.Set(text); }

    private:
        ui::PostedText m_posted{*this};
    };

    // The dialog's bar as the job's progress sink (the bar posts what the job sets).
    class CProgressBar : public CProgressCtrl, public IProgressBar {
    public:
        void SetRange(uint32_t lower, uint32_t upper) override { SetRange32(lower, upper); }
        void SetPos(uint32_t position) override { CProgressCtrl::SetPos(position); }
    };

    // Without a parent the framework makes the main window the owner.
    explicit CProgressDlg(CWnd* parent = nullptr);
    // Waits for the worker thread, which by then has posted its close request and touches nothing more.
    ~CProgressDlg() override;

    void SetJob(CConvertJob* job) { m_job = job; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override;

    CancelFlag m_cancel{0};
    CStatusLine m_statusLine1;
    CStatusLine m_statusLine2;
    CProgressBar m_progress;
    CConvertJob* m_job = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static UINT ConvertThreadProc(void* param);
    void OnButtonCancel();

    std::unique_ptr<CWinThread> m_thread;
};
