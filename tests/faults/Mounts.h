// Mounts for the fault tests, made in a child process: a full volume and a read-only one.
#pragma once

#include <cstdint>
#include <string>

namespace faulttest {

// Gives the calling process a mount namespace of its own (through a user namespace where
// the plain one is not permitted), so its mounts vanish with it and nobody else sees them.
// false with the reason when neither is permitted.
bool EnterPrivateMounts(std::string* why);

// Mounts a tmpfs of at most bytes (rounded up to whole pages) on the existing folder.
bool MountTmpfs(const std::string& folder, uint64_t bytes, bool readOnly, std::string* why);

// Makes the existing folder a read-only view of itself.
bool BindReadOnly(const std::string& folder, std::string* why);

}  // namespace faulttest
