// CProgressCtrl: a progress bar whose range and position are unsigned 32-bit values.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/ui/PostedUpdate.h"
#include "platform/ui/Wnd.h"

// The bar shows the position on a fixed scale of 0..65535, so any 32-bit range moves it.
// Off the UI thread a new range or position is posted, never waited for: the bar shows the
// latest value, repaints at most about 30 times a second, and a position that does not change
// what the bar shows posts nothing.
class CProgressCtrl : public CWnd {
public:
    static constexpr int kScale = 65535;

    CProgressCtrl();

    // The 16-bit range message; the position is kept within the new range.
    void SetRange(uint16_t lower, uint16_t upper);
    // The 32-bit range; the position is kept within the new range.
    void SetRange32(uint32_t lower, uint32_t upper);
    void GetRange(uint32_t& lower, uint32_t& upper) const;
    // Kept within the range; returns the previous position.
    uint32_t SetPos(uint32_t position);
    uint32_t GetPos() const { return m_position.load(std::memory_order_relaxed); }
    // What the bar shows, 0..kScale.
    int GetShownValue() const { return m_shown.load(std::memory_order_relaxed); }

protected:
    void PreSubclassWindow() override;

private:
    void ShowValue();

    std::atomic<uint32_t> m_lower{0};
    std::atomic<uint32_t> m_upper{100};
    std::atomic<uint32_t> m_position{0};
    std::atomic<int> m_shown{0};
    ui::PostedUpdate m_update;
};
