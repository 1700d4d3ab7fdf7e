// The one folder-written listener.
#include "dialogs/FolderWritten.h"

#include <utility>

namespace {

// Keeps one callback in a function-local static, built on first use, which the setter swaps and
// the notifier calls unless it is empty.
FolderWrittenListener& Listener()
{
    static FolderWrittenListener listener;
    return listener;
}

}  // namespace

FolderWrittenListener SetFolderWrittenListener(FolderWrittenListener listener)
{
    return std::exchange(Listener(), std::move(listener));
}

void NotifyFolderWritten(const char* folder)
{
    if (Listener()) Listener()(folder);
}
