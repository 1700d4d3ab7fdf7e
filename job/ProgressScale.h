// Progress bar positions for byte counts past 4 GiB, whose 32-bit bar counts in coarser units.
#pragma once

#include <cstdint>

// The bar's bounds are 32-bit: a total past 4 GiB is counted in units of 2, 4, ... bytes, the
// smallest that fit. Totals below 4 GiB are counted in bytes, as they always were.
class ProgressScale {
public:
    explicit ProgressScale(uint64_t total)
    {
        while ((total >> m_nShift) > 0xFFFFFFFFu) {
            ++m_nShift;
        }
    }

    uint32_t Of(uint64_t bytes) const { return static_cast<uint32_t>(bytes >> m_nShift); }

private:
    int m_nShift = 0;
};
