#include "app/cli/WipeCodesCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/cli/OptionHelpers.h"
#include "app/dialogs/TerminalScreen.h"
#include "app/dialogs/TerminalSession.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/Charset.h"

namespace {

constexpr const char* kPrefix = "gvedl wipe-codes: ";

/// The entry of a typed index: 0 to 19 in decimal digits; -1 otherwise.
int IndexOf(const std::string& digits) {
  if (digits.empty() || digits.size() > 2) return -1;
  int index = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  return index < WipeCodeTable::kEntries ? index : -1;
}

/// All assignments, or nothing after one line on `err` for the first bad one.
std::optional<std::vector<WipeCodeAssignment>> ParseAll(const std::vector<std::string>& texts,
                                                        std::ostream& err) {
  std::vector<WipeCodeAssignment> assignments;
  for (const std::string& text : texts) {
    std::string error;
    auto assignment = ParseWipeCodeAssignment(text, &error);
    if (!assignment) {
      err << kPrefix << error << "\n";
      return std::nullopt;
    }
    assignments.push_back(*assignment);
  }
  return assignments;
}

/// Resets the table when asked, sets the codes given and keeps the table in
/// the folder; 0, or 3 after one line on `err` when it could not be kept.
int ChangeWipeCodes(SettingsStore& store, bool reset, const std::vector<WipeCodeAssignment>& assignments,
                    std::ostream& err) {
  if (store.Folder().empty()) {
    err << kPrefix
        << "no settings folder to keep the codes in: give --settings DIR, or set GVEDL_SETTINGS or HOME\n";
    return 3;
  }
  if (reset) store.WipeCodes().Reset();
  for (const auto& assignment : assignments) store.WipeCodes().SetCode(assignment.index, assignment.code);
  if (store.SaveWipeCodes()) return 0;
  err << kPrefix << store.Error() << "\n";
  return 3;
}

/// The form in the terminal, on the table with the options' changes made:
/// every code as the form left it after OK; nothing after Esc or when the
/// form could not be shown, with *status the command's exit status and one line on `err`.
std::optional<std::vector<WipeCodeAssignment>> AskInTerminal(
    const WipeCodeTable& kept, bool reset, const std::vector<WipeCodeAssignment>& assignments, int* status,
    std::ostream& err) {
  WipeCodeTable table = reset ? WipeCodeTable() : kept;
  for (const auto& assignment : assignments) table.SetCode(assignment.index, assignment.code);
  TerminalSession session;
  if (!session.EditWipeCodes(table)) {
    bool cancelled = session.Problem().empty();
    err << kPrefix << (cancelled ? "cancelled; the wipe codes are as they were" : session.Problem()) << "\n";
    *status = cancelled ? 1 : 2;
    return std::nullopt;
  }
  std::vector<WipeCodeAssignment> codes;
  codes.reserve(WipeCodeTable::kEntries);
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) codes.push_back({i, table.Code(i)});
  return codes;
}

}  // namespace

void AddWipeCodesOptions(CLI::App& command, WipeCodesOptions& o) {
  command.add_option("INDEX=CODE", o.assignments, "codes to set: 0 dissolve, 1 cut, 2 to 19 wipes 0 to 17");
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--reset", o.reset, "restore the default codes (before setting any given)");
  command.add_flag("--interactive", o.interactive, "edit the codes in a form in the terminal");
}

std::optional<WipeCodeAssignment> ParseWipeCodeAssignment(const std::string& text, std::string* error) {
  std::string quoted = "\"" + text + "\"";
  size_t equals = text.find('=');
  if (equals == std::string::npos) {
    *error = quoted + ": expected INDEX=CODE, such as 2=W000";
    return std::nullopt;
  }
  int index = IndexOf(text.substr(0, equals));
  if (index < 0) {
    *error = quoted + ": the index must be a number from 0 to 19";
    return std::nullopt;
  }
  bool lossy = true;
  auto code = Utf8To1252(text.substr(equals + 1), &lossy);
  // The table itself refuses control characters and codes over 4 characters.
  if (!code || lossy || code->empty() || !WipeCodeTable().SetCode(index, *code)) {
    *error = quoted + ": the code must be 1 to 4 printable characters";
    return std::nullopt;
  }
  return WipeCodeAssignment{index, *code};
}

std::string FormatWipeCodes(const WipeCodeTable& table) {
  std::string text;
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    char index[8];
    std::snprintf(index, sizeof index, "%2d", i);
    text += std::string(index) + "  " + Utf8From1252(table.Code(i)) + "  " + WipeCodeMeaning(i) + "\n";
  }
  return text;
}

int RunWipeCodes(const WipeCodesOptions& options, std::ostream& out, std::ostream& err) {
  auto assignments = ParseAll(options.assignments, err);
  if (!assignments) return 2;
  if (options.interactive && !HaveTerminal()) {
    err << kPrefix << "--interactive needs a terminal: standard input and output must both be one\n";
    return 2;
  }
  SettingsStore store;
  if (!store.SetFolder(ResolveSettingsFolder(options.settingsFolder))) {
    err << kPrefix << store.Error() << "\n";
    return 2;
  }
  if (options.interactive) {
    int status = 0;
    assignments = AskInTerminal(store.WipeCodes(), options.reset, *assignments, &status, err);
    if (!assignments) return status;
  }
  if (options.reset || !assignments->empty()) {
    int status = ChangeWipeCodes(store, options.reset && !options.interactive, *assignments, err);
    if (status != 0) return status;
  }
  out << FormatWipeCodes(store.WipeCodes());
  return 0;
}
