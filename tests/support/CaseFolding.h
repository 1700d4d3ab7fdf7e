// A case-folding file system's answer (a recorder's FAT or exFAT card) for tests on a case-sensitive one.
#pragma once

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/Folder.h"
#include "platform/SystemCalls.h"

namespace testsupport {

// The look at an exact name as such a file system answers it: the entry it holds in any case.
inline int CaseFoldingLook(int folder, const char* name, struct stat* info, int flags)
{
    if (fstatat(folder, name, info, flags) == 0) {
        return 0;
    }
    for (const std::string& entry : platform::EntryNamesAt(folder)) {
        if (strcasecmp(entry.c_str(), name) == 0) {
            return fstatat(folder, entry.c_str(), info, flags);
        }
    }
    errno = ENOENT;
    return -1;
}

// While it lives, the outputs' existence checks get that answer.
class CaseFoldingFileSystem {
public:
    CaseFoldingFileSystem()
    {
        m_calls.fstatat = CaseFoldingLook;
        platform::SetSystemCalls(&m_calls);
    }
    ~CaseFoldingFileSystem() { platform::SetSystemCalls(nullptr); }
    CaseFoldingFileSystem(const CaseFoldingFileSystem&) = delete;
    CaseFoldingFileSystem& operator=(const CaseFoldingFileSystem&) = delete;

private:
    platform::SystemCalls m_calls{::pread, ::pwrite};
};

}  // namespace testsupport
