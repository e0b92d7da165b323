#pragma once
// The host's wipe-code table: 20 codes of 4 characters. Entry 0 is the
// dissolve code, entry 1 the cut code, entries 2 to 19 wipes 0 to 17.

#include <array>
#include <optional>
#include <string>

class WipeCodeTable {
 public:
  static constexpr int kEntries = 20;
  static constexpr int kCodeBytes = 4;

  /// The default table: D, C, W000 to W017, each blank-padded to 4 characters.
  WipeCodeTable();

  /// Entry `index`, 4 characters.
  std::string Code(int index) const;
  /// Sets entry `index` to `code` (at most 4 characters of the 8-bit set,
  /// blank-padded); false when the index or the code is not acceptable.
  bool SetCode(int index, const std::string& code);
  void Reset() { *this = WipeCodeTable(); }
  /// The 80 bytes as the module reads them.
  const char* Bytes() const { return bytes_.data(); }

 private:
  std::array<char, kEntries * kCodeBytes> bytes_{};
};

/// What entry `index` is for: "dissolve", "cut", "wipe 0" to "wipe 17".
std::string WipeCodeMeaning(int index);
