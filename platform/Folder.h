// Folders held open by descriptor, and the entry calls made through them (create, rename, delete).
#pragma once

#include <string>
#include <vector>

#include "platform/FileLocks.h"

namespace platform {

// An open folder descriptor, closed with its object. -1 when none is held.
class FolderDescriptor {
public:
    FolderDescriptor() = default;
    explicit FolderDescriptor(int fd) : m_fd(fd) {}
    ~FolderDescriptor();
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes what is held and takes fd.
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// Opens the folder at path (a link to a folder is followed: the user chose it). A folder that
// may be written but not read is opened as a path (O_PATH): entries can be made, renamed and
// removed through it, but not listed, and it cannot be flushed. -1 with errno on failure.
int OpenFolder(const char* path);

// 0 for a folder that OpenFolder could only open as a path.
int IsFolderReadable(int folder);

// Opens the entry name of folder as a folder without following a link: a link or anything
// that is not a folder fails (errno ELOOP or ENOTDIR). -1 on failure.
int OpenSubfolder(int folder, const char* name);

// Creates the folder name in folder, mode 0777 less the umask. 1 on success; 0 with errno
// (EEXIST when an entry of that name is there already).
int MakeSubfolder(int folder, const char* name);

// What stands under name in folder, links not followed.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind EntryKindAt(int folder, const char* name);

// What the file system answers for the exact name in folder, links not followed, and the name
// that entry has on disk in *onDisk: name itself, except on a case-folding file system (a
// recorder's FAT or exFAT card), which answers for an entry spelt in another case too. On a
// case-sensitive file system an entry that differs from name only in case is another entry and
// gives None here.
EntryKind EntryOnDiskAt(int folder, const char* name, std::string* onDisk);

// The names in folder, "." and ".." left out, in directory order.
std::vector<std::string> EntryNamesAt(int folder);

// Renames from onto to, both in folder; an entry at to is replaced in one step. 1 on success,
// 0 with errno.
int RenameAt(int folder, const char* from, const char* to);

// Removes the file (or link) name of folder. 1 on success, 0 with errno.
int UnlinkAt(int folder, const char* name);

// Writes the folder's entries to the device, so a rename in it survives a power cut. 0 with
// errno; EACCES for a folder opened only as a path.
int SyncFolder(int folder);

// Takes an advisory lock (flock) on the open folder for as long as the descriptor stays open:
// shared beside other shared ones, exclusive beside none. 1 when taken (also on a file system
// that keeps no locks, see LockNoteDue); 0 with errno EWOULDBLOCK when another descriptor (of
// this process or another) holds one that excludes it, or with the lock call's own errno.
int LockFolder(int folder, LockMode mode);

// After a refused exclusive LockFolder: 1 when only shared locks stand in its way (readers).
int FolderHasOnlyReaders(int folder);

}  // namespace platform
