// Everything below an output folder, as bytes, so a test sees every file and folder a job left.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace faulttest {

// Path below the folder -> bytes, for every file; a folder is listed as "<path>/" with no bytes,
// so an empty folder left behind shows too.
using OutputTree = std::map<std::string, std::vector<uint8_t>>;

OutputTree TreeOf(const std::string& folder);

// The names in a tree, for readable failure output.
std::vector<std::string> NamesOf(const OutputTree& tree);

// The tree without the entries whose path begins with prefix.
OutputTree Without(const OutputTree& tree, const std::string& prefix);

}  // namespace faulttest
