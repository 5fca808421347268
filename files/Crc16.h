#pragma once
// CRC-16/ARC (reflected polynomial 0xA001, initial 0, no final inversion): the check value of a
// compressed block's data. Pure functions, any thread.
#include <cstddef>
#include <cstdint>

namespace Q52730 {

// Continues crc over length bytes; start with 0.
uint16_t Crc16Update(uint16_t crc, const uint8_t* data, size_t length);
inline uint16_t Crc16(const uint8_t* data, size_t length) { return Crc16Update(0, data, length); }

}  // namespace Q52730
