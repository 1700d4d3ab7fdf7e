// The folder scan behind the File List: one row per "*.wav" entry of a folder.
#pragma once

#include <vector>

#include "polytomono/WaveListRow.h"

// Rows in listing order (platform::CompareListingOrder). An entry that is no file
// (a folder, a device, a pipe, a socket, or a link to one) is left out unopened;
// a file that cannot be opened as a wave file (held, unreadable, an extension in
// mixed case, a path over the limit) is listed with zeros; a missing or
// unreadable folder gives no rows. An empty folder is the root.
std::vector<WaveListRow> ScanWaveFolder(const char* folder);

// The row of one entry name of folder, read as the scan reads each entry.
WaveListRow ScanWaveFile(const char* folder, const char* name);
