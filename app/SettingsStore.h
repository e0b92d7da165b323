#pragma once
// The settings folder: the records the host keeps for modules (the five
// remembered dialog choices) and the wipe-code table.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/WipeCodeTable.h"

class SettingsStore {
 public:
  /// A store in `folder`; an empty folder keeps everything in memory only.
  explicit SettingsStore(std::string folder = "");

  const std::string& Folder() const { return folder_; }
  WipeCodeTable& WipeCodes() { return wipeCodes_; }

  /// Copies a kept record into `buffer`; false when none of that size is kept.
  bool ReadRecord(uint32_t code, uint32_t type, int32_t number, void* buffer, int32_t size);
  /// Keeps a record; false when it could not be stored.
  bool WriteRecord(uint32_t code, uint32_t type, int32_t number, const void* buffer, int32_t size);

 private:
  std::string folder_;
  WipeCodeTable wipeCodes_;
  std::map<std::string, std::vector<uint8_t>> records_;
};
