// Draws the job's status and progress as one line on a terminal, redrawn only when it changes.
#include "cli/TerminalProgress.h"

namespace {
// Feeds both status texts and the bar position into Draw, which rewrites one terminal line in
// place. Text and range changes force a redraw, while a new position draws only when the whole
// percent differs from the last one shown. Finish must come before other output, or that text
// would continue on the bar's line.
constexpr int kBarWidth = 30;
}

TerminalProgress::TerminalProgress(std::FILE* out, bool enabled)
    : m_out(out), m_enabled(enabled), m_line1(this), m_line2(this)
{
}

void TerminalProgress::Line::SetText(const char* newText)
{
    text = newText;
    m_owner->Draw(true);
}

void TerminalProgress::SetRange(uint32_t lower, uint32_t upper)
{
    m_lower = lower;
    m_upper = upper;
    m_position = lower;
    Draw(true);
}

void TerminalProgress::SetPos(uint32_t position)
{
    m_position = position;
    Draw(false);
}

void TerminalProgress::Draw(bool force)
{
    if (!m_enabled) {
        return;
    }
    int percent = 0;
    if (m_upper > m_lower && m_position > m_lower) {
        // Held in 64 bits, because done * 100 passes 32 bits once done exceeds 42949672.
        const uint64_t done = m_position - m_lower;
        percent = static_cast<int>(done * 100 / (m_upper - m_lower));
        if (percent > 100) {
            percent = 100;
        }
    }
    if (!force && percent == m_shownPercent) {
        return;
    }
    m_shownPercent = percent;
    std::string status = m_line2.text.empty() ? m_line1.text : m_line2.text;
    for (char& c : status) {
        if (c == '\t') {
            c = ' ';
        }
    }
    // At 50 percent, 50 * 30 / 100 fills 15 cells and spaces pad the other 15.
    const int filled = percent * kBarWidth / 100;
    std::fprintf(m_out, "\r\033[K%s [%.*s%*s] %3d%%", status.c_str(), filled, "##############################",
                 kBarWidth - filled, "", percent);
    std::fflush(m_out);
    m_lineOpen = true;
}

void TerminalProgress::Finish()
{
    if (m_lineOpen) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
        m_lineOpen = false;
    }
}
