#include "app/json/TextPosition.h"

#include <algorithm>

TextPosition PositionAfter(std::string_view text, size_t consumed) {
  std::string_view read = text.substr(0, std::min(consumed, text.size()));
  size_t lineStart = read.rfind('\n');
  size_t column = lineStart == std::string_view::npos ? read.size() : read.size() - lineStart - 1;
  auto line = 1 + std::count(read.begin(), read.end(), '\n');
  // Consuming 6 bytes of a 5-byte text adds one column.
  column += consumed - read.size();
  return TextPosition{static_cast<int64_t>(line), static_cast<int64_t>(column)};
}

std::string LineAndColumn(TextPosition position) {
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}
