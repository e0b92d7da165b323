#include "app/dialogs/TerminalScreen.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/dialogs/TerminalType.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"

// After our own headers: curses defines many lower-case macros.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

/// How long an Esc waits for the key it may start (Alt+letter arrives as Esc, letter).
constexpr int kEscapeMilliseconds = 25;

SCREEN* Session(void* screen) { return static_cast<SCREEN*>(screen); }

/// A character as UTF-8, for the conversion into the dialogs' 8-bit set.
std::string Utf8Of(wint_t c) {
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

/// The curses codes of the keys a dialog knows.
constexpr struct {
  int code;
  Key::Kind kind;
} kKeyCodes[] = {
    {KEY_BTAB, Key::Kind::kBackTab}, {KEY_ENTER, Key::Kind::kEnter},   {KEY_LEFT, Key::Kind::kLeft},
    {KEY_RIGHT, Key::Kind::kRight},  {KEY_UP, Key::Kind::kUp},         {KEY_DOWN, Key::Kind::kDown},
    {KEY_HOME, Key::Kind::kHome},    {KEY_END, Key::Kind::kEnd},       {KEY_BACKSPACE, Key::Kind::kBackspace},
    {KEY_DC, Key::Kind::kDelete},    {KEY_RESIZE, Key::Kind::kResize},
};

Key KeyOfCode(int code) {
  for (const auto& key : kKeyCodes) {
    if (key.code == code) return Key{key.kind};
  }
  return Key{};
}

/// A typed character: control keys by their meaning, others in the 8-bit set.
Key KeyOfCharacter(wint_t c, bool alt) {
  if (c == '\t') return Key{Key::Kind::kTab};
  if (c == '\r' || c == '\n') return Key{Key::Kind::kEnter};
  if (c == 0x7F || c == 0x08) return Key{Key::Kind::kBackspace};
  bool lossy = false;
  std::optional<std::string> text = Utf8To1252(Utf8Of(c), &lossy);
  if (!text || lossy || text->size() != 1) return Key{};
  return Key{Key::Kind::kCharacter, (*text)[0], alt};
}

/// `text` cut or blank-padded to `width` characters.
std::string Fitted(std::string text, int width) {
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return text;
}

void Put(int row, int column, const std::string& text, attr_t attributes) {
  if (text.empty()) return;
  attr_set(attributes, 0, nullptr);
  mvaddstr(row, column, Utf8From1252(text).c_str());
  attr_set(A_NORMAL, 0, nullptr);
}

/// A label with its mnemonic letter underlined, cut to `width`.
void PutLabel(int row, int column, int width, const std::string& label, attr_t attributes) {
  bool marked = false;
  int at = 0;
  for (size_t i = 0; i < label.size() && at < width; ++i) {
    bool mnemonic = label[i] == '&' && i + 1 < label.size();
    if (mnemonic) ++i;
    bool underline = mnemonic && label[i] != '&' && !marked;
    marked = marked || underline;
    Put(row, column + at, std::string(1, label[i]), attributes | (underline ? A_UNDERLINE : A_NORMAL));
    ++at;
  }
}

/// The terminal's string for a capability; null when it has none.
const char* Capability(const char* name) {
  const char* text = tigetstr(name);
  return text == reinterpret_cast<const char*>(-1) ? nullptr : text;  // -1: not a string capability
}

/// The lines around a box of cells.
void DrawLines(const CellBox& box) {
  int bottom = box.row + box.height - 1;
  int right = box.column + box.width - 1;
  mvhline(box.row, box.column + 1, ACS_HLINE, box.width - 2);
  mvhline(bottom, box.column + 1, ACS_HLINE, box.width - 2);
  mvvline(box.row + 1, box.column, ACS_VLINE, box.height - 2);
  mvvline(box.row + 1, right, ACS_VLINE, box.height - 2);
  mvaddch(box.row, box.column, ACS_ULCORNER);
  mvaddch(box.row, right, ACS_URCORNER);
  mvaddch(bottom, box.column, ACS_LLCORNER);
  mvaddch(bottom, right, ACS_LRCORNER);
}

}  // namespace

bool HaveTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

TerminalScreen::~TerminalScreen() {
  if (screen_ == nullptr) return;
  if (depth_ > 0) endwin();
  restore_.reset();
  delscreen(Session(screen_));
}

Result<Done> TerminalScreen::Enter() {
  if (depth_++ > 0) return Done{};
  // Before curses starts, while the terminal is still in the shell's modes;
  // and so curses, finding the signals taken, installs no handlers of its own.
  restore_.emplace(fileno(stdout));
  if (screen_ == nullptr) {
    // Only the character type: numbers are written as the C locale has them.
    std::setlocale(LC_CTYPE, "");
    if (!TerminalTypeKnown(fileno(stdout))) return Unfit("is not one this system knows");
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return Unfit("is not one this system knows");
    // A terminal that cannot place the cursor (TERM=dumb) would get the
    // dialog as a stream of characters. Curses gives back the modes it set.
    if (Capability("cup") == nullptr) {
      endwin();
      delscreen(Session(screen_));
      screen_ = nullptr;
      return Unfit("is one that cannot place the cursor");
    }
    set_term(Session(screen_));
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeMilliseconds);
  }
  refresh();
  KeepResetSequence();
  return Done{};
}

Failure TerminalScreen::Unfit(const std::string& why) {
  depth_ = 0;
  restore_.reset();
  const char* type = std::getenv("TERM");
  return InputFailure(
      "--interactive needs a terminal that can place the cursor, and the terminal type TERM=" +
      QuoteForMessage(type != nullptr ? type : "") + " " + why +
      ": run it in a terminal window, with TERM naming its type (such as xterm-256color)");
}

void TerminalScreen::Leave() {
  if (depth_ == 0 || --depth_ > 0) return;
  endwin();
  restore_.reset();
  std::fflush(stdout);
}

void TerminalScreen::KeepResetSequence() const {
  // What endwin sends: plain attributes, the cursor shown, on the last line,
  // the keypad in its normal mode and the normal screen back.
  std::string bytes;
  auto add = [&bytes](const char* text) {
    if (text != nullptr) bytes += text;
  };
  add(Capability("sgr0"));
  add(Capability("cnorm"));
  if (const char* address = Capability("cup")) add(tiparm(address, LINES - 1, 0));
  add(Capability("rmkx"));
  add(Capability("rmcup"));
  TerminalRestoreOnSignal::SetResetSequence(bytes);
}

int TerminalScreen::Rows() const { return LINES; }
int TerminalScreen::Columns() const { return COLS; }

Key TerminalScreen::ReadKey() {
  wint_t c = 0;
  int kind = get_wch(&c);
  // A terminal that can no longer be read is a person who has gone: Esc.
  if (kind == ERR) return Key{Key::Kind::kEscape};
  if (kind == KEY_CODE_YES) {
    // The last line moved with the size.
    if (c == KEY_RESIZE) KeepResetSequence();
    return KeyOfCode(static_cast<int>(c));
  }
  if (c != 0x1B) return KeyOfCharacter(c, false);
  // Esc alone, or Alt with the key that follows at once.
  timeout(kEscapeMilliseconds);
  wint_t next = 0;
  int nextKind = get_wch(&next);
  timeout(-1);
  if (nextKind == ERR) return Key{Key::Kind::kEscape};
  if (nextKind == KEY_CODE_YES) return KeyOfCode(static_cast<int>(next));
  return KeyOfCharacter(next, true);
}

void TerminalScreen::Beep() { beep(); }

void TerminalScreen::Clear() {
  erase();
  caretRow_ = caretColumn_ = -1;
}

void TerminalScreen::DrawFrame(const CellBox& box, const std::string& caption) {
  for (int row = box.row; row < box.row + box.height; ++row) mvhline(row, box.column, ' ', box.width);
  DrawLines(box);
  if (caption.empty()) return;
  std::string shown = " " + ShownLabel(caption) + " ";
  int width = std::min(static_cast<int>(shown.size()), box.width - 4);
  Put(box.row, box.column + (box.width - width) / 2, Fitted(shown, width), A_BOLD);
}

void TerminalScreen::DrawDialog(const ModalDialog& dialog, const DialogLayout& layout, const CellBox& at,
                                bool front, const std::vector<std::string>& labels) {
  DrawFrame(CellBox{at.row, at.column, layout.width, layout.height}, dialog.Caption());
  const std::vector<DialogControl>& controls = dialog.Controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    CellBox box = layout.controls[i];
    box.row += at.row;
    box.column += at.column;
    const std::string& label = i < labels.size() ? labels[i] : controls[i].text;
    DrawControl(controls[i], label, box, front && dialog.Focused() == static_cast<int>(i));
  }
}

void TerminalScreen::DrawControl(const DialogControl& control, const std::string& label, const CellBox& box,
                                 bool focused) {
  attr_t state = control.enabled ? A_NORMAL : A_DIM;
  attr_t focus = focused ? A_REVERSE : A_NORMAL;
  switch (control.kind) {
    case ControlKind::kStatic:
      PutLabel(box.row, box.column, box.width, label, state);
      return;
    case ControlKind::kEdit:
      DrawEdit(control, box, focused);
      return;
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      bool radio = control.kind == ControlKind::kRadioButton;
      const char* mark = control.check != 0 ? (radio ? "(*) " : "[x] ") : (radio ? "( ) " : "[ ] ");
      Put(box.row, box.column, mark, state | focus);
      PutLabel(box.row, box.column + 4, box.width - 4, label, state | focus);
      return;
    }
    case ControlKind::kComboBox: {
      bool chosen = control.selection >= 0 && static_cast<size_t>(control.selection) < control.items.size();
      std::string item = chosen ? control.items[static_cast<size_t>(control.selection)] : "";
      Put(box.row, box.column, "[" + Fitted(item, box.width - 4) + " v]", state | focus);
      return;
    }
    case ControlKind::kPushButton: {
      int inner = std::clamp(static_cast<int>(ShownLabel(label).size()), 0, box.width - 4);
      int column = box.column + (box.width - inner - 4) / 2;
      bool isDefault = IsDefaultButton(control);
      Put(box.row, column, "[ ", state | focus);
      PutLabel(box.row, column + 2, inner, label, state | focus | (isDefault ? A_BOLD : A_NORMAL));
      Put(box.row, column + 2 + inner, " ]", state | focus);
      return;
    }
    case ControlKind::kGroupBox: {
      DrawLines(box);
      PutLabel(box.row, box.column + 2, box.width - 4, label, state);
      return;
    }
  }
}

/// An edit between brackets, scrolled so that its caret shows; the
/// selection in reverse while it has the focus.
void TerminalScreen::DrawEdit(const DialogControl& control, const CellBox& box, bool focused) {
  attr_t state = control.enabled ? A_UNDERLINE : A_DIM;
  int inner = std::max(box.width - 2, 1);
  int size = static_cast<int>(control.text.size());
  int caret = std::clamp<int>(control.selectedLast, 0, size);
  int low = std::clamp<int>(std::min(control.selectedFirst, control.selectedLast), 0, size);
  int high = std::clamp<int>(std::max(control.selectedFirst, control.selectedLast), 0, size);
  int offset = focused ? std::max(0, caret - inner + 1) : 0;
  Put(box.row, box.column, "[", A_NORMAL);
  for (int cell = 0; cell < inner; ++cell) {
    int at = offset + cell;
    std::string shown(1, at < size ? control.text[static_cast<size_t>(at)] : ' ');
    bool selected = focused && at >= low && at < high;
    Put(box.row, box.column + 1 + cell, shown, state | (selected ? A_REVERSE : A_NORMAL));
  }
  Put(box.row, box.column + 1 + inner, "]", A_NORMAL);
  if (focused) {
    caretRow_ = box.row;
    caretColumn_ = box.column + 1 + caret - offset;
  }
}

void TerminalScreen::DrawNotice(const std::vector<std::string>& lines) {
  int top = std::max((Rows() - static_cast<int>(lines.size())) / 2, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    int width = static_cast<int>(lines[i].size());
    Put(top + static_cast<int>(i), std::max((Columns() - width) / 2, 0), lines[i], A_BOLD);
  }
}

void TerminalScreen::DrawHint(const std::string& text, const CellBox& window) {
  int bottom = window.row + window.height - 1;
  if (bottom + 1 < Rows()) {
    int width = std::min(static_cast<int>(text.size()), Columns());
    Put(Rows() - 1, (Columns() - width) / 2, Fitted(text, width), A_DIM);
    return;
  }
  // A window down to the last line keeps the hint in its bottom line, between the corners.
  std::string shown = " " + text + " ";
  int width = std::min(static_cast<int>(shown.size()), window.width - 2);
  Put(bottom, window.column + (window.width - width) / 2, Fitted(shown, width), A_DIM);
}

void TerminalScreen::Show() {
  if (caretRow_ >= 0) {
    curs_set(1);
    move(caretRow_, caretColumn_);
  } else {
    curs_set(0);
  }
  refresh();
}
