// Runs trackmason-cli for a test and reads back whole output folders, to set the two programs side by side.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Runs the program at path with the arguments (each passed as one word), standard input from
// /dev/null and its output thrown away; the exit status, -1 when it did not run or end normally.
int RunProgram(const std::string& path, const std::vector<std::string>& arguments);

// Every file under folder, by its path relative to folder, with its bytes.
std::map<std::string, std::vector<uint8_t>> TreeBytes(const std::string& folder);

}  // namespace testsupport
