// Byte-wise string helpers of the UTF-8 code page; case rules touch ASCII letters only.
#include "platform/CodePage.h"

#include <cstring>

namespace platform {

namespace {

// Not toupper/tolower: those follow the process locale, and a single-byte
// locale would change bytes of UTF-8 sequences.
char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace

const char* LastChar(const char* text, char ch)
{
    // The terminator is never compared, so a search for '\0' gives nullptr, unlike strrchr.
    const char* last = nullptr;
    for (; *text != '\0'; ++text) {
        if (*text == ch) {
            last = text;
        }
    }
    return last;
}

char* LastChar(char* text, char ch)
{
    // The cast to const selects the other overload; without it this function would call itself
    // without end.
    return const_cast<char*>(LastChar(static_cast<const char*>(text), ch));
}

char* Tokenize(char* text, const char* separators, char** context)
{
    char* cursor = (text != nullptr) ? text : *context;
    if (cursor == nullptr) {
        return nullptr;
    }
    // Skipping a whole run of separators yields no empty tokens: ",,a,b" split at "," gives "a",
    // then "b", then nullptr.
    cursor += std::strspn(cursor, separators);
    if (*cursor == '\0') {
        *context = cursor;
        return nullptr;
    }
    char* token = cursor;
    cursor += std::strcspn(cursor, separators);
    // At the end of the string the cursor stays on the terminator, so the next call returns
    // nullptr instead of reading past it.
    if (*cursor != '\0') {
        *cursor++ = '\0';
    }
    *context = cursor;
    return token;
}

void UpperCase(char* text)
{
    for (; *text != '\0'; ++text) {
        *text = AsciiUpper(*text);
    }
}

int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        unsigned char left = static_cast<unsigned char>(AsciiUpper(*a));
        unsigned char right = static_cast<unsigned char>(AsciiUpper(*b));
        if (left != right || left == 0) {
            return static_cast<int>(left) - static_cast<int>(right);
        }
    }
}

int CompareListingOrder(const char* a, const char* b)
{
    for (const char *left = a, *right = b;; ++left, ++right) {
        const auto l = static_cast<unsigned char>(AsciiLower(*left));
        const auto r = static_cast<unsigned char>(AsciiLower(*right));
        // Lower-casing puts '_' (0x5F) before the letters, upper-casing in CompareNoCase puts it
        // after them: the two orders are not interchangeable.
        if (l != r) return static_cast<int>(l) - static_cast<int>(r);
        if (l == 0) break;
    }
    // Only identical strings give 0; "B" (0x42) comes before "b" (0x62).
    return std::strcmp(a, b);
}

}  // namespace platform
