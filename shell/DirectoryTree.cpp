// The folder tree: the computer, the drive "/" and lazily listed folders.
#include "shell/DirectoryTree.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Find.h"
#include "platform/Path.h"
#include "platform/ui/Shell.h"

namespace {

// The computer has one drive, the root; its item text is the root itself.
constexpr const char* kDriveRoots[] = {"/"};

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Hidden folders are never listed; "." and ".." count as hidden.
bool IsListedFolder(const platform::FindData& entry)
{
    return entry.isDirectory && !entry.isHidden && !IsDotEntry(entry.name);
}

// The pieces of a path as the tree's levels: "/" for the drive, then each folder name, matched
// exactly (the drive "/" has no case to fold). Empty pieces ("//", a trailing "/") are skipped.
std::vector<std::string> PathPieces(const char* path)
{
    std::vector<std::string> pieces;
    char work[platform::kMaxPath + 1];
    if (!platform::CopyPath(work, path)) return pieces;
    if (work[0] == platform::kSeparator) pieces.emplace_back(1, platform::kSeparator);
    const char separators[] = {platform::kSeparator, '\0'};
    char* context = nullptr;
    for (char* piece = platform::Tokenize(work, separators, &context); piece != nullptr;
         piece = platform::Tokenize(nullptr, separators, &context)) {
        pieces.emplace_back(piece);
    }
    return pieces;
}

}  // namespace

CDirectoryTree::~CDirectoryTree() = default;

const MessageMap* CDirectoryTree::GetMessageMap() const
{
    static const MessageMap map(CTreeCtrl::GetMessageMap(),
                                {
                                    MapNotifyReflect(TVN_ITEMEXPANDING, &CDirectoryTree::OnItemExpanding),
                                    MapNotifyReflect(TVN_KEYDOWN, &CDirectoryTree::OnKeyDown),
                                });
    return &map;
}

int CDirectoryTree::Initialize()
{
    DeleteItem(TVI_ROOT);
    if (!AttachSystemImageList()) return 0;
    if (!InsertComputerItem()) return 0;
    if (!InsertDrives()) return 0;
    Expand(GetRootItem(), TVE_EXPAND);
    return 1;
}

int CDirectoryTree::AttachSystemImageList()
{
    if (GetImageList(TVSIL_NORMAL) != nullptr) {
        SetImageList(nullptr, TVSIL_NORMAL);
        m_imageList.Detach();
    }
    HIMAGELIST systemList = GetSystemImageList();
    if (systemList == nullptr) return 0;
    m_imageList.Attach(systemList);
    SetImageList(&m_imageList, TVSIL_NORMAL);
    return 1;
}

int CDirectoryTree::InsertComputerItem()
{
    const char* name = GetComputerDisplayName();
    if (name == nullptr) return 0;
    const int icon = GetComputerIconIndex();
    return InsertItem(name, icon, icon, TVI_ROOT, TVI_LAST) != nullptr ? 1 : 0;
}

int CDirectoryTree::InsertDrives()
{
    HTREEITEM computer = GetRootItem();
    for (const char* root : kDriveRoots) {
        int normalIndex = 0;
        int openIndex = 0;
        if (!GetIconIndices(root, &normalIndex, &openIndex)) return 0;
        HTREEITEM drive = InsertItem(root, normalIndex, openIndex, computer, TVI_LAST);
        if (drive != nullptr && HasSubfolder(root)) InsertItem("", drive, TVI_LAST);
    }
    return 1;
}

int CDirectoryTree::HasSubfolder(const char* path)
{
    int found = 0;
    platform::ForEachEntry(path, "*.*", [&found](const platform::FindData& entry) {
        if (entry.isDirectory && !IsDotEntry(entry.name)) found = 1;
        return found == 0;
    });
    return found;
}

int CDirectoryTree::GetIconIndices(const char* path, int* normalIndex, int* openIndex)
{
    int normal = 0;
    int open = 0;
    if (!GetFileIconIndices(path, &normal, &open)) return 0;
    *normalIndex = normal;
    *openIndex = open;
    return 1;
}

void CDirectoryTree::DeleteChildren(HTREEITEM item)
{
    // The selection cannot stay on an item that goes: it moves up to the folder being listed,
    // as closing a folder moves it, and the window is told once instead of once per child.
    HTREEITEM selected = GetSelectedItem();
    for (HTREEITEM level = selected != nullptr ? GetParentItem(selected) : nullptr; level != nullptr;
         level = GetParentItem(level)) {
        if (level == item) {
            SelectItem(item);
            break;
        }
    }
    for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteItem(child);
        child = next;
    }
}

int CDirectoryTree::FillChildren(HTREEITEM item, const char* path)
{
    if (item == nullptr || GetParentItem(item) == nullptr) return 0;
    char folder[platform::kMaxPath + 1];
    if (path != nullptr) {
        if (!platform::CopyPath(folder, path)) folder[0] = '\0';
    } else {
        GetItemPath(item, folder);
    }
    DeleteChildren(item);
    if (folder[0] == '\0') return 0;

    return platform::ForEachEntry(folder, "*.*", [&](const platform::FindData& entry) {
        if (IsListedFolder(entry)) InsertFolderItem(item, folder, entry.name);
        return true;
    });
}

HTREEITEM CDirectoryTree::InsertFolderItem(HTREEITEM parent, const char* folder, const char* name)
{
    char childPath[platform::kMaxPath + 1];
    // A child whose path would not fit could never be opened or handed on: it is left out.
    if (!platform::JoinPath(childPath, folder, name)) return nullptr;
    int normalIndex = kIconFolder;
    int openIndex = kIconFolderOpen;
    if (!GetIconIndices(childPath, &normalIndex, &openIndex)) {
        normalIndex = kIconFolder;
        openIndex = kIconFolderOpen;
    }
    HTREEITEM child = InsertItem(name, normalIndex, openIndex, parent, TVI_SORT);
    if (child != nullptr && HasSubfolder(childPath)) InsertItem("", child, TVI_LAST);
    return child;
}

HTREEITEM CDirectoryTree::FindFolderItem(const char* path) const
{
    const std::vector<std::string> pieces = PathPieces(path);
    HTREEITEM computer = GetRootItem();
    if (pieces.empty() || computer == nullptr) return nullptr;
    HTREEITEM item = GetChildItem(computer);
    for (std::size_t next = 0; item != nullptr;) {
        if (GetItemBytes(item) != pieces[next]) {
            item = GetNextSiblingItem(item);
        } else if (++next == pieces.size()) {
            return item;
        } else {
            item = GetChildItem(item);
        }
    }
    return nullptr;
}

int CDirectoryTree::RefreshFolder(const char* path)
{
    if (!platform::IsPathWithinLimit(path)) return 0;
    HTREEITEM item = FindFolderItem(path);
    if (item == nullptr) return 0;
    if ((GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) {
        // A closed folder lists itself afresh when it is opened; it only needs its button.
        if (GetChildItem(item) == nullptr && HasSubfolder(path)) InsertItem("", item, TVI_LAST);
        return 1;
    }
    platform::ForEachEntry(path, "*.*", [&](const platform::FindData& entry) {
        if (!IsListedFolder(entry)) return true;
        for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
            if (GetItemBytes(child) == entry.name) return true;
        }
        InsertFolderItem(item, path, entry.name);
        return true;
    });
    return 1;
}

void CDirectoryTree::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // Collapsing keeps the children; the next expansion lists them afresh.
    if (change->action == TVE_EXPAND) FillChildren(change->itemNew.hItem, nullptr);
    *result = 0;
}

// Right opens the selected folder. One that had no subfolder when it was listed has no children
// to open, yet may have one now: it is looked at again first, so the key opens what is there.
void CDirectoryTree::OnKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey != VK_RIGHT) return;
    HTREEITEM selected = GetSelectedItem();
    if (selected == nullptr || GetChildItem(selected) != nullptr) return;
    char path[platform::kMaxPath + 1];
    GetItemPath(selected, path);
    RefreshFolder(path);
}

void CDirectoryTree::GetItemPath(HTREEITEM item, char* path) const
{
    std::string result;
    bool firstPiece = true;
    HTREEITEM computer = GetRootItem();
    while (item != nullptr && item != computer) {
        std::string piece = GetItemBytes(item);
        // The drive's text "/" already ends in the separator.
        if (!firstPiece && piece.find(platform::kSeparator) == std::string::npos) piece += platform::kSeparator;
        result.insert(0, piece);
        firstPiece = false;
        item = GetParentItem(item);
    }
    // Refused, never cut: a path longer than the limit gives the empty text.
    if (!platform::CopyPath(path, result.c_str())) path[0] = '\0';
}

int CDirectoryTree::SelectPath(const char* path, int firstVisible)
{
    if (!platform::IsPathWithinLimit(path)) return 0;
    // A drive's root is not found this way, so "/" cannot be selected by path.
    platform::FindData found;
    platform::FindHandle search = platform::FindFirst(path, &found);
    if (search == nullptr) return 0;
    platform::FindClose(search);
    if (!found.isDirectory) return 0;

    const std::vector<std::string> pieces = PathPieces(path);
    if (pieces.empty()) return 0;
    HTREEITEM computer = GetRootItem();
    if (computer == nullptr) return 0;
    std::size_t next = 0;
    HTREEITEM item = GetChildItem(computer);
    while (item != nullptr) {
        if (GetItemBytes(item) != pieces[next]) {
            item = GetNextSiblingItem(item);
            continue;
        }
        if (++next == pieces.size()) {
            SelectItem(item);
            if (firstVisible) SelectSetFirstVisible(item);
            return 1;
        }
        // Opening a closed level lists its children; one already open, or one with nothing to
        // open, is listed here. The first child is taken after it.
        if (GetChildItem(item) == nullptr || (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) {
            FillChildren(item, nullptr);
        }
        Expand(item, TVE_EXPAND);
        item = GetChildItem(item);
    }
    return 0;
}
