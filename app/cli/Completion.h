#pragma once
// Shell completion for gvedl, made from the table of commands and the
// options each command adds to its parser: one source for the help, the
// parser and the completion, so that the three cannot drift apart.
// `gvedl completion bash|zsh` prints a script; the build installs both.

#include <string>

/// The bash completion script (for bash-completion's completions folder).
std::string BashCompletion();

/// The zsh completion function (_gvedl, for a folder of $fpath).
std::string ZshCompletion();
