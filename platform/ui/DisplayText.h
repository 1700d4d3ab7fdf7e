// How a byte string of the system code page is shown on screen.
#pragma once

#include <QString>

namespace ui {

// The text of bytes: their UTF-8 sequences as they are, and each byte that begins no valid
// sequence as the Latin-1 character of that byte, so a name written on a system of another
// code page ("Mono\xE9") reads "Monoé" instead of a row of replacement marks.
QString DisplayText(const char* bytes);

}  // namespace ui
