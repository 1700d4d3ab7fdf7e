// The Mono to Poly page: target list, lamps and layout on the UI thread; the merge on the worker.
#include "monotopoly/MonoToPolyDlg.h"

#include <array>
#include <memory>
#include <vector>

#include "dialogs/ArrowKeyRow.h"
#include "dialogs/FolderWritten.h"
#include "dialogs/OutputFolderBrowser.h"
#include "dialogs/ProgressDlg.h"
#include "job/MonoPath.h"
#include "job/OutputFile.h"
#include "job/OutputFolderCheck.h"
#include "job/RecordingInfo.h"
#include "monotopoly/FindMonoStems.h"
#include "monotopoly/MergeJob.h"
#include "monotopoly/ProbeChannels.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Notify.h"

namespace {

// The edit's text into a path buffer; a text over the path limit is refused (buffer empty), never cut.
bool ReadPath(const CEdit& edit, char* path)
{
    const std::string text = edit.GetWindowText();
    return platform::CopyPath(path, text.c_str()) != 0;
}

}  // namespace

CMonoToPolyDlg::CMonoToPolyDlg(CWnd* parent) : CDialog(IDD, parent)
{
}

void CMonoToPolyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_TARGET, m_listTarget);
    DDX_Control(pDX, IDC_EDIT_OUTFOLDER, m_editOutFolder);
    for (int k = 0; k < kChannelCount; ++k) DDX_Control(pDX, IDC_LAMP_CH1 + k, m_lamp[k]);
    DDX_Text(pDX, IDC_STATIC_TARGET, m_strTarget);
}

const MessageMap* CMonoToPolyDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
                                {
                                    MapNotify(NM_CLICK, IDC_LIST_TARGET, &CMonoToPolyDlg::OnClickListTarget),
                                    MapNotify(NM_RCLICK, IDC_LIST_TARGET, &CMonoToPolyDlg::OnClickListTarget),
                                    MapNotify(LVN_KEYDOWN, IDC_LIST_TARGET, &CMonoToPolyDlg::OnKeydownListTarget),
                                    MapNotify(LVN_ITEMCHANGED, IDC_LIST_TARGET,
                                              &CMonoToPolyDlg::OnItemchangedListTarget),
                                    MapClicked(IDC_BUTTON_SELECT, &CMonoToPolyDlg::OnButtonSelect),
                                    MapClicked(IDC_BUTTON_CONVERT, &CMonoToPolyDlg::OnButtonConvert),
                                });
    return &map;
}

BOOL CMonoToPolyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_listTarget.InsertColumn(0, "Target File", LVCFMT_LEFT, 150);
    m_listTarget.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    TurnLampsOff();
    static_cast<CButton*>(GetDlgItem(IDC_RADIO_VDBWF1))->SetCheck(BST_CHECKED);
    GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(false);
    return true;
}

void CMonoToPolyDlg::OnOK()
{
}

void CMonoToPolyDlg::OnCancel()
{
}

void CMonoToPolyDlg::TurnLampsOff()
{
    for (int k = 0; k < kChannelCount; ++k) {
        m_lamp[k].SetState(0);
        SetLampToolTip(k, "");
    }
}

void CMonoToPolyDlg::SetLampToolTip(int k, const std::string& text)
{
    m_lamp[k].SetToolTip(text.c_str());
    // The "CH" label beside the lamp follows it in the template; the pointer rests on either.
    if (CWnd* label = m_lamp[k].GetWindow(GW_HWNDNEXT)) label->SetToolTip(text.c_str());
}

void CMonoToPolyDlg::ShowFolder(const char* path)
{
    // An over-long path lists nothing: an empty folder would stand for the root.
    const bool fits = platform::CopyPath(m_szSrcFolder, path) != 0;
    m_listTarget.DeleteAllItems();
    TurnLampsOff();
    m_strTarget.clear();
    UpdateData(false);
    if (!fits) return;
    const std::vector<std::string> stems = FindMonoStems(m_szSrcFolder);
    for (const std::string& stem : stems) {
        const int row = m_listTarget.InsertItem(m_listTarget.GetItemCount(), stem.c_str());
        // The stem travels as its bytes: a name that is not UTF-8 shows only in part in the text.
        if (row >= 0) m_listTarget.SetItemBytes(row, stem);
    }
}

void CMonoToPolyDlg::SelectTarget(int index)
{
    TurnLampsOff();
    const std::string stem = index == -1 ? std::string() : m_listTarget.GetItemBytes(index);
    m_strTarget = stem;
    UpdateData(false);
    CWnd* convert = GetDlgItem(IDC_BUTTON_CONVERT);
    if (index == -1) {
        convert->EnableWindow(false);
        return;
    }
    convert->EnableWindow(true);
    const std::array<bool, 8> present = ProbeChannels(m_szSrcFolder, stem.c_str());
    for (int k = 0; k < kChannelCount; ++k) {
        if (!present[k]) continue;
        m_lamp[k].SetState(1);
        // The lamp names the track that its channel file carries.
        char path[platform::kMaxPath + 1];
        RecordingInfo info;
        if (BuildMonoPath(path, m_szSrcFolder, stem.c_str(), k + 1)) {
            ReadRecordingInfo(path, &info);
            SetLampToolTip(k, MonoTrackName(info, k + 1));
        }
    }
}

void CMonoToPolyDlg::OnClickListTarget(NMHDR*, LRESULT* result)
{
    // A click on empty space has already cleared the single selection.
    m_nSel = m_listTarget.GetNextItem(-1, LVNI_SELECTED);
    SelectTarget(m_nSel);
    *result = 0;
}

// The list sends this before it moves its selection, so the row the key will select is worked out here.
void CMonoToPolyDlg::OnKeydownListTarget(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
    if (key != VK_UP && key != VK_DOWN) return;
    m_nSel = m_listTarget.GetSelectionMark();
    if (RowAfterArrowKey(key, m_listTarget.GetItemCount(), EmptyListDown::SelectsRowZero, &m_nSel)) {
        SelectTarget(m_nSel);
    }
}

// Every other way of moving the selection (Home, End, the page keys, typing a name, the list's own
// arrow moves) is followed too, so the stem the merge reads from the list and the lamps it reads
// for the channels always belong to the same set.
void CMonoToPolyDlg::OnItemchangedListTarget(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    if (change->uNewState & LVIS_SELECTED) {
        m_nSel = change->iItem;
    } else if (m_listTarget.GetSelectedCount() == 0) {
        m_nSel = -1;
    } else {
        return;  // the row that takes over the selection reports itself
    }
    SelectTarget(m_nSel);
}

void CMonoToPolyDlg::OnShowWindow(bool show)
{
    CDialog::OnShowWindow(show);
    // The main window has just rebuilt the list from the tree's folder: the remembered index
    // selects whatever row now stands there, or none.
    if (show && m_nSel != -1) {
        m_listTarget.SetItemState(m_nSel, LVIS_SELECTED, LVIS_SELECTED);
        SelectTarget(m_nSel);
    }
}

void CMonoToPolyDlg::OnButtonSelect()
{
    ReadPath(m_editOutFolder, m_szOutFolder);
    if (ChooseOutputFolder(this, m_szOutFolder)) m_editOutFolder.SetWindowText(m_szOutFolder);
}

void CMonoToPolyDlg::OnButtonConvert()
{
    if (m_strTarget.empty()) {
        AfxMessageBox("Please select target file first.");
        return;
    }
    if (!ReadPath(m_editOutFolder, m_szOutFolder) || !IsValidOutputFolder(m_szOutFolder)) {
        AfxMessageBox("Invalid output folder path.");
        return;
    }
    ResolveOutputFolder(m_szOutFolder);
    auto progress = std::make_unique<CProgressDlg>();
    progress->SetJob(this);
    progress->DoModal();
    progress.reset();
    NotifyFolderWritten(m_szOutFolder);
}

int CMonoToPolyDlg::SelectedLayout() const
{
    if (static_cast<CButton*>(GetDlgItem(IDC_RADIO_VDBWF1))->GetCheck() == BST_CHECKED) return 1;
    if (static_cast<CButton*>(GetDlgItem(IDC_RADIO_VDBWF2))->GetCheck() == BST_CHECKED) return 2;
    return 3;
}

// On the worker: the list and the radio buttons are read through the framework, which carries each
// call to the UI thread; the lamps are read directly, as nothing changes them while the modal
// progress dialog is up.
void CMonoToPolyDlg::RunConvert(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
                                CancelFlag* cancel)
{
    MergeRequest request;
    POSITION position = m_listTarget.GetFirstSelectedItemPosition();
    if (position != 0) {
        request.hasStem = true;
        request.stem = m_listTarget.GetItemBytes(m_listTarget.GetNextSelectedItem(position));
    }
    request.srcFolder = m_szSrcFolder;
    request.outFolder = m_szOutFolder;
    for (int k = 0; k < kChannelCount; ++k) request.present[k] = m_lamp[k].GetState() != 0;
    request.layout = SelectedLayout();
    request.sync = kApplicationSyncsOutputs;
    RunMergeJob(
        request, statusLine1, statusLine2, progress, cancel,
        [](const std::string& text) {
            return AfxMessageBox(text.c_str(), MB_OKCANCEL) == IDOK ? Answer::Ok : Answer::Cancel;
        },
        [](const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); });
}
