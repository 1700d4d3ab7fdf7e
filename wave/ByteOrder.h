// Little-endian field access in byte buffers, in pairs by width.
#pragma once

#include <cstdint>

// Shifts rather than casts over the buffer, so alignment and host byte order never matter.
inline uint16_t ReadLE16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void WriteLE16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline uint32_t ReadLE32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline void WriteLE32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline uint64_t ReadLE64(const uint8_t* bytes)
{
    return uint64_t{ReadLE32(bytes)} | (uint64_t{ReadLE32(bytes + 4)} << 32);
}

inline void WriteLE64(uint8_t* bytes, uint64_t value)
{
    WriteLE32(bytes, static_cast<uint32_t>(value));
    WriteLE32(bytes + 4, static_cast<uint32_t>(value >> 32));
}
