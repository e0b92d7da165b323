#include "app/dialogs/TerminalLayout.h"

#include <algorithm>

namespace {

/// A closed drop-down list is one line high; the rest of its box is the list.
constexpr int kClosedComboUnits = 12;

int RoundedDivide(int value, int divisor) { return (value + divisor / 2) / divisor; }

/// The rows of dialog units a control takes on screen.
struct Span {
  int top;
  int bottom;  // exclusive
};

Span SpanOf(const DialogControl& control) {
  int height = control.kind == ControlKind::kComboBox ? std::min<int>(control.height, kClosedComboUnits)
                                                      : control.height;
  return {control.y, control.y + std::max(height, 1)};
}

/// Gives every control but the group boxes its row: controls whose spans
/// overlap share a line, a line goes to the row of its middle, and no line
/// comes closer than one row to the line above it.
void PlaceLines(const std::vector<DialogControl>& controls, std::vector<CellBox>& boxes) {
  std::vector<size_t> order;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::kGroupBox) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return SpanOf(controls[a]).top < SpanOf(controls[b]).top; });
  int previousRow = -1;
  for (size_t first = 0; first < order.size();) {
    Span line = SpanOf(controls[order[first]]);
    size_t end = first + 1;
    while (end < order.size() && SpanOf(controls[order[end]]).top < line.bottom) {
      line.bottom = std::max(line.bottom, SpanOf(controls[order[end]]).bottom);
      ++end;
    }
    int row = std::max(previousRow + 1, (line.top + line.bottom) / 2 / kUnitsPerRow);
    for (size_t i = first; i < end; ++i) boxes[order[i]].row = row;
    previousRow = row;
    first = end;
  }
}

/// A group box frames the lines whose middle lies inside it: from the row
/// above the first to the row below the last.
void PlaceGroupBoxes(const std::vector<DialogControl>& controls, std::vector<CellBox>& boxes) {
  for (size_t i = 0; i < controls.size(); ++i) {
    const DialogControl& group = controls[i];
    if (group.kind != ControlKind::kGroupBox) continue;
    int first = -1;
    int last = -1;
    for (size_t j = 0; j < controls.size(); ++j) {
      if (controls[j].kind == ControlKind::kGroupBox) continue;
      Span span = SpanOf(controls[j]);
      int middle = (span.top + span.bottom) / 2;
      int centre = controls[j].x + controls[j].width / 2;
      bool inside = middle > group.y && middle < group.y + group.height && centre > group.x &&
                    centre < group.x + group.width;
      if (!inside) continue;
      first = first < 0 ? boxes[j].row : std::min(first, boxes[j].row);
      last = std::max(last, boxes[j].row);
    }
    if (first < 0) {
      boxes[i].row = group.y / kUnitsPerRow;
      boxes[i].height = std::max(RoundedDivide(group.height, kUnitsPerRow), 2);
    } else {
      boxes[i].row = std::max(first - 1, 0);
      boxes[i].height = last + 2 - boxes[i].row;
    }
  }
}

}  // namespace

DialogLayout LayOutDialog(int width, int height, const std::vector<DialogControl>& controls) {
  DialogLayout layout;
  int inner = std::max(RoundedDivide(width, kUnitsPerColumn), 1);
  layout.controls.resize(controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    CellBox& box = layout.controls[i];
    box.column = std::min(RoundedDivide(controls[i].x, kUnitsPerColumn), inner - 1);
    box.width = std::clamp(RoundedDivide(controls[i].width, kUnitsPerColumn), 1, inner - box.column);
  }
  PlaceLines(controls, layout.controls);
  PlaceGroupBoxes(controls, layout.controls);
  int rows = RoundedDivide(height, kUnitsPerRow);
  for (const CellBox& box : layout.controls) rows = std::max(rows, box.row + box.height);
  // Inside the frame.
  for (CellBox& box : layout.controls) {
    box.row += 1;
    box.column += 1;
  }
  layout.width = inner + 2;
  layout.height = rows + 2;
  return layout;
}

std::optional<CellBox> CentreOn(const DialogLayout& layout, int rows, int columns) {
  if (layout.width > columns || layout.height > rows) return std::nullopt;
  return CellBox{(rows - layout.height) / 2, (columns - layout.width) / 2, layout.width, layout.height};
}
