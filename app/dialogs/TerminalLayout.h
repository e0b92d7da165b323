#pragma once
// A dialog laid out in character cells: its controls' dialog-unit
// rectangles scaled to cells, the window centred on the terminal. Pure, so
// that the layout can be checked without a terminal.
//
// A cell is 3 dialog units wide, not the 4 of an average proportional
// character: labels, check marks and button brackets need the room in a
// fixed-width cell. It is 8 dialog units high, a line of text. Controls
// whose boxes overlap vertically (a label beside its edit) share a line.

#include <optional>
#include <vector>

#include "app/dialogs/DialogManager.h"

inline constexpr int kUnitsPerColumn = 3;
inline constexpr int kUnitsPerRow = 8;

/// A rectangle of cells: row and column of its top-left cell.
struct CellBox {
  int row = 0;
  int column = 0;
  int width = 0;
  int height = 1;
};

/// Where everything of a dialog goes, relative to its window's top-left
/// cell. The window has a frame one cell wide, whose top row holds the caption.
struct DialogLayout {
  int width = 0;                  // cells, frame included
  int height = 0;                 // cells, frame included
  std::vector<CellBox> controls;  // one for each control, in the dialog's order
};

/// Lays out a dialog of `width` by `height` dialog units with `controls`.
DialogLayout LayOutDialog(int width, int height, const std::vector<DialogControl>& controls);

/// The top-left cell of a window of `layout` centred on a terminal of
/// `rows` by `columns`; nothing when the window does not fit.
std::optional<CellBox> CentreOn(const DialogLayout& layout, int rows, int columns);
