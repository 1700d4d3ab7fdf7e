// Shell icons from the Qt style (the icon theme first, where one is installed).
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <cstring>
#include <sys/stat.h>

#include "platform/Path.h"

namespace {

// Supplies the icons of a folder tree from one shared list, built on the first call to
// GetSystemImageList. GetFileIconIndices and GetComputerIconIndex only hand out indices into that
// list, so the order in which icons are added has to match the kIcon* constants.
QIcon ThemedIcon(const char* themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
}

}  // namespace

HIMAGELIST GetSystemImageList()
{
    static HIMAGELIST list = [] {
        HIMAGELIST icons = CreateSharedImageList(16, 16);
        // The order gives the kIcon* indices.
        AddToImageList(icons, ThemedIcon("text-x-generic", QStyle::SP_FileIcon));
        AddToImageList(icons, ThemedIcon("folder", QStyle::SP_DirClosedIcon));
        AddToImageList(icons, ThemedIcon("folder-open", QStyle::SP_DirOpenIcon));
        AddToImageList(icons, ThemedIcon("drive-harddisk", QStyle::SP_DriveHDIcon));
        AddToImageList(icons, ThemedIcon("computer", QStyle::SP_ComputerIcon));
        return icons;
    }();
    return list;
}

int GetFileIconIndices(const char* path, int* normalIndex, int* openIndex)
{
    // Each return of 0 leaves both index outputs untouched, so the caller must check the result
    // before using them.
    if (path == nullptr || std::strlen(path) > platform::kMaxPath) return 0;
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link
    // gives 0.
    if (::stat(path, &info) != 0) return 0;
    // The comparison is by text, so a mount point below the root gets the folder icons.
    if (std::strcmp(path, "/") == 0) {
        *normalIndex = *openIndex = kIconDrive;
    } else if (S_ISDIR(info.st_mode)) {
        *normalIndex = kIconFolder;
        *openIndex = kIconFolderOpen;
    } else {
        *normalIndex = *openIndex = kIconFile;
    }
    return 1;
}

const char* GetComputerDisplayName()
{
    return "Computer";
}

int GetComputerIconIndex()
{
    return kIconComputer;
}
