// The stems of the mono sets in a folder: names <stem>_<n>.wav with n from 1 to 8.
#pragma once

#include <string>
#include <vector>

// Stems in the order the directory search first meets a file of each set, in
// the letter case of that first file; sets that differ only in ASCII case are
// one set. A missing or unreadable folder gives none. An empty folder is the root.
std::vector<std::string> FindMonoStems(const char* folder);
