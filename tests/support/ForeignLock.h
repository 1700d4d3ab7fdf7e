// What another program's reader or writer looks like to ours: its own descriptor of a file with an flock on it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class ForeignLock {
public:
    // operation: LOCK_SH (a reader) or LOCK_EX (a writer).
    ForeignLock(const std::string& path, int operation) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd >= 0 && flock(m_fd, operation | LOCK_NB) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~ForeignLock()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace testsupport
