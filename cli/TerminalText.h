// Messages as a terminal shows them.
#pragma once

#include <string>

// Messages are worded for a message box; a terminal wants plain new lines: each CR LF, or lone
// CR, becomes one LF.
std::string ForTerminal(const std::string& text);
