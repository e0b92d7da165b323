/*
 * Turns an offered name into a bare file name: known extensions are peeled off, the rest is
 * cleaned by SafeFileStem, and the extensions go back on in their order.
 */
#include "app/host/DefaultNames.h"

#include <cstring>

namespace {

/// The extensions the module adds to a default name, in the order it adds them.
constexpr const char* kExtensions[] = {".EDL", ".BREEL"};

bool IsRefused(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr; }

bool EndsWith(const std::string& text, const char* suffix) {
  size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

std::string SafeFileStem(const std::string& stem) {
  std::string name;
  for (char c : stem) {
    // Leading lasts until a character is kept, so "..a/b" gives "a_b" but "/.a" gives "_.a".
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
        // Inserted in front because the last suffix comes off first: "A.EDL.BREEL" loses .BREEL,
        // then .EDL on the next pass.
        extensions.insert(0, extension);
        found = true;
      }
    }
  }
  return SafeFileStem(stem) + extensions;
}
