#include "app/host/DefaultNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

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
        extensions.insert(0, extension);
        found = true;
      }
    }
  }
  return FittingStem(SafeFileStem(stem)) + extensions;
}

std::string DefaultEdlName(const std::string& projectName) {
  std::string name = projectName;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return SafeDefaultName(name + ".EDL");
}

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool NamesInputIgnoringCase(const std::string& name, const std::string& input) {
  namespace fs = std::filesystem;
  std::error_code failed;
  if (fs::equivalent(name, input, failed)) return true;
  fs::path a = fs::absolute(name, failed).lexically_normal();
  fs::path b = fs::absolute(input, failed).lexically_normal();
  if (!EqualIgnoringCase(a.filename().string(), b.filename().string())) return false;
  return a.parent_path() == b.parent_path() || fs::equivalent(a.parent_path(), b.parent_path(), failed);
}

std::string GvgDefaultName(const std::string& name) {
  size_t edl = name.rfind(".EDL");
  if (edl == std::string::npos) return name + ".GVG";
  return name.substr(0, edl) + ".GVG" + name.substr(edl);
}

std::string DefaultApartFromInput(const std::string& name, const std::string& input) {
  if (input.empty()) return name;
  // The B-reel list's default follows the EDL's: both move, or neither.
  std::string edl = name;
  if (EndsWith(edl, ".EDL.BREEL")) edl.resize(edl.size() - std::strlen(".BREEL"));
  if (!NamesInputIgnoringCase(name, input) && !NamesInputIgnoringCase(edl, input)) return name;
  return GvgDefaultName(name);
}
