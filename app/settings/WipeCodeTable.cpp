#include "app/settings/WipeCodeTable.h"

#include <cstdio>
#include <cstring>

WipeCodeTable::WipeCodeTable() {
  SetCode(0, "D");
  SetCode(1, "C");
  for (int wipe = 0; wipe < kEntries - 2; ++wipe) {
    char code[8];
    std::snprintf(code, sizeof code, "W%03d", wipe);
    SetCode(2 + wipe, code);
  }
}

std::string WipeCodeTable::Code(int index) const {
  if (index < 0 || index >= kEntries) return "";
  return std::string(bytes_.data() + index * kCodeBytes, kCodeBytes);
}

bool WipeCodeTable::SetCode(int index, const std::string& code) {
  if (index < 0 || index >= kEntries || code.size() > static_cast<size_t>(kCodeBytes)) return false;
  for (char c : code) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  char* entry = bytes_.data() + index * kCodeBytes;
  std::memset(entry, ' ', kCodeBytes);
  // A code is padded with blanks to its width, never ended by a NUL.
  std::memcpy(entry, code.data(), code.size());  // NOLINT(bugprone-not-null-terminated-result)
  return true;
}

std::string WipeCodeMeaning(int index) {
  if (index == 0) return "dissolve";
  if (index == 1) return "cut";
  return "wipe " + std::to_string(index - 2);
}
