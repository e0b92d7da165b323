/*
 * Shows the wipe-code table and changes it on request. RunWipeCodes parses every assignment before
 * it opens the settings, so one bad text changes nothing. The form, when asked for, edits a copy
 * of the table and hands back assignments, so typed options and form edits reach the store by the
 * same path, ChangeWipeCodes. The table printed at the end is read from the store after that.
 */
#include "app/cli/WipeCodesCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/dialogs/TerminalScreen.h"
#include "app/dialogs/TerminalSession.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/MessageText.h"

namespace {

constexpr const char* kPrefix = "gvedl wipe-codes: ";

using Assignments = std::vector<WipeCodeAssignment>;

/// All assignments, or why the first bad one is not one.
Result<Assignments> ParseAll(const std::vector<std::string>& texts) {
  Assignments assignments;
  for (const std::string& text : texts) {
    Result<WipeCodeAssignment> assignment = ParseWipeCodeAssignment(text);
    if (!Succeeded(assignment)) return FailureOf(assignment);
    assignments.push_back(std::get<WipeCodeAssignment>(assignment));
  }
  return assignments;
}

/// Resets the table when asked, sets the codes given and keeps the table in
/// the folder, under its lock and over the codes it holds now; kWritten, or
/// kNotWritten after one line on `err` when it could not be kept.
int ChangeWipeCodes(SettingsStore& store, bool reset, const Assignments& assignments, std::ostream& err) {
  // Tested here and not when the store is opened, so that merely showing the table works without a
  // folder.
  if (store.Folder().empty()) {
    return Fail(err, kNotWritten,
                "no settings folder to keep the codes in: give --settings DIR, or set GVEDL_SETTINGS or HOME",
                kPrefix);
  }
  Result<Done> changed = store.ChangeWipeCodes(reset, [&assignments](WipeCodeTable& table) {
    // Set in the order given: with wipe3=W003 wipe3=W004 the entry ends as W004.
    for (const auto& assignment : assignments) table.SetCode(assignment.index, assignment.code);
  });
  if (Succeeded(changed)) return kWritten;
  const Failure& failure = FailureOf(changed);
  // An input failure and a failed write share this path; the failure's kind picks the status.
  return Fail(err, failure.kind == Failure::Kind::kInput ? kBadInput : kNotWritten, failure.message, kPrefix);
}

/// The form in the terminal, on the table with the options' changes made:
/// every code as the form left it after OK, nothing after Esc; a failure
/// when the form could not be shown.
Result<std::optional<Assignments>> AskInTerminal(const WipeCodeTable& kept, bool reset,
                                                 const Assignments& assignments) {
  // A copy, so a cancelled form leaves the store as it was. The options' changes go in first, so
  // the form opens with them shown.
  WipeCodeTable table = reset ? WipeCodeTable() : kept;
  for (const auto& assignment : assignments) table.SetCode(assignment.index, assignment.code);
  TerminalSession session;
  Result<bool> accepted = session.EditWipeCodes(table);
  if (!Succeeded(accepted)) return FailureOf(accepted);
  // An empty optional means cancelled, which the caller must keep apart from a failure.
  if (!std::get<bool>(accepted)) return std::optional<Assignments>();
  Assignments codes;
  codes.reserve(WipeCodeTable::kEntries);
  // Every entry is returned, edited or not, so OK sets all 20 codes.
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) codes.push_back({i, table.Code(i)});
  return std::optional<Assignments>(std::move(codes));
}

}  // namespace

void AddWipeCodesOptions(CLI::App& command, WipeCodesOptions& o) {
  command.add_option("NAME=CODE", o.assignments,
                     "codes to set: dissolve=, cut=, wipe0= to wipe17= (or the wipe's number: 3=)");
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--reset", o.reset, "restore the default codes (before setting any given)");
  command.add_flag("--interactive", o.interactive, "edit the codes in a form in the terminal");
}

Result<WipeCodeAssignment> ParseWipeCodeAssignment(const std::string& text) {
  std::string quoted = QuoteForMessage(text);
  size_t equals = text.find('=');
  if (equals == std::string::npos) return InputFailure(quoted + ": expected NAME=CODE, such as wipe3=W003");
  // The first equals sign divides the text: "wipe3=W=3" names wipe3 and gives the code "W=3".
  std::optional<int> index = WipeCodeEntryNamed(text.substr(0, equals));
  if (!index) {
    return InputFailure(quoted + ": " + QuoteForMessage(text.substr(0, equals)) +
                        " names no code: dissolve, cut, wipe0 to wipe17, or a wipe's number 0 to 17");
  }
  // Taken exactly as typed, with no trimming; "3=" gives an empty code, which is refused below.
  std::string code = text.substr(equals + 1);
  if (!IsListableCode(code)) {
    return InputFailure(quoted +
                        ": the code must be 1 to 4 characters of 7-bit ASCII, the first not a blank, "
                        "as the list's transition field holds them");
  }
  return WipeCodeAssignment{*index, code};
}

std::string FormatWipeCodes(const WipeCodeTable& table) {
  std::string text;
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    char line[32];
    // A name padded to 8, two blanks and a code of up to 4 make 14 characters, well within the
    // buffer.
    std::snprintf(line, sizeof line, "%-8s  %s", WipeCodeName(i).c_str(), table.Code(i).c_str());
    text += line;
    // Drops blanks that end a code. The search stops at the entry's own name, so earlier lines are
    // untouched.
    text.erase(text.find_last_not_of(' ') + 1);
    text += "\n";
  }
  return text;
}

int RunWipeCodes(const WipeCodesOptions& options, std::ostream& out, std::ostream& err) {
  Result<Assignments> parsed = ParseAll(options.assignments);
  if (!Succeeded(parsed)) return Fail(err, kBadInput, FailureOf(parsed).message, kPrefix);
  Assignments assignments = std::get<Assignments>(parsed);
  // Checked before the settings are read, so a run without a terminal fails early.
  if (options.interactive && !HaveTerminal()) {
    return Fail(err, kBadInput, "--interactive needs a terminal: standard input and output must both be one",
                kPrefix);
  }
  SettingsStore store;
  // --reset starts the table afresh: a damaged file need not be read.
  SettingsStore::Afresh afresh =
      options.reset ? SettingsStore::Afresh::kWipeCodes : SettingsStore::Afresh::kNone;
  if (Result<Done> set = store.SetFolder(ResolveSettingsFolder(options.settingsFolder), afresh);
      !Succeeded(set)) {
    return Fail(err, kBadInput, FailureOf(set).message, kPrefix);
  }
  if (options.interactive) {
    Result<std::optional<Assignments>> typed = AskInTerminal(store.WipeCodes(), options.reset, assignments);
    if (!Succeeded(typed)) return Fail(err, kBadInput, FailureOf(typed).message, kPrefix);
    if (!std::get<std::optional<Assignments>>(typed)) {
      return Fail(err, kCancelled, "cancelled; the wipe codes are as they were", kPrefix);
    }
    // Replaces the typed assignments without losing them: the form started from a table that held
    // them.
    assignments = std::move(*std::get<std::optional<Assignments>>(typed));
  }
  // With neither a reset nor a code to set, the command only shows the table and writes nothing.
  if (options.reset || !assignments.empty()) {
    int status = ChangeWipeCodes(store, options.reset, assignments, err);
    if (status != kWritten) return status;
  }
  out << FormatWipeCodes(store.WipeCodes());
  return kWritten;
}
