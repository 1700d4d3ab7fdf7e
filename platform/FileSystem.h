// File system operations beyond handles: delete, create a folder, the volume test.
#pragma once

namespace platform {

// Deletes a file (the exact name, else the first case-blind match). 1 on
// success; a folder, or a file held open without sharing, is not deleted.
int DeleteFileAt(const char* path);

// Creates one folder level under the exact name given, mode 0777 less the
// umask. 0 when it exists already or cannot be made.
int CreateFolder(const char* path);

// The volume test of the output folder check: 1 when path is a directory on a
// volume that is not mounted read-only.
int IsWritableVolumeFolder(const char* path);

}  // namespace platform
