// The check that a folder named on the command line can be listed.
#pragma once

#include <string>

// A folder that cannot be listed is said so on standard error instead of giving an empty listing;
// so is one whose search for "*.wav" would pass the path limit. true when it can be listed.
bool CheckReadableFolder(const std::string& folder);
