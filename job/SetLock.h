// The lock on a mono set: the folder that holds its channel files, shared by the jobs that read the set, exclusive for
// the split that replaces it.
#pragma once

#include <string>

#include "platform/FileLocks.h"

// Locks the set whose channel files the folder open on folder holds, for as long as that
// descriptor stays open. "" when taken; else the reason for the user: another job writes the
// set, another job reads it (a refused exclusive lock), or the lock failed and why.
std::string LockSet(int folder, platform::LockMode mode);

// The note for the user, once, when a file system kept no locks during the job; "" otherwise.
std::string TakeNoLocksNote();
