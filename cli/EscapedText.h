// Writes the bytes of a name that would break a line-based record as backslash escapes.
#pragma once

#include <string>

enum class CarriageReturn { AsItStands, Escaped };

// A tab, a line feed and a backslash as \t, \n and \\ (and a carriage return as \r when asked),
// so that a record stays on its line; every other byte as it stands.
std::string EscapedText(const std::string& text, CarriageReturn carriageReturn = CarriageReturn::AsItStands);
