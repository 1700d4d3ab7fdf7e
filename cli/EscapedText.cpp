// Backslash escapes for the names that trackmason-cli prints in its records.
#include "cli/EscapedText.h"

std::string EscapedText(const std::string& text, CarriageReturn carriageReturn)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r' && carriageReturn == CarriageReturn::Escaped) {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}
