// CDirectoryTree: the folder tree of the main window, listing each folder's subfolders as it opens.
#pragma once

#include "platform/ui/ImageList.h"
#include "platform/ui/TreeCtrl.h"

// One computer item, the drive "/" under it and, level by level, the folders below. A folder's
// children are read from the file system every time it is expanded; until then a placeholder
// child stands in for them so that the tree shows an expand button. Nothing is cached.
class CDirectoryTree : public CTreeCtrl {
public:
    CDirectoryTree() = default;
    ~CDirectoryTree() override;

    // Empties the tree and builds the computer item and the drive items; 0 when the system
    // image list, the computer item or a drive's icons cannot be had (what was inserted stays).
    int Initialize();
    // Opens the tree down to the folder at path and selects it; a nonzero firstVisible also
    // scrolls it to the top. 0 when path is no folder or some level of it is not in the tree
    // (hidden folders, names that differ in case); the levels opened on the way stay open.
    int SelectPath(const char* path, int firstVisible);
    // The item's full path into path (260 bytes): "" for the computer item or no item, "/" for
    // the drive, "/home/user" below it.
    void GetItemPath(HTREEITEM item, char* path) const;
    // Replaces the item's children with the current subfolders of its folder (path, or the
    // item's own path when null). 0 for the computer item, or when the folder cannot be searched:
    // the item then has no children.
    int FillChildren(HTREEITEM item, const char* path);
    // After something wrote into the folder at path: an open item of it lists the subfolders that
    // are new (the others and their open levels stay as they are), a closed one without children
    // gets an expand button when it now has a subfolder. 0 when the folder has no item in the tree.
    int RefreshFolder(const char* path);
    // 1 when the folder at path has a subfolder; hidden ones count.
    static int HasSubfolder(const char* path);
    // The small icon and small open icon of path, as indices into the system image list.
    static int GetIconIndices(const char* path, int* normalIndex, int* openIndex);

    int AttachSystemImageList();
    int InsertComputerItem();
    int InsertDrives();

    const MessageMap* GetMessageMap() const override;

private:
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnKeyDown(NMHDR* header, LRESULT* result);
    void DeleteChildren(HTREEITEM item);
    // The item of the folder at path among the items the tree holds, nullptr when none.
    HTREEITEM FindFolderItem(const char* path) const;
    HTREEITEM InsertFolderItem(HTREEITEM parent, const char* folder, const char* name);

    CImageList m_imageList;
};
