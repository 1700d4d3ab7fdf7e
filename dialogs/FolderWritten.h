// The notice that a conversion has written into a folder, for the windows that show folders.
#pragma once

#include <functional>

// Called on the UI thread with the output folder once a page's conversion has ended, whatever
// its outcome: the job may have made folders there before it stopped.
using FolderWrittenListener = std::function<void(const char* folder)>;

// Makes listener the one listener (an empty one: none); returns the one it replaces.
FolderWrittenListener SetFolderWrittenListener(FolderWrittenListener listener);

void NotifyFolderWritten(const char* folder);
