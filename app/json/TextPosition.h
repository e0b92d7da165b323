#pragma once
// Where in a text something is, as a user looks for it: line and column.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// A line and a column, both counted from 1.
struct TextPosition {
  int64_t line = 0;
  int64_t column = 0;
};

/// The position of the last of the first `consumed` bytes of `text`: the
/// line they end on and how many bytes of it they hold (0 right after a line
/// feed). Bytes beyond the end of the text count as further columns, as a
/// parser that stops there counts them.
TextPosition PositionAfter(std::string_view text, size_t consumed);

/// "line L, column C".
std::string LineAndColumn(TextPosition position);
