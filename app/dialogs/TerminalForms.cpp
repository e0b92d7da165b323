/*
 * Builds small dialogs as resource templates from positions counted in character cells. The Add
 * calls of a Form gather texts, items and edit limits, and Resource() turns them into template
 * items in dialog units that point into the form's own storage. The three form builders each fix a
 * size, place labels and edits from row 1 on, and put the buttons two rows above the bottom edge.
 * Rows and columns count from 0.
 */
#include "app/dialogs/TerminalForms.h"

#include <algorithm>
#include <utility>

#include "app/dialogs/TerminalLayout.h"
#include "app/settings/WipeCodeTable.h"
#include "module/host/HostConstants.h"

namespace {

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
/// Paths of up to 259 characters, as the module's path buffers hold.
constexpr int kPathCharacters = 259;
constexpr int kButtonWidth = 10;

/// The button row of a form: OK alone in the middle, or OK and Cancel.
void AddButtons(Form& form, int row, int columns, bool withCancel) {
  if (!withCancel) {
    form.AddButton(kFormOk, row, (columns - kButtonWidth) / 2, kButtonWidth, "OK", true);
    return;
  }
  // Two buttons of 10 and a gap of 4 take 24 cells. In 56 columns OK starts at 16 and Cancel at
  // 30.
  int left = (columns - 2 * kButtonWidth - 4) / 2;
  form.AddButton(kFormOk, row, left, kButtonWidth, "OK", true);
  form.AddButton(kFormCancel, row, left + kButtonWidth + 4, kButtonWidth, "Cancel", false);
}

/// A code as typed into its field: the table's blank padding left off.
std::string Unpadded(std::string code) {
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return code;
}

}  // namespace

Form::Form(std::string caption, int columns, int rows)
    : caption_(std::move(caption)), columns_(columns), rows_(rows) {}

void Form::AddLabel(int row, int column, const std::string& text) {
  texts_.push_back(text);
  // The item keeps an index into texts_, not a pointer, so it still finds its text after the form
  // is copied or returned by value. The text must be pushed first for size() - 1 to be its index.
  items_.push_back({-1, "static", texts_.size() - 1, row, column, static_cast<int>(text.size()),
                    kChild | WS_GROUP | SS_LEFT});
}

void Form::AddEdit(int16_t id, int row, int column, int width, const std::string& text, int32_t limit) {
  texts_.push_back(text);
  // The limit is not part of the item built for the resource, so whoever opens the form has to
  // apply it from Limits().
  limits_.emplace_back(id, limit);
  items_.push_back(
      {id, "edit", texts_.size() - 1, row, column, width, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL});
}

void Form::AddButton(int16_t id, int row, int column, int width, const std::string& text, bool isDefault) {
  texts_.push_back(text);
  items_.push_back({id, "button", texts_.size() - 1, row, column, width,
                    kChild | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)});
}

const DialogTemplate& Form::Resource() {
  // Rebuilt on each call, so a second call does not double the items; pointers from the call
  // before are no longer valid.
  built_.clear();
  for (const Item& item : items_) {
    auto units = [](int cells, int per) { return static_cast<int16_t>(cells * per); };
    built_.push_back({item.id, item.className, texts_[item.text].c_str(), units(item.column, kUnitsPerColumn),
                      units(item.row, kUnitsPerRow), units(item.width, kUnitsPerColumn),
                      static_cast<int16_t>(kUnitsPerRow), item.style});
  }
  // Filled in after the loop because push_back may move the items; built_.data() is final only
  // once the last one is in.
  resource_ = DialogTemplate{caption_.c_str(),
                             WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                             0,
                             0,
                             static_cast<int16_t>(columns_ * kUnitsPerColumn),
                             static_cast<int16_t>(rows_ * kUnitsPerRow),
                             nullptr,
                             0,
                             built_.data(),
                             static_cast<int16_t>(built_.size())};
  return resource_;
}

std::vector<std::string> WrapText(const std::string& text, int columns) {
  std::vector<std::string> lines;
  // A width of at least 1 keeps the cutting loop below finite: with 0 it would erase nothing for
  // ever.
  auto width = static_cast<size_t>(std::max(columns, 1));
  std::string line;
  auto endLine = [&lines, &line] { lines.push_back(std::exchange(line, "")); };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of(" \n", at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    bool lineBreak = end != std::string::npos && text[end] == '\n';
    at = end == std::string::npos ? text.size() : end + 1;
    // A word wider than a line starts on a fresh line and is cut into full lines; its rest flows
    // on. At width 4, "ab cdefgh i" gives "ab", "cdef" and "gh i".
    while (word.size() > width) {
      if (!line.empty()) endLine();
      line = word.substr(0, width);
      endLine();
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
    // Blanks in a row yield empty words, which are skipped, so a run of blanks shrinks to one.
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
    if (lineBreak) endLine();
  }
  // Empty text still gives one empty line, while a newline at the very end adds none.
  if (!line.empty() || lines.empty()) endLine();
  return lines;
}

Form AlertForm(const std::string& caption, const std::string& text, int buttons) {
  std::vector<std::string> lines = WrapText(text, kAlertTextColumns);
  int columns = kAlertTextColumns + 4;
  // The 4 extra rows are a blank one above the text, one below it, the button row and a blank one
  // at the bottom.
  int rows = static_cast<int>(lines.size()) + 4;
  Form form(caption, columns, rows);
  for (size_t i = 0; i < lines.size(); ++i) form.AddLabel(static_cast<int>(i) + 1, 2, lines[i]);
  AddButtons(form, rows - 2, columns, buttons > 1);
  return form;
}

Form SaveAsForm(const std::string& prompt, const std::string& name) {
  constexpr int kColumns = 60;
  Form form("Save As", kColumns, 6);
  form.AddLabel(1, 2, prompt);
  // The field shows 56 cells but takes up to 259 characters, scrolling sideways.
  form.AddEdit(kFormField, 2, 2, kColumns - 4, name, kPathCharacters);
  AddButtons(form, 4, kColumns, true);
  return form;
}

Form WipeCodesForm(const WipeCodeTable& table) {
  // Half the entries go in each of two columns, which needs an even count: an odd one would push
  // the last entry into a third column.
  constexpr int kRowsEach = WipeCodeTable::kEntries / 2;
  constexpr int kColumnWidth = 22;
  Form form("Wipe Codes", 2 * kColumnWidth + 2, kRowsEach + 4);
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    // With 20 entries, entry 13 lands in row 4 with its label at column 24 and its edit at column
    // 34.
    int row = 1 + i % kRowsEach;
    int column = 2 + (i / kRowsEach) * kColumnWidth;
    form.AddLabel(row, column, WipeCodeMeaning(i));
    // The padding is stripped because it would count against the edit's limit and leave no room to
    // type in a short code.
    form.AddEdit(static_cast<int16_t>(kFormField + i), row, column + 10, WipeCodeTable::kCodeBytes + 3,
                 Unpadded(table.Code(i)), WipeCodeTable::kCodeBytes);
  }
  AddButtons(form, kRowsEach + 2, 2 * kColumnWidth + 2, true);
  return form;
}
