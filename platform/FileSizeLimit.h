// The account's file size limit (ulimit -f) as a write error instead of a signal.
#pragma once

namespace platform {

// A write past the limit then fails with EFBIG, as one to a full disk fails with ENOSPC, so the
// job names the file and removes its temporary file instead of the kernel's SIGXFSZ ending the
// process in the middle of it. Called once, at start-up.
void TakeFileSizeLimitAsWriteError();

}  // namespace platform
