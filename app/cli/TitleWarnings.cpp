/*
 * Works out the title an EDL will carry and warns when that differs from what was asked by more
 * than capitals. Both public functions start from DialogTitle, and AddTitleWarnings quotes the
 * result of WrittenTitle, so a warning shows the very text the list gets. A call adds one warning
 * at most, a cut coming before changed characters.
 */
#include "app/cli/TitleWarnings.h"

#include <algorithm>

#include "app/text/Charset.h"
#include "app/text/MessageText.h"

namespace {

/// Bytes of the project's name the dialog's first title takes, and the
/// characters of the title a list's heading holds.
constexpr size_t kNameTitleBytes = 63;
constexpr size_t kTitleLimit = 70;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// The title in 8-bit text as the dialog holds it when OK is pressed.
std::string DialogTitle(const std::optional<std::string>& given, const std::string& projectName) {
  // Converted before anything is measured, so an accented letter of two UTF-8 bytes counts as one.
  // Text that does not convert is kept as it is.
  std::string text = Utf8To1252(given.value_or(projectName)).value_or(given.value_or(projectName));
  if (given) return text;
  // The name is cut to the dialog's buffer, then its blanks trimmed.
  if (text.size() > kNameTitleBytes) text.resize(kNameTitleBytes);
  // Trimming after the cut means leading blanks use up room: 3 blanks and 70 letters leave 60
  // letters.
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

std::string WrittenTitle(const std::optional<std::string>& given, const std::string& projectName) {
  std::string title = DialogTitle(given, projectName).substr(0, kTitleLimit);
  // Reached by a name of blanks only; a given title of blanks is not trimmed and stays.
  if (title.empty()) return "UNTITLED";
  for (char& c : title) {
    auto byte = static_cast<unsigned char>(c);
    c = byte >= 0x80 ? '*' : static_cast<char>(std::toupper(byte));
  }
  return title;
}

void AddTitleWarnings(const std::optional<std::string>& given, const std::string& projectName,
                      Warnings* warnings) {
  std::string title = DialogTitle(given, projectName);
  std::string source = given ? "--title" : "the title taken from the project's name";
  std::string written = QuoteForMessage(WrittenTitle(given, projectName));
  // Measured on the uncut name, since DialogTitle has already brought `title` down to 63.
  if (!given && Utf8To1252(projectName).value_or(projectName).size() > kNameTitleBytes) {
    warnings->push_back({"title-cut", "the project's name is longer than the " +
                                          std::to_string(kNameTitleBytes) +
                                          " characters the title takes from it: the EDL's title is " +
                                          written + " (--title gives another)"});
    return;
  }
  if (title.size() > kTitleLimit) {
    warnings->push_back({"title-cut", source + " has " + std::to_string(title.size()) +
                                          " characters and an EDL's " + "title holds " +
                                          std::to_string(kTitleLimit) + ": it is written as " + written});
    return;
  }
  bool beyondAscii =
      std::any_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (beyondAscii) {
    warnings->push_back({"title-changed", source + " " + QuoteForMessage(given.value_or(projectName)) +
                                              " is written as " + written +
                                              ": an EDL holds no character beyond ASCII, each is a *"});
  }
}
