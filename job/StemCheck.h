// Whether a stem is a plain name that stays inside the output folder.
#pragma once

#include <string>

// 0 for "", ".", ".." and any stem holding "/": such a stem would name the output folder
// itself, its parent, or a place below or outside it.
inline bool IsPlainStem(const std::string& stem)
{
    return !stem.empty() && stem != "." && stem != ".." && stem.find('/') == std::string::npos;
}
