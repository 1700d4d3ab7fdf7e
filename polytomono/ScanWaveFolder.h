// The folder scan behind the File List: one row per "*.wav" entry of a folder.
#pragma once

#include <vector>

#include "polytomono/WaveListRow.h"

// Rows in listing order (platform::CompareListingOrder). An
// entry that cannot be opened as a wave file (a folder, a held file, an
// extension in mixed case, a path over the limit) is listed with zeros; a
// missing or unreadable folder gives no rows. An empty folder is the root.
std::vector<WaveListRow> ScanWaveFolder(const char* folder);
