/*
 * Keeps module records in an in-memory map, where a write replaces the earlier record with the
 * same code, type and number.
 */
#include "app/SettingsStore.h"

#include <cstring>

namespace {
std::string RecordKey(uint32_t code, uint32_t type, int32_t number) {
  // The dots keep the numbers apart: 1, 23, 4 and 12, 3, 4 would otherwise share a key.
  return std::to_string(code) + "." + std::to_string(type) + "." + std::to_string(number);
}
}  // namespace

SettingsStore::SettingsStore(std::string folder) : folder_(std::move(folder)) {}

bool SettingsStore::ReadRecord(uint32_t code, uint32_t type, int32_t number, void* buffer, int32_t size) {
  auto found = records_.find(RecordKey(code, type, number));
  // The size must match exactly; on a mismatch the buffer stays untouched.
  if (found == records_.end() || found->second.size() != static_cast<size_t>(size)) return false;
  std::memcpy(buffer, found->second.data(), static_cast<size_t>(size));
  return true;
}

bool SettingsStore::WriteRecord(uint32_t code, uint32_t type, int32_t number, const void* buffer, int32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  records_[RecordKey(code, type, number)] = std::vector<uint8_t>(bytes, bytes + size);
  return true;
}
