/*
 * Builds fixed-column event lines and flattens problem lists into text, so that tests can compare
 * plain strings.
 */
#include "tests/support/GvgListText.h"

std::string EventLineText(const char* number, const char* reel, const char* channels, const char* code,
                          const char* duration, const char* sourceIn, const char* sourceOut,
                          const char* recordIn, const char* recordOut) {
  std::string line(80, ' ');
  // Columns count from 1, so column 6 is index 5. As many characters are overwritten as are put
  // in, which keeps the later columns in place.
  auto put = [&](size_t column, const std::string& text) { line.replace(column - 1, text.size(), text); };
  put(1, number);
  put(6, reel);
  put(13, channels);
  put(20, code);
  if (std::string(duration) != "-") put(25, duration);
  put(29, sourceIn);
  put(41, sourceOut);
  put(54, recordIn);
  put(66, recordOut);
  return line + "\r\n";
}

std::string ListedProblems(const GvgProblems& problems) {
  std::string text;
  for (const auto& p : problems) {
    text += std::to_string(p.place.line) + ":" + std::to_string(p.place.column) + ": " + p.text + "\n";
  }
  return text;
}
