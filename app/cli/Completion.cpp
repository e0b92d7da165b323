/*
 * Builds the bash and zsh completion scripts as plain strings. Commands sets up a throwaway parser
 * for each subcommand and copies names, help and value kinds out of it into entries;
 * BashCompletion and ZshCompletion each call it afresh and turn the entries into shell code. No
 * command line is parsed here. Both scripts write the words help and completion in by hand.
 */
#include "app/cli/Completion.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionErrors.h"

namespace {

/// What the word after an option can be completed with.
enum class ValueKind { kNone, kWords, kFile, kFolder, kText };

struct OptionEntry {
  std::vector<std::string> names;  // "-o", "--output"
  std::string help;
  ValueKind value = ValueKind::kNone;
  std::vector<std::string> words;  // kWords
  bool repeats = false;
};

struct CommandEntry {
  std::string name;
  std::string summary;
  std::vector<OptionEntry> options;
};

// The order of the tests decides: an option that can stand without a value is kNone whatever its
// type says, listed words win over the type name, and DIR wins over FILE. So FILE.csv|- and LIST
// give kFile, while TEXT or SIZE falls through to kText.
ValueKind KindOf(const CLI::Option& option, const std::vector<std::string>& words) {
  if (option.get_expected_min() == 0) return ValueKind::kNone;
  if (!words.empty()) return ValueKind::kWords;
  std::string type = option.get_type_name();
  if (type.find("DIR") != std::string::npos) return ValueKind::kFolder;
  bool file = type.find("FILE") != std::string::npos || type.find("LIST") != std::string::npos;
  return file ? ValueKind::kFile : ValueKind::kText;
}

/// Every command with its options, read from the parser each command sets up.
std::vector<CommandEntry> Commands() {
  std::vector<CommandEntry> commands;
  for (const Subcommand& subcommand : Subcommands()) {
    // The parser's options are bound to the fields of line, so line is declared first and outlives
    // app. Both go at the end of the pass, so the entries must hold copies, not pointers into the
    // parser.
    CommandLine line;
    CLI::App app(subcommand.summary, subcommand.name);
    subcommand.addOptions(app, line);
    ShowValuesOnce(app);
    CommandEntry command{subcommand.name, subcommand.summary, {}};
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_lnames().empty() && option->get_snames().empty()) continue;  // an argument
      OptionEntry entry;
      // CLI11 keeps the names without their dashes; short ones go first, so -o,--output gives -o
      // and then --output.
      for (const auto& name : option->get_snames()) entry.names.push_back("-" + name);
      for (const auto& name : option->get_lnames()) entry.names.push_back("--" + name);
      entry.help = option->get_description();
      entry.words = ValueWords(*option);
      entry.value = KindOf(*option, entry.words);
      // More than one item means the option may be given again; ZshCompletion turns this into a
      // leading *, and the bash script makes no use of it.
      entry.repeats = option->get_items_expected_max() > 1;
      command.options.push_back(std::move(entry));
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : separator) + word;
  return joined;
}

/// The bash lines that complete the word after one of the command's options.
std::string BashValueCases(const CommandEntry& command) {
  std::string cases;
  for (const OptionEntry& option : command.options) {
    std::string reply;
    switch (option.value) {
      case ValueKind::kNone:
        // This continues the loop, not the switch: a flag takes no value, so the word after it
        // gets the general completion that follows the script's inner case.
        continue;
      case ValueKind::kWords:
        reply = "COMPREPLY=($(compgen -W \"" + Joined(option.words, " ") + "\" -- \"$cur\"))";
        break;
      case ValueKind::kFile:
        reply = "COMPREPLY=($(compgen -f -- \"$cur\"))";
        break;
      case ValueKind::kFolder:
        reply = "COMPREPLY=($(compgen -d -- \"$cur\"))";
        break;
      case ValueKind::kText:
        reply = "COMPREPLY=()";
        break;
    }
    // The return in the line skips that general completion, so free text, with its empty reply, is
    // not offered file names.
    cases += "        " + Joined(option.names, "|") + ") " + reply + "; return ;;\n";
  }
  return cases;
}

std::vector<std::string> CommandNames(const std::vector<CommandEntry>& commands) {
  std::vector<std::string> names;
  names.reserve(commands.size());
  for (const CommandEntry& command : commands) names.push_back(command.name);
  return names;
}

/// Text for inside one of zsh's single-quoted _arguments words: no quote,
/// and the brackets and colons that _arguments reads as its own escaped.
std::string ZshText(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Inside single quotes the shell has no escape, so the quote is closed, an escaped one added
    // and the string opened again: output's becomes output'\''s, and default: becomes default\:.
    if (c == '\'') {
      out += "'\\''";
    } else if (c == '[' || c == ']' || c == ':') {
      out += std::string("\\") + c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ZshAction(const OptionEntry& option) {
  switch (option.value) {
    case ValueKind::kNone:
      return "";
    case ValueKind::kWords:
      return ":value:(" + Joined(option.words, " ") + ")";
    case ValueKind::kFile:
      return ":file:_files";
    case ValueKind::kFolder:
      return ":folder:_files -/";
    case ValueKind::kText:
      // The action of a single space tells _arguments that a value must follow but that there are
      // no matches to offer.
      return ":value: ";
  }
  return "";
}

}  // namespace

std::string BashCompletion() {
  std::vector<CommandEntry> commands = Commands();
  std::string names = Joined(CommandNames(commands), " ");
  std::string script =
      "# bash completion for gvedl; made by `gvedl completion bash` from its own table of options.\n"
      "_gvedl() {\n"
      "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "  local commands=\"" +
      names +
      " help completion\"\n"
      "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$commands --help --version\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  local options=\"\"\n"
      "  case \"${COMP_WORDS[1]}\" in\n"
      "    help) COMPREPLY=($(compgen -W \"" +
      names +
      "\" -- \"$cur\")); return ;;\n"
      "    completion) COMPREPLY=($(compgen -W \"bash zsh\" -- \"$cur\")); return ;;\n";
  for (const CommandEntry& command : commands) {
    std::vector<std::string> all;
    for (const OptionEntry& option : command.options)
      all.insert(all.end(), option.names.begin(), option.names.end());
    // No return here: when prev matches no case, control reaches the test after esac, which offers
    // this command's options for a word starting with - and file names otherwise.
    script += "    " + command.name + ")\n      options=\"" + Joined(all, " ") +
              "\"\n      case \"$prev\" in\n" + BashValueCases(command) + "      esac ;;\n";
  }
  script +=
      "    *) return ;;\n"
      "  esac\n"
      "  if [[ \"$cur\" == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _gvedl gvedl\n";
  return script;
}

std::string ZshCompletion() {
  std::vector<CommandEntry> commands = Commands();
  std::string script =
      "#compdef gvedl\n"
      "# zsh completion for gvedl; made by `gvedl completion zsh` from its own table of options.\n"
      "_gvedl() {\n"
      "  local -a commands\n"
      "  commands=(\n";
  for (const CommandEntry& command : commands) {
    script += "    '" + command.name + ":" + ZshText(command.summary) + "'\n";
  }
  // The command is saved before the shift, which drops gvedl so that _arguments sees the command
  // as its first word; CURRENT goes down by one to match. For gvedl convert -o x, CURRENT falls
  // from 4 to 3.
  script +=
      "    'help:the options of a command'\n"
      "    'completion:the shell completion script'\n"
      "  )\n"
      "  if (( CURRENT == 2 )); then\n"
      "    _describe 'command' commands\n"
      "    return\n"
      "  fi\n"
      "  local command=$words[2]\n"
      "  shift words\n"
      "  (( CURRENT-- ))\n"
      "  case $command in\n"
      "    help) _describe 'command' commands ;;\n"
      "    completion) _values 'shell' bash zsh ;;\n";
  for (const CommandEntry& command : commands) {
    script += "    " + command.name + ")\n      _arguments \\\n";
    for (const OptionEntry& option : command.options) {
      for (const std::string& name : option.names) {
        script += "        '" + std::string(option.repeats ? "*" : "") + name + "[" + ZshText(option.help) +
                  "]" + ZshAction(option) + "' \\\n";
      }
    }
    // Each option line ends in a backslash, so this one must follow to close the _arguments call;
    // it completes the remaining arguments as files.
    script += "        '*:file:_files' ;;\n";
  }
  // The closing call is for autoloading: the first time zsh runs the file it defines _gvedl and
  // must also complete.
  script +=
      "  esac\n"
      "}\n"
      "_gvedl \"$@\"\n";
  return script;
}
