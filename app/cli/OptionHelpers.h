#pragma once
// Kinds of options that several commands share, added to a CLI11 command in
// one manner: a word out of a fixed set, a pair of opposite switches, a file
// or folder name.

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>

#include "app/settings/EdlOutputChoices.h"

/// An option whose answer is one of `words`; `target` gets its number.
void AddChoice(CLI::App& command, const std::string& name, std::span<const ChoiceWord> words,
               std::optional<int>* target, const std::string& help);

/// A pair of flags that set `target` to true and to false; at most one of them may be given.
void AddSwitch(CLI::App& command, const std::string& on, const std::string& off, std::optional<bool>* target,
               const std::string& onHelp, const std::string& offHelp);

/// Refuses an empty file or folder name.
const CLI::Validator& NotEmptyName();

/// An option naming a file or folder, which may not be empty; `target` is a
/// std::optional, or a vector when the option may be repeated.
template <typename Target>
CLI::Option* AddPath(CLI::App& command, const std::string& name, Target& target, const char* typeName,
                     const std::string& help) {
  return command.add_option(name, target, help)
      ->check(NotEmptyName())
      ->allow_extra_args(false)
      ->type_name(typeName);
}

/// --settings DIR, which every command that reads the settings folder takes.
void AddSettingsFolder(CLI::App& command, std::optional<std::string>& target);
