/*
 * Derives a reel's name and its display form: DefaultReelName stands in where ModuleReelName
 * returns an empty name, and ShownReel shortens either one for the list.
 */
#include "app/text/ShownReel.h"

#include "app/text/Charset.h"

namespace {

constexpr std::string_view kDefaultReel = "UND000";

}  // namespace

std::string ModuleReelName(std::string_view reel) {
  std::string name;
  for (char byte : reel) {
    if (byte == ' ' || byte == '\0' || name.size() == kModuleReelBytes) break;
    name += static_cast<char>(UpperCase1252(static_cast<uint8_t>(byte)));
  }
  return name;
}

// The digits replace the end of UND000: 7 gives UND007, 1234 gives UN1234, and 1234567 gives
// 234567.
std::string DefaultReelName(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() > kDefaultReel.size()) digits = digits.substr(digits.size() - kDefaultReel.size());
  return std::string(kDefaultReel.substr(0, kDefaultReel.size() - digits.size())) + digits;
}

std::string ShownReel(std::string_view moduleName) {
  std::string shown(moduleName.substr(0, kShownReelWidth));
  for (char& c : shown) {
    if (static_cast<uint8_t>(c) >= 0x80) c = '*';
  }
  return shown;
}

bool IsReelCharacter(char c) { return c > ' ' && c < 0x7F; }
