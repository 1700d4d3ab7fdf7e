// UTF-8-aware truncation into fixed buffers.
#include "platform/ui/TextBuffer.h"

#include <algorithm>

namespace ui {

int CopyToBuffer(const std::string& text, char* buffer, int maxCount)
{
    if (buffer == nullptr || maxCount <= 0) return 0;
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    if (length < text.size()) {
        // Step back over continuation bytes to the start of the character that does not fit.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    text.copy(buffer, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace ui
