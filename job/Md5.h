// MD5 (RFC 1321) of a byte stream: the checksum that archive tools keep of a file's audio in its "MD5 " chunk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMd5 {
public:
    CMd5();
    void Update(const void* bytes, std::size_t count);
    // The 16-byte digest of everything given to Update; the object is spent afterwards.
    std::array<uint8_t, 16> Finish();

private:
    void Block(const uint8_t* block);

    uint32_t m_state[4];
    uint64_t m_length = 0;  // bytes given so far
    uint8_t m_pending[64];
    std::size_t m_pendingCount = 0;
};
