#include "app/dialogs/TerminalSession.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/dialogs/DialogManager.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/Charset.h"
#include "module/host/HostConstants.h"

namespace fs = std::filesystem;

namespace {

// Short enough for the bottom line of the widest dialog (64 columns) on a terminal no wider.
constexpr const char* kHint = "Tab next  Space check  Up/Down choose  Enter OK  Esc cancel";

/// Our own forms end through their buttons; they have nothing to answer.
intptr_t IgnoreMessages(WindowRef, uint16_t, uint16_t, intptr_t) { return 0; }

std::string To1252(const std::string& utf8) { return Utf8To1252(utf8).value_or(utf8); }

/// Why no file can be made at `path` (UTF-8), where its folder shows it
/// already: the folder does not exist or is no folder, or the name is a
/// folder. Nothing where it may be made (the writing still says what fails).
std::optional<std::string> WhyNoFileAt(const std::string& path) {
  std::error_code error;
  fs::path file(path);
  if (fs::is_directory(file, error)) return "\"" + path + "\" is a folder: give the name of a file in it.";
  fs::path folder = file.parent_path();
  if (folder.empty()) return std::nullopt;
  if (!fs::exists(folder, error)) {
    return "The folder \"" + folder.string() + "\" does not exist: give a name in a folder that does.";
  }
  if (!fs::is_directory(folder, error)) return "\"" + folder.string() + "\" is not a folder.";
  return std::nullopt;
}

int IndexOf(const ModalDialog& dialog, int16_t id) {
  const std::vector<DialogControl>& controls = dialog.Controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

/// The step that gives the focus to `index` as the keyboard does.
DialogStep FocusStep(const ModalDialog& dialog, int index) {
  DialogStep step;
  step.focus = index;
  // The test for a negative index comes first, so a dialog without a tab stop (-1) reads no
  // control and gets a step that does nothing.
  step.selectAll = index >= 0 && dialog.Controls()[static_cast<size_t>(index)].kind == ControlKind::kEdit;
  return step;
}

/// The screen taken for as long as something is shown.
class ScreenInUse {
 public:
  explicit ScreenInUse(TerminalScreen& screen) : screen_(screen), entered_(screen.Enter()) {}
  ~ScreenInUse() {
    if (Succeeded(entered_)) screen_.Leave();
  }
  ScreenInUse(const ScreenInUse&) = delete;
  ScreenInUse& operator=(const ScreenInUse&) = delete;
  /// Whether the screen could be taken, and why not.
  const Result<Done>& Entered() const { return entered_; }

 private:
  TerminalScreen& screen_;
  Result<Done> entered_;
};

}  // namespace

Result<Done> TerminalSession::RunDialog(ModalDialog& dialog, const DialogRules& rules) {
  Result<int16_t> ended = Interact(dialog, nullptr, &rules);
  if (!Succeeded(ended)) return FailureOf(ended);
  return Done{};
}

Result<int> TerminalSession::Alert(const std::string& caption, const std::string& text, int buttons) {
  Form form = AlertForm(To1252(caption), To1252(text), buttons);
  Result<int16_t> pressed = RunForm(form, nullptr);
  if (!Succeeded(pressed)) return FailureOf(pressed);
  // Esc is the last button: Cancel where there is one.
  return std::get<int16_t>(pressed) == kFormOk ? 1 : std::max(buttons, 1);
}

Result<std::optional<std::string>> TerminalSession::AskName(const std::string& prompt,
                                                            const std::string& name) {
  Form form = SaveAsForm(To1252(prompt), To1252(name));
  std::string chosen;
  Result<int16_t> pressed = RunForm(form, [&](ModalDialog& dialog) {
    const DialogControl* field = dialog.Control(kFormField);
    if (field == nullptr || field->text.empty()) {
      screen_.Beep();
      return false;
    }
    if (std::optional<std::string> why = WhyNoFileAt(Utf8From1252(field->text))) {
      Alert("Save As", *why, 1);
      Apply(dialog, FocusStep(dialog, IndexOf(dialog, kFormField)));
      return false;
    }
    chosen = field->text;
    return true;
  });
  if (!Succeeded(pressed)) return FailureOf(pressed);
  if (std::get<int16_t>(pressed) != kFormOk) return std::optional<std::string>();
  return std::optional<std::string>(Utf8From1252(chosen));
}

Result<bool> TerminalSession::EditWipeCodes(WipeCodeTable& table) {
  Form form = WipeCodesForm(table);
  WipeCodeTable typed = table;
  Result<int16_t> pressed = RunForm(form, [&](ModalDialog& dialog) {
    for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
      auto id = static_cast<int16_t>(kFormField + i);
      const DialogControl* field = dialog.Control(id);
      std::string code = field != nullptr ? field->text : "";
      if (typed.SetCode(i, code)) continue;
      Alert("Wipe Codes",
            "The " + WipeCodeMeaning(i) +
                " code needs 1 to 4 characters of 7-bit ASCII, the first not a blank.",
            1);
      Apply(dialog, FocusStep(dialog, IndexOf(dialog, id)));
      return false;
    }
    return true;
  });
  if (!Succeeded(pressed)) return FailureOf(pressed);
  if (std::get<int16_t>(pressed) != kFormOk) return false;
  table = typed;
  return true;
}

Result<int16_t> TerminalSession::RunForm(Form& form, const Accept& accept) {
  DialogManager manager;
  Result<int16_t> answer = kFormCancel;
  manager.RunModal(form.Resource(), IgnoreMessages, 0, [&](ModalDialog& dialog) {
    for (const auto& [id, limit] : form.Limits()) {
      manager.SendItemMessage(dialog.Window(), id, EM_LIMITTEXT, static_cast<uint16_t>(limit), 0);
    }
    answer = Interact(dialog, &accept, nullptr);
  });
  return answer;
}

Result<int16_t> TerminalSession::Interact(ModalDialog& dialog, const Accept* accept,
                                          const DialogRules* rules) {
  ScreenInUse use(screen_);
  if (!Succeeded(use.Entered())) return FailureOf(use.Entered());
  DialogLayout layout = LayOutDialog(dialog.Width(), dialog.Height(), dialog.Controls());
  if (!CentreOn(layout, screen_.Rows(), screen_.Columns())) return InputFailure(TooSmall(dialog, layout));
  shown_.push_back({&dialog, layout, rules});
  if (dialog.Focused() < 0) Apply(dialog, FocusStep(dialog, FirstTabStop(dialog.Controls())));
  std::optional<int16_t> ending;
  while (!dialog.Ended() && !ending) {
    // The procedure may have disabled the control with the focus.
    if (dialog.Focused() >= 0 && !dialog.Controls()[static_cast<size_t>(dialog.Focused())].enabled) {
      Apply(dialog, StepFor(dialog.Controls(), dialog.Focused(), Key{Key::Kind::kTab}));
    }
    bool fits = Redraw();
    Key key = screen_.ReadKey();
    if (key.kind == Key::Kind::kResize || (!fits && key.kind != Key::Kind::kEscape)) continue;
    DialogStep step = StepFor(dialog.Controls(), dialog.Focused(), key);
    if (!Allowed(dialog, step, rules)) continue;
    int16_t pressed = Apply(dialog, step);
    if (accept == nullptr || (pressed != kFormOk && pressed != kFormCancel)) continue;
    if (pressed == kFormCancel || !*accept || (*accept)(dialog)) ending = pressed;
  }
  shown_.pop_back();
  return ending.value_or(dialog.Result());
}

bool TerminalSession::Allowed(ModalDialog& dialog, const DialogStep& step, const DialogRules* rules) {
  const std::vector<DialogControl>& controls = dialog.Controls();
  if (rules == nullptr || !rules->beforePress || step.action != DialogStep::Action::kClick ||
      step.target < 0 || static_cast<size_t>(step.target) >= controls.size()) {
    return true;
  }
  const DialogControl& button = controls[static_cast<size_t>(step.target)];
  if (button.kind != ControlKind::kPushButton || !button.enabled) return true;
  std::optional<DialogRules::Refusal> refusal = rules->beforePress(dialog, button.id);
  if (!refusal) return true;
  Alert(Utf8From1252(dialog.Caption()), refusal->text, 1);
  Apply(dialog, FocusStep(dialog, IndexOf(dialog, refusal->select)));
  return false;
}

std::vector<std::string> TerminalSession::Labels(const Shown& shown) {
  const std::vector<DialogControl>& controls = shown.dialog->Controls();
  std::vector<std::string> labels = LabelsWithMnemonics(controls);
  if (shown.rules == nullptr || !shown.rules->shownText) return labels;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (auto text = shown.rules->shownText(*shown.dialog, controls[i])) labels[i] = *text;
  }
  return labels;
}

// Moves the focus first, then acts. The result is the id of the button pressed, kFormCancel for
// Esc, or 0 when nothing was pressed.
int16_t TerminalSession::Apply(ModalDialog& dialog, const DialogStep& step) {
  const std::vector<DialogControl>& controls = dialog.Controls();
  if (step.focus >= 0 && dialog.Focus(step.focus) && step.selectAll) {
    const DialogControl& edit = controls[static_cast<size_t>(step.focus)];
    dialog.Select(edit.id, 0, static_cast<int16_t>(edit.text.size()));
  }
  if (step.action == DialogStep::Action::kCancel) {
    // Esc is Cancel; a dialog without that button is closed.
    if (!dialog.Click(kFormCancel)) dialog.Close();
    return kFormCancel;
  }
  if (step.action == DialogStep::Action::kBeep) screen_.Beep();
  if (step.target < 0 || static_cast<size_t>(step.target) >= controls.size()) return 0;
  int16_t id = controls[static_cast<size_t>(step.target)].id;
  switch (step.action) {
    case DialogStep::Action::kEdit:
      dialog.Type(id, step.edit.text);
      dialog.Select(id, static_cast<int16_t>(step.edit.first), static_cast<int16_t>(step.edit.last));
      return 0;
    case DialogStep::Action::kClick:
      if (!dialog.Click(id)) return 0;
      return id;
    case DialogStep::Action::kChoose:
      dialog.Choose(id, step.item);
      return 0;
    default:
      return 0;
  }
}

bool TerminalSession::Redraw() {
  screen_.Clear();
  CellBox lowest;  // the window that reaches lowest, which the hint goes below or into
  for (size_t i = 0; i < shown_.size(); ++i) {
    std::optional<CellBox> at = CentreOn(shown_[i].layout, screen_.Rows(), screen_.Columns());
    if (!at) {
      screen_.Clear();
      std::string notice = TooSmall(*shown_[i].dialog, shown_[i].layout) + ", or press Esc to cancel.";
      screen_.DrawNotice(WrapText(To1252(notice), screen_.Columns()));
      screen_.Show();
      return false;
    }
    bool front = i + 1 == shown_.size();
    screen_.DrawDialog(*shown_[i].dialog, shown_[i].layout, *at, front, Labels(shown_[i]));
    CellBox window{at->row, at->column, shown_[i].layout.width, shown_[i].layout.height};
    if (window.row + window.height > lowest.row + lowest.height) lowest = window;
    if (front) screen_.DrawHint(kHint, lowest);
  }
  screen_.Show();
  return true;
}

std::string TerminalSession::TooSmall(const ModalDialog& dialog, const DialogLayout& layout) const {
  return "the terminal has " + std::to_string(screen_.Columns()) + " columns and " +
         std::to_string(screen_.Rows()) + " lines; the \"" + Utf8From1252(dialog.Caption()) +
         "\" dialog needs " + std::to_string(layout.width) + " columns and " + std::to_string(layout.height) +
         " lines: make the terminal larger";
}
