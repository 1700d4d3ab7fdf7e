// The stems of the mono sets in a folder: names <stem>_<n>.wav with n from 1 to 8.
#pragma once

#include <string>
#include <vector>

// Stems in listing order (platform::CompareListingOrder), each in the letter
// case of the first file of its set that the folder lists; sets that differ
// only in ASCII case are one set. A missing or unreadable folder gives none. An empty folder is the root.
std::vector<std::string> FindMonoStems(const char* folder);
