// CPolyToMonoDlg: the Poly to Mono page: a folder's wave files, the chosen sources and their
// channels, the output folder, and "Convert", which runs the split job.
#pragma once

#include <string>

#include "job/ConvertJob.h"
#include "platform/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "polytomono/ChannelSelection.h"

class CDataExchange;
struct SplitRequest;

class CPolyToMonoDlg : public CDialog, public CConvertJob {
public:
    static constexpr int kChannelBoxes = 8;

    explicit CPolyToMonoDlg(CWnd* parent = nullptr);
    // Frees the records of the Source File rows.
    ~CPolyToMonoDlg() override;

    // Lists the wave files of folder in the File List; the Source File list stays as it is.
    void ShowFolder(const char* folder);
    // The channel boxes as the record of a Source File row says; -1 clears and disables them.
    void ShowChannels(int sourceRow);
    // Appends a File List row to the Source File list unless its path is listed already.
    void AddSourceRow(int fileRow);
    // Appends the file at path (from the command line or a drop) as "Add" would, and enables
    // "Convert".
    void AddSourceFile(const std::string& path);

    // The split job, on the progress dialog's worker thread.
    void RunConvert(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
                    CancelFlag* cancel) override;

    BOOL OnInitDialog() override;
    // Enter and Escape must neither close nor hide the page.
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(bool show) override;
    const MessageMap* GetMessageMap() const override;

    int m_nSel = -1;  // the remembered Source File row, -1 when none
    char m_szSrcFolder[platform::kMaxPath + 1] = {};
    char m_szOutFolder[platform::kMaxPath + 1] = {};
    CListCtrl m_listFile;
    CListCtrl m_listSource;
    CButton m_checkCh[kChannelBoxes];
    CButton* m_pCheck[kChannelBoxes];
    CEdit m_editOutFolder;
    ChannelSelection* m_pHead = nullptr;
    ChannelSelection* m_pCur = nullptr;  // working pointer while records are linked and unlinked
    ChannelSelection* m_pTail = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnButtonAll();
    void OnButtonAdd();
    void OnButtonRemove();
    void OnButtonClear();
    void OnButtonSelect();
    void OnButtonConvert();
    void OnCheckChannel(UINT id);
    void OnClickListSource(NMHDR* header, LRESULT* result);
    void OnKeydownListSource(NMHDR* header, LRESULT* result);
    void OnItemChangedListSource(NMHDR* header, LRESULT* result);
    void OnDropFilesListSource(NMHDR* header, LRESULT* result);
    // A Source File row and its record, unless a row has the path already.
    void AppendSource(const std::string& name, const std::string& path, uint16_t mask, int channels);

    ChannelSelection* RecordOf(int sourceRow) const;
    void FreeRecords();
    void EnableConvertIfSources();
    // The output folder edit's text into m_szOutFolder; a text too long for it leaves it empty.
    void CopyOutFolderText();
    SplitRequest ReadSplitRequest() const;
};
