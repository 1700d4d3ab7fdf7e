// CMonoToPolyDlg: the "Mono to Poly" page: the mono sets of a folder, the channel lamps, the layout and "Convert".
#pragma once

#include <string>

#include "monotopoly/CheckLamp.h"
#include "platform/Path.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "res/Resource.h"
#include "job/ConvertJob.h"

class CDataExchange;

class CMonoToPolyDlg : public CDialog, public CConvertJob {
public:
    enum { IDD = IDD_MONOTOPOLY_DIALOG };
    static constexpr int kChannelCount = 8;

    explicit CMonoToPolyDlg(CWnd* parent = nullptr);

    // Lists the mono sets of path; the remembered row, "Convert", the layout and the output
    // folder stay as they were.
    void ShowFolder(const char* path);
    // Brings the Convert File box, "Convert" and the lamps in line with row index (-1: none).
    // A row that does not exist reads as empty text.
    void SelectTarget(int index);

    // The merge job, on the progress dialog's worker thread.
    void RunConvert(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
                    CancelFlag* cancel) override;

    BOOL OnInitDialog() override;
    // Enter and Escape neither close nor hide the page.
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(bool show) override;
    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nSel = -1;
    char m_szSrcFolder[platform::kMaxPath + 1] = "";
    char m_szOutFolder[platform::kMaxPath + 1] = "";
    std::string m_strTarget;
    CEdit m_editOutFolder;
    CListCtrl m_listTarget;
    CCheckLamp m_lamp[kChannelCount];

private:
    void OnClickListTarget(NMHDR* header, LRESULT* result);
    void OnKeydownListTarget(NMHDR* header, LRESULT* result);
    void OnItemchangedListTarget(NMHDR* header, LRESULT* result);
    void OnButtonSelect();
    void OnButtonConvert();

    void TurnLampsOff();
    // The lamp's tooltip, and its label's.
    void SetLampToolTip(int k, const std::string& text);
    int SelectedLayout() const;
};
