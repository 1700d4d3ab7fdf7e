// Runs part of a test as another user: root reads and writes everything, so permission cases are
// tried by a forked child that gave up root for nobody (setresuid), as another user's program would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

inline constexpr uid_t kOtherUser = 65534;

// body's result (0 to 125) as the child's exit status; 126 when the child could not become the
// other user, -1 when it died.
inline int AsOtherUser(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                               setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)) {
            _exit(126);
        }
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace testsupport
