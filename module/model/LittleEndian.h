#pragma once
// Payload fields are little-endian numbers, decoded byte by byte.

#include <cstdint>

#include "module/host/HostTypes.h"

inline int16_t ReadInt16(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

inline int32_t ReadInt32(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) |
                              (static_cast<uint32_t>(bytes[3]) << 24));
}

/// A TimeRecord from its 6 stored bytes.
inline TimeRecord ReadTimeRecord(const uint8_t* bytes) {
  return TimeRecord{ReadInt32(bytes), bytes[4], bytes[5]};
}
