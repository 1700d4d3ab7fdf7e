// Replacements of ranges of a text, applied together so that unedited bytes stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TextEdit {
    std::size_t start = 0;
    std::size_t end = 0;  // start == end inserts
    std::string replacement;
};

// The text with every edit made. Edits are ranges of the original text; they must not overlap
// (two insertions at one place keep their order).
std::string ApplyTextEdits(std::string_view text, std::vector<TextEdit> edits);
