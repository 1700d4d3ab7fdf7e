// Progress on standard error: a one-line bar with the job's status, when that is a terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "job/ConvertJob.h"

class TerminalProgress : public IProgressBar {
public:
    // enabled false: every call is taken and nothing is shown.
    TerminalProgress(std::FILE* out, bool enabled);

    IStatusLine* StatusLine1() { return &m_line1; }
    IStatusLine* StatusLine2() { return &m_line2; }

    void SetRange(uint32_t lower, uint32_t upper) override;
    void SetPos(uint32_t position) override;

    // Ends the bar's line so that messages start on a line of their own.
    void Finish();

private:
    class Line : public IStatusLine {
    public:
        explicit Line(TerminalProgress* owner) : m_owner(owner) {}
        void SetText(const char* text) override;
        std::string text;

    private:
        TerminalProgress* m_owner;
    };

    void Draw(bool force);

    std::FILE* m_out;
    bool m_enabled;
    Line m_line1;
    Line m_line2;
    uint32_t m_lower = 0;
    uint32_t m_upper = 0;
    uint32_t m_position = 0;
    int m_shownPercent = -1;
    bool m_lineOpen = false;
};
