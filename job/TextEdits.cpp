// Applies range replacements to a text in one pass.
#include "job/TextEdits.h"

#include <algorithm>

std::string ApplyTextEdits(std::string_view text, std::vector<TextEdit> edits)
{
    std::stable_sort(edits.begin(), edits.end(),
                     // An insertion goes before a removal that begins at the same place.
                     [](const TextEdit& a, const TextEdit& b) {
                         return a.start < b.start || (a.start == b.start && a.end == a.start && b.end > b.start);
                     });
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    for (const TextEdit& edit : edits) {
        if (edit.start > position) {
            out += text.substr(position, edit.start - position);
        }
        out += edit.replacement;
        position = std::max(position, edit.end);
    }
    out += text.substr(position);
    return out;
}
