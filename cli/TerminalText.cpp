// Messages as a terminal shows them.
#include "cli/TerminalText.h"

// Skips a CR when an LF follows, as that LF is copied on the next turn.
std::string ForTerminal(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}
