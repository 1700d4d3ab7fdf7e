// The recorder sets of sets and merge: what a folder holds, and the channel files of one set or of a list.
#pragma once

#include <string>
#include <vector>

#include "monotopoly/MergeJob.h"

// Prints folder's recorder sets, one a line: the stem, a tab, the places joined by commas. The
// poly file beside a set, the files that are no set's member and the stems whose names conflict
// go to standard error, each naming its files and the reason.
void PrintRecorderSets(const char* folder);

// The channel files of stem's set in folder, by place. 0 when the stem's names conflict (the
// conflict was printed); a stem without a set gives 1 and no file (the job then says so).
int ChannelFilesOfStem(const char* folder, const std::string& stem, std::vector<MergeChannel>* channels);

// The files named on the command line, at places 1 to N in their order.
std::vector<MergeChannel> ChannelFilesOfList(const std::vector<std::string>& files);
