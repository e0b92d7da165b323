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
  static constexpr int kWipes = kEntries - 2;

  /// The default table: D, C, W000 to W017, each blank-padded to 4 characters.
  WipeCodeTable();

  /// Entry `index`, 4 characters.
  std::string Code(int index) const;
  /// Sets entry `index` to `code`, blank-padded and in capitals; false when
  /// the index is not an entry or the code not one a list can hold
  /// (IsListableCode).
  bool SetCode(int index, const std::string& code);
  void Reset() { *this = WipeCodeTable(); }
  /// The 80 bytes as the module reads them.
  const char* Bytes() const { return bytes_.data(); }

 private:
  std::array<char, kEntries * kCodeBytes> bytes_{};
};

/// True for a code an edit controller finds in the list's transition field:
/// 1 to 4 printable 7-bit characters, the first not a blank (a field that
/// begins blank holds no code). The list writes letters as capitals.
bool IsListableCode(const std::string& code);

/// What entry `index` is for, as the form names it: "dissolve", "cut",
/// "wipe 0" to "wipe 17".
std::string WipeCodeMeaning(int index);

/// The entry a name stands for, as `gvedl wipe-codes` takes it: "dissolve",
/// "cut", "wipe3" or "wipe 3", or the wipe's number alone ("3"), in any
/// case; nothing for any other text.
std::optional<int> WipeCodeEntryNamed(const std::string& name);

/// The name of entry `index` that WipeCodeEntryNamed takes: "dissolve",
/// "cut", "wipe0" to "wipe17".
std::string WipeCodeName(int index);
