// The output folder check of both pages and the command line, and the folder it resolves to.
#pragma once

#include <string>

enum class OutputFolderProblem { None, TooLong, Missing, NotAFolder, Unreachable, SeveralSpellings, NotWritable };

// Resolves the typed output folder component by component, as the file system has it: a
// component that exists under the typed name is taken as it is (a link to a folder too); one
// that exists only in another case, in exactly one spelling, is taken in that spelling; one that
// exists in several spellings refuses the path, naming them. The folder must then be a folder on
// a volume that is not read-only, which this user may write into. None with *resolved the path to
// write into (the typed one with the case of its letters as on disk); otherwise the problem, and
// *reason says it for the user, naming the part of the path it is about.
OutputFolderProblem CheckOutputFolder(const char* typed, std::string* resolved, std::string* reason);

// The pages' test: an existing entry (file or folder, found without regard to case) passes, and
// a path that no search finds (the root "/") passes when it is a folder on a volume that is not
// read-only; a path that names several folders in other cases does not.
int IsValidOutputFolder(const char* path);

// The folder that the check found, under its real name; path holds kMaxPath + 1 bytes and is
// changed in place (only the case of its ASCII letters can differ). A path that fails the check
// stays as typed.
void ResolveOutputFolder(char* path);
