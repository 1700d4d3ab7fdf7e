// Path limits and joining.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Longest path in bytes; buffers hold kMaxPath + 1 bytes with the terminator.
inline constexpr std::size_t kMaxPath = 259;

inline constexpr char kSeparator = '/';

// Writes folder + exactly one '/' + name into out (kMaxPath + 1 bytes): a
// folder that ends in '/' gets none added, and leading '/' of name are dropped.
// An empty folder gives "/name". out may be folder or name itself. Returns 0,
// with out empty, when the result would not fit: a path is refused, never cut.
int JoinPath(char* out, const char* folder, const char* name);

// Copies text into out (kMaxPath + 1 bytes); 0 (out empty) when it does not fit.
// out may be text itself.
int CopyPath(char* out, const char* text);

// 1 when path is not null and at most kMaxPath bytes long.
int IsPathWithinLimit(const char* path);

// The folder that holds path: what stands before its last '/', "/" for a name at the root and
// "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace platform
