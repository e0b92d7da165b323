#pragma once
// Our host's own small dialogs for the terminal: the alert box, the Save-as
// prompt and the wipe-code form. Each is a dialog resource like a module's,
// built in character cells, so that the same dialog manager, layout and
// keys serve them. Texts are 8-bit, as in every dialog.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "module/host/ModuleResources.h"

class WipeCodeTable;

inline constexpr int16_t kFormOk = 1;
inline constexpr int16_t kFormCancel = 2;
/// The Save-as prompt's edit, and the first wipe code's (entry i is kFormField + i).
inline constexpr int16_t kFormField = 100;

/// A dialog resource laid out in cells (inside the window's frame).
class Form {
 public:
  Form(std::string caption, int columns, int rows);

  void AddLabel(int row, int column, const std::string& text);
  /// An edit that takes at most `limit` characters.
  void AddEdit(int16_t id, int row, int column, int width, const std::string& text, int32_t limit);
  void AddButton(int16_t id, int row, int column, int width, const std::string& text, bool isDefault);
  /// The resource, pointing into this form: valid until it changes or ends.
  const DialogTemplate& Resource();
  /// Each edit's id and limit, for EM_LIMITTEXT once the form is open.
  const std::vector<std::pair<int16_t, int32_t>>& Limits() const { return limits_; }

 private:
  struct Item {
    int16_t id;
    const char* className;
    size_t text;  // index into texts_
    int row, column, width;
    uint32_t style;
  };

  std::string caption_;
  int columns_;
  int rows_;
  std::deque<std::string> texts_;
  std::vector<Item> items_;
  std::vector<std::pair<int16_t, int32_t>> limits_;
  std::vector<DialogItemTemplate> built_;
  DialogTemplate resource_{};
};

/// Columns of text in an alert box.
inline constexpr int kAlertTextColumns = 52;

/// An alert: `text` wrapped into lines, then OK, or OK and Cancel for two buttons.
Form AlertForm(const std::string& caption, const std::string& text, int buttons);
/// A Save-as prompt: `prompt`, an edit holding `name`, OK and Cancel.
Form SaveAsForm(const std::string& prompt, const std::string& name);
/// The 20 wipe codes, each a 4-character edit beside what it is for, OK and Cancel.
Form WipeCodesForm(const WipeCodeTable& table);

/// `text` broken at blanks into lines of at most `columns` (longer words are cut).
std::vector<std::string> WrapText(const std::string& text, int columns);
