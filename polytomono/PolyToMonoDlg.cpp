// The Poly to Mono page: collecting sources from folders, their channel choices, and the split.
#include "polytomono/PolyToMonoDlg.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/ArrowKeyRow.h"
#include "dialogs/FolderWritten.h"
#include "dialogs/OutputFolderBrowser.h"
#include "dialogs/ProgressDlg.h"
#include "job/JobTexts.h"
#include "job/MonoPath.h"
#include "job/OutputFile.h"
#include "job/OutputFolderCheck.h"
#include "job/RecordingInfo.h"
#include "job/RecordingSummary.h"
#include "job/SplitSource.h"
#include "platform/Find.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/UiThread.h"
#include "polytomono/ScanWaveFolder.h"
#include "polytomono/SplitJob.h"
#include "polytomono/WaveListRow.h"
#include "res/Resource.h"

namespace {

// Turns wave files, listed from a folder, dropped or passed by path, into a list of sources and
// hands that list to the split job. Rows enter through AppendSource, which ties each one to a heap
// record in a doubly linked list; the row's item data points to its record, and the dialog owns
// the records. Selecting a row makes the check boxes show its record, and a click on a box writes
// back into the record. Convert validates the output folder and opens the progress dialog, whose
// worker calls RunConvert; that copies rows, masks and folder on the UI thread before the job
// starts.
struct SourceColumn {
    const char* header;
    int widthPixels;
};

constexpr int kColumnNumber = 0;
constexpr int kColumnName = 1;
constexpr int kColumnPath = 2;
constexpr int kFileColumnChannels = 1;  // CH of the File List

constexpr std::array<SourceColumn, 3> kSourceColumns = {{
    {"No", 30},
    {"File Name", 100},
    {"File Path", 1000},
}};

constexpr DWORD kListStyles = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;

// Takes a position counted from 1, not a row index: the row at index 0 shows "1".
std::string RowNumber(int position)
{
    return std::to_string(position);
}

// The folder and the name with one separator, as JoinPath puts it. Kept whole when it is over
// the path limit, so the job can name the file it cannot open instead of a cut one.
std::string SourcePath(const char* folder, const char* name)
{
    // An empty folder gives a separator before the name, and a folder that already ends in one
    // gets no second.
    std::string path = folder;
    if (path.empty() || path.back() != platform::kSeparator) path += platform::kSeparator;
    return path + name;
}

// Whatever closes the box other than OK counts as Cancel, and the job then ends as Refused with
// the old files still in place.
Answer AskOverwrite(const std::string& text)
{
    return AfxMessageBox(text.c_str(), MB_OKCANCEL) == IDOK ? Answer::Ok : Answer::Cancel;
}

void Report(const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_OK);
}

}  // namespace

CPolyToMonoDlg::CPolyToMonoDlg(CWnd* parent) : CDialog(IDD_POLYTOMONO_DIALOG, parent)
{
    // The pointers refer to the dialog's own member boxes, so they live as long as the dialog and
    // are not deleted.
    for (int k = 0; k < kChannelBoxes; ++k) m_pCheck[k] = &m_checkCh[k];
}

CPolyToMonoDlg::~CPolyToMonoDlg()
{
    FreeRecords();
}

void CPolyToMonoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_SOURCE, m_listSource);
    DDX_Control(pDX, IDC_LIST_FILE, m_listFile);
    // Relies on the eight box ids being consecutive from IDC_CHECK_CH1, as do the clicked range in
    // the message map and OnCheckChannel.
    for (int k = 0; k < kChannelBoxes; ++k) DDX_Control(pDX, IDC_CHECK_CH1 + k, m_checkCh[k]);
    DDX_Control(pDX, IDC_EDIT_OUTFOLDER, m_editOutFolder);
}

const MessageMap* CPolyToMonoDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
                                {
                                    MapClicked(IDC_BUTTON_ALL, &CPolyToMonoDlg::OnButtonAll),
                                    MapClicked(IDC_BUTTON_ADD, &CPolyToMonoDlg::OnButtonAdd),
                                    MapClicked(IDC_BUTTON_REMOVE, &CPolyToMonoDlg::OnButtonRemove),
                                    MapClicked(IDC_BUTTON_CLEAR, &CPolyToMonoDlg::OnButtonClear),
                                    MapClicked(IDC_BUTTON_SELECT, &CPolyToMonoDlg::OnButtonSelect),
                                    MapClicked(IDC_BUTTON_CONVERT, &CPolyToMonoDlg::OnButtonConvert),
                                    MapClickedRange(IDC_CHECK_CH1, IDC_CHECK_CH8, &CPolyToMonoDlg::OnCheckChannel),
                                    MapNotify(NM_CLICK, IDC_LIST_SOURCE, &CPolyToMonoDlg::OnClickListSource),
                                    MapNotify(NM_RCLICK, IDC_LIST_SOURCE, &CPolyToMonoDlg::OnClickListSource),
                                    MapNotify(LVN_KEYDOWN, IDC_LIST_SOURCE, &CPolyToMonoDlg::OnKeydownListSource),
                                    MapNotify(NM_DROPFILES, IDC_LIST_SOURCE, &CPolyToMonoDlg::OnDropFilesListSource),
                                    MapNotify(LVN_ITEMCHANGED, IDC_LIST_SOURCE,
                                              &CPolyToMonoDlg::OnItemChangedListSource),
                                });
    return &map;
}

BOOL CPolyToMonoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int column = 0; column < static_cast<int>(kWaveListColumns.size()); ++column) {
        m_listFile.InsertColumn(column, kWaveListColumns[column].header, LVCFMT_LEFT,
                                kWaveListColumns[column].widthPixels);
    }
    m_listFile.SetExtendedStyle(kListStyles);
    for (int column = 0; column < static_cast<int>(kSourceColumns.size()); ++column) {
        m_listSource.InsertColumn(column, kSourceColumns[column].header, LVCFMT_LEFT,
                                  kSourceColumns[column].widthPixels);
    }
    m_listSource.SetExtendedStyle(kListStyles);
    m_listSource.DragAcceptFiles(true);
    // Convert stays disabled while there are no sources: EnableConvertIfSources turns it on, and
    // Remove and Clear turn it off again.
    GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(false);
    for (CButton* box : m_pCheck) box->EnableWindow(false);
    return true;
}

void CPolyToMonoDlg::OnOK()
{
}

void CPolyToMonoDlg::OnCancel()
{
}

void CPolyToMonoDlg::ShowFolder(const char* folder)
{
    // A folder over the path limit is not cut: a cut path would name another folder.
    const bool fits = platform::CopyPath(m_szSrcFolder, folder != nullptr ? folder : "") != 0;
    // The old rows go before the length check takes effect, so a folder that is too long leaves an
    // empty list and not the rows of the previous folder.
    m_listFile.DeleteAllItems();
    ShowChannels(-1);
    if (!fits) return;
    for (const WaveListRow& row : ScanWaveFolder(m_szSrcFolder)) {
        const std::array<std::string, 5> texts = WaveListTexts(row);
        const int item = m_listFile.InsertItem(m_listFile.GetItemCount(), texts[0].c_str());
        if (item < 0) continue;
        // Starts at 1 because InsertItem has already set the text of column 0.
        for (int column = 1; column < static_cast<int>(texts.size()); ++column) {
            m_listFile.SetItemText(item, column, texts[column].c_str());
        }
        // AddSourceRow reads this mask back when the row becomes a source, so the file is not
        // scanned again.
        m_listFile.SetItemData(item, row.channelMask);
        // The name's bytes, not the row's text: a name that is not valid UTF-8 shows in part,
        // and the text names no file then.
        m_listFile.SetItemBytes(item, row.fileName);
        char path[platform::kMaxPath + 1];
        RecordingInfo info;
        if (platform::JoinPath(path, m_szSrcFolder, row.fileName.c_str())) {
            ReadRecordingInfo(path, &info);
        } else {
            info.problem = file_text::kPathTooLong;
        }
        m_listFile.SetItemToolTip(item, FileListToolTip(row.fileName, info).c_str());
    }
}

void CPolyToMonoDlg::AddSourceRow(int fileRow)
{
    if (fileRow < 0 || fileRow >= m_listFile.GetItemCount()) return;
    const std::string name = m_listFile.GetItemBytes(fileRow);
    // The channel count comes from the CH text because the item data holds only the 16-bit mask,
    // which cannot express a count above 16.
    AppendSource(name, SourcePath(m_szSrcFolder, name.c_str()), static_cast<uint16_t>(m_listFile.GetItemData(fileRow)),
                 std::atoi(m_listFile.GetItemText(fileRow, kFileColumnChannels).c_str()));
}

void CPolyToMonoDlg::AddSourceFile(const std::string& path)
{
    const std::size_t slash = path.find_last_of(platform::kSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A file that cannot be read still gives a row, with its format fields at 0, so it is added
    // and the job reports the problem later.
    const WaveListRow row = ScanWaveFile(platform::FolderOf(path).c_str(), name.c_str());
    AppendSource(name, path, row.channelMask, row.channels);
    EnableConvertIfSources();
}

void CPolyToMonoDlg::AppendSource(const std::string& name, const std::string& path, uint16_t mask, int channels)
{
    const int count = m_listSource.GetItemCount();
    // Paths are compared byte for byte, so one file reached by two spellings gives two rows. A
    // repeated path leaves the existing row and its channel choice untouched.
    for (int row = 0; row < count; ++row) {
        const ChannelSelection* record = RecordOf(row);
        if (record != nullptr && record->filePath == path) return;
    }
    // With 3 rows present the new one goes in at index 3 and shows "4".
    const int item = m_listSource.InsertItem(count, RowNumber(count + 1).c_str());
    if (item < 0) return;
    m_listSource.SetItemText(item, kColumnName, name.c_str());
    m_listSource.SetItemText(item, kColumnPath, path.c_str());

    // Both masks start equal, so all channels the mask names are selected at first. The old tail
    // becomes the new record's predecessor.
    m_pCur = new ChannelSelection{mask, mask, m_pTail, nullptr, name, path};
    m_pCur->channels = channels;
    // An empty list has no tail; the new record is then the head as well.
    if (m_pTail != nullptr) {
        m_pTail->next = m_pCur;
    } else {
        m_pHead = m_pCur;
    }
    m_pTail = m_pCur;
    // The row only borrows the record. OnButtonRemove and FreeRecords delete it, so a row must not
    // outlive its record.
    m_listSource.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_pCur));
    m_pCur = nullptr;
}

// Files dropped from a file manager are added as "Add" adds them; folders among them are not files.
void CPolyToMonoDlg::OnDropFilesListSource(NMHDR* header, LRESULT* result)
{
    for (const std::string& path : reinterpret_cast<const NMDROPFILES*>(header)->paths) {
        if (!platform::IsFolderPath(path.c_str())) AddSourceFile(path);
    }
    *result = 0;
}

void CPolyToMonoDlg::OnButtonAll()
{
    const int count = m_listFile.GetItemCount();
    // Files already among the sources are skipped by AppendSource, so pressing the button twice
    // adds nothing new.
    for (int row = 0; row < count; ++row) AddSourceRow(row);
    EnableConvertIfSources();
}

void CPolyToMonoDlg::OnButtonAdd()
{
    POSITION position = m_listFile.GetFirstSelectedItemPosition();
    if (position == 0) {
        AfxMessageBox("Please select wave file first.");
        return;
    }
    while (position != 0) AddSourceRow(m_listFile.GetNextSelectedItem(position));
    EnableConvertIfSources();
}

void CPolyToMonoDlg::EnableConvertIfSources()
{
    // Only ever enables the button; adding rows can never make the list empty.
    if (m_listSource.GetItemCount() > 0) GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(true);
}

void CPolyToMonoDlg::OnButtonRemove()
{
    // Finds the first selected row; one press removes a single source.
    const int removed = m_listSource.GetNextItem(-1, LVNI_SELECTED);
    if (removed < 0) {
        AfxMessageBox("Please select source file first.");
        return;
    }
    const int count = m_listSource.GetItemCount();
    // Renumbers before the deletion, when each later row still has its old index. With 4 rows and
    // index 1 removed, the rows at 2 and 3 get "2" and "3", which are right once they move up to 1
    // and 2.
    for (int row = removed + 1; row < count; ++row) {
        m_listSource.SetItemText(row, kColumnNumber, RowNumber(row).c_str());
    }
    m_pCur = RecordOf(removed);
    if (m_pCur != nullptr) {
        // A record without a predecessor is the head and one without a successor is the tail, so
        // those ends must move when it leaves. Removing the sole record sets both to null.
        if (m_pCur->prev != nullptr) {
            m_pCur->prev->next = m_pCur->next;
        } else {
            m_pHead = m_pCur->next;
        }
        if (m_pCur->next != nullptr) {
            m_pCur->next->prev = m_pCur->prev;
        } else {
            m_pTail = m_pCur->prev;
        }
        delete m_pCur;
        m_pCur = nullptr;
    }
    m_listSource.DeleteItem(removed);
    // The list may pass the selection on to the row that moved up; none stays selected, as
    // the boxes show no row now.
    m_listSource.SetItemState(-1, 0, LVIS_SELECTED);
    // Indexes have shifted, so a remembered row could now mean another source; -1 also keeps
    // OnShowWindow from selecting it again.
    m_nSel = -1;
    ShowChannels(-1);
    if (m_listSource.GetItemCount() == 0) GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(false);
}

void CPolyToMonoDlg::OnButtonClear()
{
    // The rows go before the records, so no row is left pointing to a deleted record.
    m_listSource.DeleteAllItems();
    FreeRecords();
    m_nSel = -1;
    ShowChannels(-1);
    GetDlgItem(IDC_BUTTON_CONVERT)->EnableWindow(false);
}

void CPolyToMonoDlg::FreeRecords()
{
    while (m_pHead != nullptr) {
        m_pCur = m_pHead;
        // Steps to the next record before the delete, since the link is part of the record being
        // freed.
        m_pHead = m_pHead->next;
        delete m_pCur;
    }
    // With the head already null, this leaves a proper empty list, and the next AppendSource
    // starts afresh.
    m_pCur = nullptr;
    m_pTail = nullptr;
}

ChannelSelection* CPolyToMonoDlg::RecordOf(int sourceRow) const
{
    return reinterpret_cast<ChannelSelection*>(m_listSource.GetItemData(sourceRow));
}

void CPolyToMonoDlg::OnCheckChannel(UINT id)
{
    // Writes to the row selected now, not to m_nSel; that is why the selection handlers keep the
    // boxes in step with the list.
    const int row = m_listSource.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    ChannelSelection* record = RecordOf(row);
    // The third box gives k = 2 and bit 4.
    const int k = static_cast<int>(id) - IDC_CHECK_CH1;
    if (record == nullptr || k < 0 || k >= kChannelBoxes) return;
    // Only the clicked box's bit: the channels past 8, which no box shows, keep theirs.
    const auto bit = static_cast<uint16_t>(1u << k);
    // For a source with more than 16 channels this ends the default of splitting all channels;
    // from then on the mask decides, even if the box is set back.
    record->boxClicked = true;
    if (m_pCheck[k]->GetCheck() == BST_CHECKED) {
        record->selectedMask = static_cast<uint16_t>(record->selectedMask | bit);
    } else {
        // Unchecking the third box turns 0x00FF into 0x00FB. The cast is needed because the
        // integer operators widen both sides to int.
        record->selectedMask = static_cast<uint16_t>(record->selectedMask & ~bit);
    }
}

void CPolyToMonoDlg::ShowChannels(int sourceRow)
{
    // All boxes are reset first, so the early returns below leave them cleared and disabled.
    for (CButton* box : m_pCheck) {
        box->SetCheck(BST_UNCHECKED);
        box->EnableWindow(false);
        box->SetToolTip("");
    }
    if (sourceRow < 0 || sourceRow >= m_listSource.GetItemCount()) return;
    const ChannelSelection* record = RecordOf(sourceRow);
    if (record == nullptr) return;
    for (int k = 0; k < kChannelBoxes; ++k) {
        // The tick follows the user's choice and the enabling follows the file's channels, so an
        // unticked channel can still be ticked again.
        if (record->selectedMask & (1u << k)) m_pCheck[k]->SetCheck(BST_CHECKED);
        if (record->availableMask & (1u << k)) m_pCheck[k]->EnableWindow(true);
    }
    // Each box names its channel's track, as the recorder named it.
    RecordingInfo info;
    // Reads the file each time a row is shown, since the record keeps no track names.
    ReadRecordingInfo(record->filePath.c_str(), &info);
    for (int k = 0; k < kChannelBoxes; ++k) {
        // Boxes count from 0, tracks from 1.
        m_pCheck[k]->SetToolTip(PolyTrackName(info, k + 1).c_str());
    }
}

void CPolyToMonoDlg::OnClickListSource(NMHDR*, LRESULT* result)
{
    // The press has already moved the selection; a click on empty space has cleared it.
    m_nSel = m_listSource.GetNextItem(-1, LVNI_SELECTED);
    ShowChannels(m_nSel);
    *result = 0;
}

void CPolyToMonoDlg::OnKeydownListSource(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The list has not moved its selection yet: work out the row the arrow will select.
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
    if (key != VK_UP && key != VK_DOWN) return;
    // The selection mark is the starting row; RowAfterArrowKey gets m_nSel by address to move it
    // on.
    m_nSel = m_listSource.GetSelectionMark();
    if (RowAfterArrowKey(key, m_listSource.GetItemCount(), EmptyListDown::SelectsNothing, &m_nSel)) {
        ShowChannels(m_nSel);
    }
}

// Home, End, the page keys, typing a name and selections by program move the selection too;
// the boxes must then show the row that a click on a box writes into.
void CPolyToMonoDlg::OnItemChangedListSource(NMHDR*, LRESULT* result)
{
    m_nSel = m_listSource.GetNextItem(-1, LVNI_SELECTED);
    ShowChannels(m_nSel);
    *result = 0;
}

void CPolyToMonoDlg::OnShowWindow(bool show)
{
    CDialog::OnShowWindow(show);
    // Nothing to restore when the page is being hidden or no row is remembered.
    if (!show || m_nSel == -1) return;
    m_listSource.SetItemState(m_nSel, LVIS_SELECTED, LVIS_SELECTED);
    ShowChannels(m_nSel);
}

void CPolyToMonoDlg::CopyOutFolderText()
{
    // A text too long for the buffer is refused, never cut to a prefix that may name another folder.
    platform::CopyPath(m_szOutFolder, m_editOutFolder.GetWindowText().c_str());
}

void CPolyToMonoDlg::OnButtonSelect()
{
    CopyOutFolderText();
    // The edit is rewritten only when the chooser returns true; otherwise the typed text stays.
    if (ChooseOutputFolder(this, m_szOutFolder)) m_editOutFolder.SetWindowText(m_szOutFolder);
}

void CPolyToMonoDlg::OnButtonConvert()
{
    // Takes the text as it stands now, so a folder typed by hand counts without pressing Select.
    CopyOutFolderText();
    if (!IsValidOutputFolder(m_szOutFolder)) {
        AfxMessageBox("Invalid output folder path.");
        return;
    }
    // Must come before DoModal, because the job copies m_szOutFolder while that dialog runs.
    ResolveOutputFolder(m_szOutFolder);
    auto progress = std::make_unique<CProgressDlg>();
    progress->SetJob(this);
    progress->DoModal();
    progress.reset();
    // Called whatever the job's outcome, as a cancelled or failed split may already have finished
    // some mono files.
    NotifyFolderWritten(m_szOutFolder);
}

SplitRequest CPolyToMonoDlg::ReadSplitRequest() const
{
    SplitRequest request;
    const int count = m_listSource.GetItemCount();
    for (int row = 0; row < count; ++row) {
        const ChannelSelection* record = RecordOf(row);
        if (record == nullptr) {
            // Mask 0 without outputs makes the job write no mono file for this row.
            request.rows.push_back(
                {m_listSource.GetItemText(row, kColumnName), m_listSource.GetItemText(row, kColumnPath), uint16_t{0}});
            continue;
        }
        // The outputs stay empty here, which tells the job to derive the files from the mask.
        SplitRow split{record->fileName, record->filePath, record->selectedMask};
        // Past 16 channels the masks cannot name every channel: until a box is clicked, all go.
        if (record->channels > kSplitMaskChannels && !record->boxClicked) {
            // Cuts at the last dot, as the job does for its folder name: "a.b.wav" gives "a.b".
            // Without a dot the whole name is kept.
            const std::string stem = record->fileName.substr(0, record->fileName.find_last_of('.'));
            // A 24-channel source gets 24 outputs, where its mask could name only channels 1 to
            // 16.
            for (int channel = 1; channel <= record->channels; ++channel) {
                split.outputs.push_back({channel, MonoFileName(stem.c_str(), channel)});
            }
        }
        request.rows.push_back(std::move(split));
    }
    request.outFolder = m_szOutFolder;
    request.sync = kApplicationSyncsOutputs;
    return request;
}

void CPolyToMonoDlg::RunConvert(IStatusLine* statusLine1, IStatusLine* statusLine2, IProgressBar* progress,
                                CancelFlag* cancel)
{
    // The rows, their records and the output folder belong to the UI thread; it serves this
    // request from the progress dialog's modal loop.
    const SplitRequest request = ui::Sync([this] { return ReadSplitRequest(); });
    // Works from the copied request alone, so the job does not touch the list or the records. The
    // returned outcome can be dropped because failures are already shown through Report.
    RunSplitJob(request, statusLine1, statusLine2, progress, cancel, &AskOverwrite, &Report);
}
