// Buffered file handles, shared for reading and exclusive for writing: the file side of the platform layer.
#pragma once

#include <cstdint>

namespace platform {

// Bytes a handle buffers: reads ahead and writes behind in windows of this size,
// so the 2048-byte transfers of the wave layer cost no system call each. 256 KiB
// windows cut the system time of a split's repeated source reads by about a tenth
// against 64 KiB; the small first read-ahead keeps folder scans and walks cheap.
inline constexpr uint32_t kFileBufferSize = 256 * 1024;
// What the first refill after an open or a seek reads; each refill that carries on where
// the last one ended doubles it, up to kFileBufferSize.
inline constexpr uint32_t kFileFirstReadAhead = 16 * 1024;

// Origins for FileSeek, numbered like the classic file API.
enum SeekOrigin : int { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

struct FileObject;
using FileHandle = FileObject*;

// Why an open or create below failed, in errno: ENAMETOOLONG a path past kMaxPath bytes;
// ENOENT, EACCES, EPERM, ELOOP, EEXIST as the system says them; EISDIR a folder; ENODEV a device,
// a pipe or a socket (looked at, never opened); EWOULDBLOCK a holder whose lock excludes this one
// (see FileLocks.h), any other lock error with its own value.

// Opens an existing file for reading, shared: any number of readers hold it together, and no
// writer while they do (in this process, or in another that honours flock). A link is followed.
// The last component of the path is matched exactly, else without regard to ASCII case. The
// entry is looked at before it is opened. nullptr with errno on failure.
FileHandle FileOpenExisting(const char* path);

// Creates (or truncates) a file for reading and writing, exclusive, under the exact name given;
// new files get mode 0666 less the umask. Callers run the existence test first; this call does
// not refuse an existing file, but one that is held stays untouched. nullptr with errno.
FileHandle FileCreateAlways(const char* path);

// Creates the new file name in the folder open on folder, for reading and writing, exclusive:
// O_CREAT | O_EXCL | O_NOFOLLOW, so an entry of that name (a link among them) is never opened
// (EEXIST). Mode 0666 less the umask. nullptr with errno on failure.
FileHandle FileCreateNewAt(int folder, const char* name);

// Opens the existing regular file name of folder for reading, exclusive (as a writer that is
// about to replace or remove it), without following a link (ELOOP). nullptr with errno.
FileHandle FileOpenExistingAt(int folder, const char* name);

// Flushes the handle and writes the file's data to the device (fdatasync). 1 on success; a
// failure puts the handle in error as a failed write does.
int FileSyncData(FileHandle file);

// Reads up to count bytes; *delivered gets the number read (0 at the end).
// Returns 1 on success (also a short read at the end), 0 when the read failed. A read that the
// system refuses puts the handle in read error (FileHasReadError): that read and every later
// one fail, so that no reader takes a bad stretch of the disk for the end of the file.
int FileRead(FileHandle file, void* buffer, uint32_t count, uint32_t* delivered);

// Seeks to position from the start, then reads up to count bytes: the bytes delivered, 0 when
// the seek or the read failed (FileHasReadError tells a failed read from the end of the file).
uint32_t FileReadAt(FileHandle file, int64_t position, void* buffer, uint32_t count);

// Writes count bytes; *written gets the number stored. Returns 1 when the call
// succeeded. Writes are held in the handle's buffer and reach the file when it
// fills, on a seek out of it, or on close; a full disk is therefore reported by
// that later write, seek or close. After a failed flush the handle is in error:
// writes store nothing (*written 0, result 0). A handle from FileOpenExisting
// refuses writes.
int FileWrite(FileHandle file, const void* buffer, uint32_t count, uint32_t* written);

// Room for count bytes at the current position inside the handle's buffer (count at most
// kFileBufferSize), so a caller can build what it writes in place instead of copying it in;
// flushes first when the buffer cannot take them whole. nullptr when the handle refuses writes
// or the flush failed. Nothing counts as written until FileCommitWrite.
unsigned char* FileWriteSpace(FileHandle file, uint32_t count);

// Takes the first count bytes of the room that FileWriteSpace gave as written, and moves the
// position past them. Returns 1 on success.
int FileCommitWrite(FileHandle file, uint32_t count);

// Moves the position; returns the new position, or -1 on failure (a target
// before the start, an unknown origin, a handle in error, or a flush that failed).
int64_t FileSeek(FileHandle file, int64_t distance, int origin);

// The file's size in bytes (including bytes still held in the write buffer); -1 on failure.
int64_t FileSize(FileHandle file);

// 1 once a write, flush or seek of this handle has failed to store buffered
// bytes (sticky). Reads that fail, and seeks refused for their target, do not count.
int FileHasError(FileHandle file);

// errno of the first failure recorded on this handle (0 when none).
int FileErrorCode(FileHandle file);

// 1 once a read of this handle has failed (sticky); the end of the file is no failure.
int FileHasReadError(FileHandle file);
// errno of the failed read, and the file position where the refused system read began
// (-1 when none failed).
int FileReadErrorCode(FileHandle file);
int64_t FileReadErrorPosition(FileHandle file);

// Writes what the handle holds back to the file. 1 when it all reached the file; after a
// failure the handle is in error as after a failed write.
int FileFlush(FileHandle file);

// The descriptor under the handle, for calls that work on it directly (a memory map);
// -1 for nullptr. It stays the handle's: close it only through FileClose.
int FileDescriptor(FileHandle file);

// Flushes and closes. Returns 1 when everything written reached the file, 0 otherwise.
int FileClose(FileHandle file);

}  // namespace platform
