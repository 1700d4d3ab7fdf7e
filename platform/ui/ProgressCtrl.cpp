// CProgressCtrl over QProgressBar.
#include "platform/ui/ProgressCtrl.h"

#include <QProgressBar>

namespace {

// Keeps a range and position in relaxed atomics and maps the position onto the bar's fixed scale.
// SetRange32 and SetPos store the clamped position and then the scaled value in m_shown before
// they post m_update. Its callback reads m_shown back when it runs, so several coalesced posts
// still end with the latest value on the bar.
uint32_t Clamp(uint32_t position, uint32_t lower, uint32_t upper)
{
    if (upper <= lower) return lower;
    return position < lower ? lower : position > upper ? upper : position;
}

int Scaled(uint32_t position, uint32_t lower, uint32_t upper)
{
    if (upper <= lower) return 0;
    // Clamp gives at least lower, so the subtraction can't wrap. The 64-bit type is for the
    // product below, which would overflow 32 bits once done exceeds 65537. With a range of 0 to
    // 100, position 50 gives 50 * 65535 / 100 = 32767.
    const uint64_t done = Clamp(position, lower, upper) - lower;
    return static_cast<int>(done * CProgressCtrl::kScale / (upper - lower));
}

}  // namespace

CProgressCtrl::CProgressCtrl()
    : m_update([this] {
          // Without a progress bar behind the control nothing is drawn, but m_shown keeps the
          // value for PreSubclassWindow.
          if (auto* bar = dynamic_cast<QProgressBar*>(GetWidget()))
              bar->setValue(m_shown.load(std::memory_order_relaxed));
      })
{
}

void CProgressCtrl::SetRange(uint16_t lower, uint16_t upper)
{
    SetRange32(lower, upper);
}

void CProgressCtrl::SetRange32(uint32_t lower, uint32_t upper)
{
    m_lower.store(lower, std::memory_order_relaxed);
    m_upper.store(upper, std::memory_order_relaxed);
    const uint32_t position = Clamp(m_position.load(std::memory_order_relaxed), lower, upper);
    m_position.store(position, std::memory_order_relaxed);
    const int shown = Scaled(position, lower, upper);
    m_shown.store(shown, std::memory_order_relaxed);
    ShowValue();
}

void CProgressCtrl::GetRange(uint32_t& lower, uint32_t& upper) const
{
    lower = m_lower.load(std::memory_order_relaxed);
    upper = m_upper.load(std::memory_order_relaxed);
}

uint32_t CProgressCtrl::SetPos(uint32_t position)
{
    const uint32_t lower = m_lower.load(std::memory_order_relaxed);
    const uint32_t upper = m_upper.load(std::memory_order_relaxed);
    const uint32_t kept = Clamp(position, lower, upper);
    // Plain loads and stores: one thread moves the bar, and a job sets a position for every
    // block it moves, so no locked instruction is spent where nothing changes.
    const uint32_t previous = m_position.load(std::memory_order_relaxed);
    m_position.store(kept, std::memory_order_relaxed);
    const int shown = Scaled(kept, lower, upper);
    // With a range of 0 to 1000000, positions 0 to 15 all scale to 0, so 16 is the first to post.
    if (m_shown.load(std::memory_order_relaxed) != shown) {
        m_shown.store(shown, std::memory_order_relaxed);
        ShowValue();
    }
    return previous;
}

void CProgressCtrl::PreSubclassWindow()
{
    if (auto* bar = dynamic_cast<QProgressBar*>(GetWidget())) {
        // The scale must be set first, because QProgressBar ignores a value outside its current
        // range.
        bar->setRange(0, kScale);
        bar->setValue(m_shown.load(std::memory_order_relaxed));
    }
}

void CProgressCtrl::ShowValue()
{
    m_update.Post();
}
