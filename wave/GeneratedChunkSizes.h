// Body sizes of the chunks that the writers generate, for callers that plan a file before writing it.
#pragma once

#include <cstdint>

// A bext holds 602 fixed bytes, then the coding history; ours has 256 bytes of it.
inline constexpr uint32_t kBextFixedSize = 602;
inline constexpr uint32_t kGeneratedBextSize = kBextFixedSize + 256;
// 99 cue points of 24 bytes behind the point count.
inline constexpr uint32_t kGeneratedCueSize = 4 + 99 * 24;
// The segment count, then room for 99 segments of 12 bytes.
inline constexpr uint32_t kGeneratedPlstSize = 4 + 99 * 12;
// The form type "adtl", then 99 labels of a 12-byte head and 52 bytes of text.
inline constexpr uint32_t kGeneratedListSize = 4 + 99 * (12 + 52);
// The iXML text of eight tracks.
inline constexpr uint32_t kGeneratedIxmlSize = 1542;
// The iXML text for a file of tracks channels: eight track blocks up to eight, else one each.
uint32_t GeneratedIxmlSize(int tracks);
