/*
 * Reads the program's arguments into a CommandLine and runs the command they name. Help, version
 * and completion are recognised by hand, while a command's own options go through CLI11. Parsing
 * either sets a command or leaves kNone with a message and a status, so help texts and errors
 * travel the same way. RunCommandLine then calls the matching entry of the Subcommands() table or
 * prints the message.
 */
#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>

#include "app/cli/Completion.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionErrors.h"
#include "app/cli/UsageError.h"

namespace {

constexpr const char* kSummary = "Turns a project's timeline into an edit decision list (GVG SUPER EDIT).";

const Subcommand* FindSubcommand(const std::string& name) {
  for (const Subcommand& subcommand : Subcommands()) {
    if (name == subcommand.name) return &subcommand;
  }
  return nullptr;
}

std::vector<std::string> SubcommandNames() {
  std::vector<std::string> names;
  for (const Subcommand& subcommand : Subcommands()) names.emplace_back(subcommand.name);
  return names;
}

// The status keeps its default, kWritten, which is what sends the text to `out` in RunCommandLine.
CommandLine Shown(std::string text) {
  CommandLine line;
  line.message = std::move(text);
  return line;
}

CommandLine Refused(std::string message) {
  CommandLine line;
  line.status = kBadInput;
  line.message = std::move(message);
  return line;
}

/// A one-line error of a command line that is right in form but not in a value.
CommandLine RefusedValue(std::string text) {
  // Line breaks inside the text become spaces, so the error stays on one line.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return Refused("gvedl: " + text + "\n");
}

CommandLine RefusedUsage(const std::string& message, const Subcommand* subcommand) {
  if (subcommand == nullptr) return Refused(UsageError(message, "", "COMMAND [options]"));
  return Refused(UsageError(message, subcommand->name, subcommand->usage));
}

std::string TopHelp() {
  std::string text = std::string(kSummary) + "\nusage: gvedl COMMAND [options]\n\ncommands:\n";
  for (const Subcommand& subcommand : Subcommands()) {
    // Pads names to a column of 12: "check" gets 7 spaces. The subtraction is unsigned, so a
    // command's name must not be longer than 12 characters.
    text += "  " + std::string(subcommand.name) + std::string(12 - std::strlen(subcommand.name), ' ') +
            subcommand.summary + "\n";
  }
  text +=
      "  help COMMAND  the options of a command\n  completion SHELL  the completion script for bash or "
      "zsh\n\noptions:\n  -h, --help  this text\n  --version   the "
      "version\n\nsee 'gvedl COMMAND --help' for a command's options, and man gvedl\n";
  return text;
}

/// Reads the arguments of one command into `line`.
CommandLine ParseSubcommand(const Subcommand& subcommand, const std::vector<std::string>& arguments) {
  CommandLine line;
  CLI::App app(subcommand.summary, std::string("gvedl ") + subcommand.name);
  // The options write straight into `line`, so it has to stay alive until the parse is over. The
  // error paths return a fresh CommandLine, which drops values already read.
  subcommand.addOptions(app, line);
  ShowValuesOnce(app);
  // Looks for faults before CLI11 does. A fault of shape is answered with the command's usage, a
  // bad value with one line only.
  if (std::optional<OptionFault> fault = FindOptionFault(app, arguments)) {
    if (fault->ofShape) return RefusedUsage(fault->message, &subcommand);
    return RefusedValue(fault->message);
  }
  try {
    // CLI11 expects a vector of arguments in reverse order, hence the reverse iterators. The
    // handler for ParseError must stay last, because it is the base of the other exceptions caught
    // here.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
  } catch (const CLI::CallForHelp&) {
    return Shown(app.help());
  } catch (const CLI::ExtrasError& e) {
    std::string what = e.what();
    // Keeps only what follows the first colon and space of CLI11's message, which is the argument
    // itself.
    return RefusedUsage("unexpected argument " + what.substr(what.find(": ") + 2), &subcommand);
  } catch (const CLI::RequiredError& e) {
    return RefusedUsage(e.what(), &subcommand);
  } catch (const CLI::ParseError& e) {
    return RefusedValue(OptionErrorInOurWords(app, arguments, e));
  }
  // Set only after a successful parse, so a refused line keeps kNone and nothing is run.
  line.command = subcommand.command;
  return line;
}

/// `gvedl help [COMMAND]`.
CommandLine ParseHelp(const std::vector<std::string>& arguments) {
  // The word "help" is itself arguments[0], so a size of 1 means no command was named.
  if (arguments.size() == 1) return Shown(TopHelp());
  const Subcommand* subcommand = FindSubcommand(arguments[1]);
  if (subcommand == nullptr || arguments.size() > 2) {
    // When the command exists but more words follow, the first extra word is the one reported.
    std::string bad = subcommand == nullptr ? arguments[1] : arguments[2];
    return RefusedUsage("help: unknown command " + bad + Suggestion(bad, SubcommandNames()), nullptr);
  }
  // Parses as if the command had been given --help, so both ways show the same text.
  return ParseSubcommand(*subcommand, {"--help"});
}

/// `gvedl completion bash|zsh`.
CommandLine ParseCompletion(const std::vector<std::string>& arguments) {
  if (arguments.size() == 2 && arguments[1] == "bash") return Shown(BashCompletion());
  if (arguments.size() == 2 && arguments[1] == "zsh") return Shown(ZshCompletion());
  return RefusedUsage("completion: give bash or zsh", nullptr);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return RefusedUsage("give a command: " + CLI::detail::join(SubcommandNames(), ", "), nullptr);
  }
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") return Shown(TopHelp());
  if (first == "--version") return Shown(std::string("gvedl ") + kGvedlVersion + "\n");
  if (first == "help") return ParseHelp(arguments);
  if (first == "completion") return ParseCompletion(arguments);
  // A lone "-" is not taken for an option and goes on to the command lookup.
  if (first.size() > 1 && first[0] == '-') {
    // Drops a value after "=", so that "--versoin=1" is compared with the known options as
    // "--versoin".
    std::string name = first.substr(0, first.find('='));
    return RefusedUsage("unknown option " + name + Suggestion(name, {"--help", "--version"}), nullptr);
  }
  const Subcommand* subcommand = FindSubcommand(first);
  if (subcommand == nullptr) {
    return RefusedUsage("unknown command " + first + Suggestion(first, SubcommandNames()), nullptr);
  }
  return ParseSubcommand(*subcommand, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CommandLine line = ParseCommandLine(arguments);
  // No entry of the table may use kNone, or help texts and errors would run it instead of being
  // printed.
  for (const Subcommand& subcommand : Subcommands()) {
    if (subcommand.command == line.command) return subcommand.run(line, out, err);
  }
  (line.status == kWritten ? out : err) << line.message;
  return line.status;
}
