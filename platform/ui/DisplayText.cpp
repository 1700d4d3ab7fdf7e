// Lossless-where-possible rendering of byte strings: valid UTF-8 as it stands, other bytes as Latin-1.
#include "platform/ui/DisplayText.h"

#include <cstddef>

namespace ui {
namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text, 0 when none begins there (a stray
// continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
std::size_t SequenceLength(const unsigned char* text)
{
    const unsigned char lead = text[0];
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text[1] < low || text[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(text[i])) return 0;
    }
    return length;
}

}  // namespace

QString DisplayText(const char* bytes)
{
    QString shown;
    if (bytes == nullptr) return shown;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    while (*text != 0) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            shown += QChar(static_cast<char16_t>(*text));
            ++text;
        } else {
            shown += QString::fromUtf8(reinterpret_cast<const char*>(text), static_cast<qsizetype>(length));
            text += length;
        }
    }
    return shown;
}

}  // namespace ui
