// Special folders: the user's Desktop.
#pragma once

// The user's Desktop folder: XDG_DESKTOP_DIR from the environment, else from the user-dirs file
// ($XDG_CONFIG_HOME or ~/.config, user-dirs.dirs), else the home folder when that folder does
// not exist. Writes it into path (260 bytes); returns 0 with path empty when nothing fits.
int GetDesktopFolder(char* path);
