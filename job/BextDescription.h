// The key=value lines that recorders write into the bext description (sSCENE=, sTAKE=, sTRK1=).
#pragma once

#include <string>
#include <string_view>

// The value of the first line "<key>=<value>" of the description (lines end in CR LF, LF or CR;
// the text ends at its first NUL); "" when no line has that key. Keys compare exactly.
std::string BextDescriptionValue(std::string_view description, std::string_view key);

// The value of the first line of field name, bare or behind one lower-case letter, as recorders
// write it ("SCENE=", "sSCENE=", "gSCENE=", "fTRK1="); "" when no line has it.
std::string BextDescriptionField(std::string_view description, std::string_view name);
