#include "app/host/DefaultNames.h"

#include <cstring>

#include "app/text/Charset.h"

namespace {

/// The extensions the module adds to a default name, in the order it adds them.
constexpr const char* kExtensions[] = {".EDL", ".BREEL"};

/// Bytes a file name may have on the common file systems, and what the
/// outputs add to a stem: both extensions (".EDL.BREEL"), then, while an
/// output is staged, a dot, a number and ".gvedl-tmp" (24), and ".old" for
/// the old file kept until the last rename (4).
constexpr size_t kLongestName = 255;
constexpr size_t kLongestStem = kLongestName - (sizeof ".EDL.BREEL" - 1) - 24 - 4;

/// `stem` (8-bit) cut to the last character at which its name on the disk
/// (UTF-8) still fits kLongestStem bytes.
std::string FittingStem(std::string stem) {
  // Each 8-bit character is at least one byte of UTF-8.
  if (stem.size() > kLongestStem) stem.resize(kLongestStem);
  while (Utf8From1252(stem).size() > kLongestStem) stem.pop_back();
  return stem;
}

bool IsRefused(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr; }

bool EndsWith(const std::string& text, const char* suffix) {
  size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

std::string SafeFileStem(const std::string& stem) {
  std::string name;
  for (char c : stem) {
    bool leading = name.empty() && (c == '.' || c == ' ' || c == '\t');
    if (!leading) name += IsRefused(static_cast<unsigned char>(c)) ? '_' : c;
  }
  return name.empty() ? "UNTITLED" : name;
}

std::string SafeDefaultName(const std::string& offered) {
  std::string stem = offered;
  std::string extensions;
  for (bool found = true; found;) {
    found = false;
    for (const char* extension : kExtensions) {
      if (EndsWith(stem, extension)) {
        stem.resize(stem.size() - std::strlen(extension));
        extensions.insert(0, extension);
        found = true;
      }
    }
  }
  return FittingStem(SafeFileStem(stem)) + extensions;
}
