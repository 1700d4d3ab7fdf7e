// How names match: case-blind wildcards and the exact-else-case-blind rule for paths.
#pragma once

namespace platform {

// 1 when text holds '*' or '?'.
int HasWildcard(const char* text);

// Matches name against a pattern of '*' (any run, also empty) and '?' (one
// byte), without regard to ASCII case. As on the classic file API, a pattern
// ending in ".*" also matches a name without that dot, so "*.*" matches all.
int MatchWildcard(const char* pattern, const char* name);

// Where the last component of path begins, and the folder that holds it:
// "/a/b.wav" gives "/a", "/b.wav" gives "/", "b.wav" gives ".".
// folder must hold kMaxPath + 1 bytes; path must be within the limit.
const char* SplitLastComponent(const char* path, char* folder);

// Resolves the last component of path as the file system would on a
// case-blind volume: the exact name when an entry has it, else the first entry
// of the folder (in directory order) equal without regard to ASCII case.
// Folders along the path are taken as they are. Writes the resolved path into
// resolved (kMaxPath + 1 bytes) and returns 1; 0 when no entry matches, the
// path is too long or its last component is empty.
int ResolveExactPath(const char* path, char* resolved);

}  // namespace platform
