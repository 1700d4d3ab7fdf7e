// The shell's side of the desktop: the system list of small icons, file icons, the computer item.
#pragma once

#include "platform/ui/ImageList.h"

// Indices into the system list.
inline constexpr int kIconFile = 0;
inline constexpr int kIconFolder = 1;
inline constexpr int kIconFolderOpen = 2;
inline constexpr int kIconDrive = 3;
inline constexpr int kIconComputer = 4;

// The system list of small (16 x 16) icons; it belongs to the framework. UI thread.
HIMAGELIST GetSystemImageList();

// Small icon and small open icon of a path: the drive for "/", a folder, or a file.
// Returns 0 when nothing exists at the path (or it is longer than 259 bytes).
int GetFileIconIndices(const char* path, int* normalIndex, int* openIndex);

// The computer item of the folder tree: its display name and icon index.
const char* GetComputerDisplayName();
int GetComputerIconIndex();
