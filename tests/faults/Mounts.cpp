// Private mount namespaces, tmpfs and read-only bind mounts on Linux.
#include "tests/faults/Mounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace faulttest {

namespace {

// Takes the reason from errno, so call it before anything else can change that; the constant false
// lets callers return it directly.
bool Fail(std::string* why, const std::string& what)
{
    *why = what + ": " + std::strerror(errno);
    return false;
}

bool WriteProcFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    out.close();
    // Text may stay buffered until close, so a write the kernel refuses may show in the stream
    // only here.
    return static_cast<bool>(out);
}

}  // namespace

bool EnterPrivateMounts(std::string* why)
{
    if (unshare(CLONE_NEWNS) != 0) {
        // Read before the switch: in a new user namespace the IDs read as unmapped until the maps
        // below are written.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return Fail(why, "no mount namespace");
        }
        // An unprivileged process may write gid_map only once setgroups is denied. For uid 1000
        // the map is "0 1000 1": that one user is root inside.
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return Fail(why, "no user namespace map");
        }
    }
    // Mounts made from here on must not travel back to the namespace we came from.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Fail(why, "mounts cannot be made private");
    }
    return true;
}

bool MountTmpfs(const std::string& folder, uint64_t bytes, bool readOnly, std::string* why)
{
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("trackmason-fault", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0) {
        return Fail(why, "no tmpfs on " + folder);
    }
    return true;
}

bool BindReadOnly(const std::string& folder, std::string* why)
{
    // A new bind mount ignores a read-only flag, so a second call remounts it read-only.
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return Fail(why, "no read-only bind mount on " + folder);
    }
    return true;
}

}  // namespace faulttest
