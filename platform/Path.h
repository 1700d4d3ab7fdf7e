// Path limits and joining.
#pragma once

#include <cstddef>

namespace platform {

// Longest path in bytes; buffers hold kMaxPath + 1 bytes with the terminator.
inline constexpr std::size_t kMaxPath = 259;

inline constexpr char kSeparator = '/';

// Writes folder + exactly one '/' + name into out (kMaxPath + 1 bytes).
// An empty folder gives "/name". Returns 0, with out empty, when the result
// would not fit: a path is refused, never cut.
int JoinPath(char* out, const char* folder, const char* name);

// Copies text into out (kMaxPath + 1 bytes); 0 (out empty) when it does not fit.
int CopyPath(char* out, const char* text);

}  // namespace platform
