// A read at a position, over the handle's own seek and read: a file of its own, so that a
// stand-in for the file layer in tests gets it with its own seek and read.
#include "platform/File.h"

namespace platform {

uint32_t FileReadAt(FileHandle file, int64_t position, void* buffer, uint32_t count)
{
    uint32_t delivered = 0;
    if (FileSeek(file, position, kSeekBegin) != position || !FileRead(file, buffer, count, &delivered)) {
        return 0;
    }
    return delivered;
}

}  // namespace platform
