/*
 * Holds the wipe codes as one flat block of fixed-width entries and translates between entry
 * indexes and their names. Writes go through SetCode, which has IsListableCode judge the text
 * before any byte changes; the constructor fills in the defaults the same way. WipeCodeEntryNamed
 * turns a name into an index, and WipeCodeName turns an index back into a name.
 */
#include "app/settings/WipeCodeTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDissolve = 0;
constexpr int kCut = 1;
constexpr int kFirstWipe = 2;

std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

/// A wipe's number, 0 to 17 in at most two decimal digits; nothing otherwise.
std::optional<int> WipeNumber(const std::string& digits) {
  // The length limit keeps the number at 99 or less, so it cannot overflow; it also refuses "007".
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number >= WipeCodeTable::kWipes) return std::nullopt;
  return number;
}

}  // namespace

WipeCodeTable::WipeCodeTable() {
  SetCode(kDissolve, "D");
  SetCode(kCut, "C");
  for (int wipe = 0; wipe < kWipes; ++wipe) {
    char code[8];
    std::snprintf(code, sizeof code, "W%03d", wipe);
    SetCode(kFirstWipe + wipe, code);
  }
}

std::string WipeCodeTable::Code(int index) const {
  if (index < 0 || index >= kEntries) return "";
  return std::string(bytes_.data() + index * kCodeBytes, kCodeBytes);
}

bool WipeCodeTable::SetCode(int index, const std::string& code) {
  if (index < 0 || index >= kEntries || !IsListableCode(code)) return false;
  char* entry = bytes_.data() + index * kCodeBytes;
  // Blanks go in first so that a shorter code leaves nothing of a longer one behind: "ab" over
  // "W003" gives "AB" and two blanks.
  std::memset(entry, ' ', kCodeBytes);
  for (size_t i = 0; i < code.size(); ++i) {
    entry[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
  }
  return true;
}

bool IsListableCode(const std::string& code) {
  if (code.empty() || code.size() > static_cast<size_t>(WipeCodeTable::kCodeBytes) || code[0] == ' ') {
    return false;
  }
  // Blanks after the first character pass, so the padded text that Code returns is accepted by
  // SetCode again.
  for (char c : code) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

std::string WipeCodeMeaning(int index) {
  if (index == kDissolve) return "dissolve";
  if (index == kCut) return "cut";
  return "wipe " + std::to_string(index - kFirstWipe);
}

std::optional<int> WipeCodeEntryNamed(const std::string& name) {
  std::string lower = Lower(name);
  if (lower == "dissolve") return kDissolve;
  if (lower == "cut") return kCut;
  std::string number = lower;
  // Tested before the bare prefix, which would leave " 3" with a blank that WipeNumber refuses.
  // "Wipe 3" gives wipe 3, entry 5.
  if (lower.starts_with("wipe ")) {
    number = lower.substr(5);
  } else if (lower.starts_with("wipe")) {
    number = lower.substr(4);
  }
  std::optional<int> wipe = WipeNumber(number);
  if (!wipe) return std::nullopt;
  return kFirstWipe + *wipe;
}

std::string WipeCodeName(int index) {
  if (index < kFirstWipe) return WipeCodeMeaning(index);
  return "wipe" + std::to_string(index - kFirstWipe);
}
