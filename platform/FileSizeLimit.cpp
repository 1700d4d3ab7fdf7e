// Ignores SIGXFSZ, so that the file size limit shows as EFBIG on the write that passes it.
#include "platform/FileSizeLimit.h"

#include <csignal>

namespace platform {

void TakeFileSizeLimitAsWriteError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
