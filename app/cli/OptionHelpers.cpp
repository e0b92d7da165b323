/*
 * Adds shared kinds of options to a CLI11 command. The choice and switch callbacks write through
 * the caller's pointer during parsing, so each target must live until then.
 */
#include "app/cli/OptionHelpers.h"

#include "app/text/MessageText.h"

const CLI::Validator& NotEmptyName() {
  // To CLI11 an empty result means the value passed, and other text is the refusal.
  static const CLI::Validator kNotEmpty(
      [](std::string& path) { return path.empty() ? std::string("the name is empty") : std::string(); }, "",
      "");
  return kNotEmpty;
}

void AddChoice(CLI::App& command, const std::string& name, std::span<const ChoiceWord> words,
               std::optional<int>* target, const std::string& help) {
  // The span is copied but not its words, which must also last until parsing.
  auto store = [name, words, target](const std::string& word) {
    std::optional<int> value = ValueOf(words, word);
    if (!value)
      throw CLI::ValidationError(name, QuoteForMessage(word) + " is not one of " + JoinWords(words, ", "));
    *target = value;
  };
  command.add_option_function<std::string>(name, store, help)->type_name(JoinWords(words, "|"));
}

void AddSwitch(CLI::App& command, const std::string& on, const std::string& off, std::optional<bool>* target,
               const std::string& onHelp, const std::string& offHelp) {
  auto set = [=](bool value) {
    // A value already in the target counts as the opposite flag, so it must start empty.
    if (target->has_value()) throw CLI::ValidationError(on + " and " + off, "give one or the other");
    *target = value;
  };
  command.add_flag_function(
      on, [set](int64_t count) { set(count > 0); }, onHelp);
  // The sign is reversed here: a count of 1 stores false.
  command.add_flag_function(
      off, [set](int64_t count) { set(count <= 0); }, offHelp);
}

void AddSettingsFolder(CLI::App& command, std::optional<std::string>& target) {
  AddPath(command, "--settings", target, "DIR", "the settings folder: remembered choices and wipe codes");
}
