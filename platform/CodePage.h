// String helpers of the system code page (UTF-8): byte-wise, ASCII-only case rules.
#pragma once

#include <cstddef>

namespace platform {

// Last occurrence of ch in a zero-terminated string, nullptr when absent.
// Works on bytes: no byte of a UTF-8 multibyte sequence is ASCII.
const char* LastChar(const char* text, char ch);
char* LastChar(char* text, char ch);

// Tokeniser in the style of strtok_r: splits at any byte of separators.
// Pass the string on the first call and nullptr afterwards.
char* Tokenize(char* text, const char* separators, char** context);

// Upper-cases ASCII letters in place.
void UpperCase(char* text);

// Case-blind comparison of ASCII letters; <0, 0, >0 like strcmp.
int CompareNoCase(const char* a, const char* b);

// The order a folder lists in: bytes with ASCII letters lower-cased, names equal that way by
// their bytes, so "take_1" < "take_10" < "take_2" and "a" < "B" < "b"; <0, 0, >0 like strcmp.
int CompareListingOrder(const char* a, const char* b);

}  // namespace platform
