// Copying text into a caller's byte buffer.
#pragma once

#include <string>

namespace ui {

// Copies at most maxCount - 1 bytes of text and a terminator into buffer, never cutting a UTF-8
// sequence; returns the number of bytes copied.
int CopyToBuffer(const std::string& text, char* buffer, int maxCount);

}  // namespace ui
