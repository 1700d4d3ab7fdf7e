// An in-memory stand-in for the platform's file handles, linked instead of them into the
// write-block tests: it records the size of every write call and can run out of room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace memoryfile {

struct Disk {
    std::vector<uint8_t> bytes;  // the one file's content
    std::vector<uint32_t> writeSizes;  // count of every FileWrite call, in order
    std::size_t room = SIZE_MAX;  // the file may not grow beyond this many bytes
    bool failed = false;  // a write found no room
};

// The disk behind every handle; Reset empties it and gives it unlimited room.
Disk& TheDisk();
void Reset();

}  // namespace memoryfile
