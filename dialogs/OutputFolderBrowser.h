// The "Select" button of both pages: the folder browser, opened on the output folder.
#pragma once

class CWnd;

// Opens the folder browser owned by owner, titled "Select Output Folder", on the folder in
// folder (a 260-byte path buffer). A typed name that is no folder says "Invalidate folder."
// and keeps the browser open. Returns 1 with the chosen path in folder, or 0 with folder
// unchanged when the user cancels.
int ChooseOutputFolder(CWnd* owner, char* folder);
