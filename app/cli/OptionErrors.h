#pragma once
// Faults of a command line in our own words. The arguments are read once by
// us before the parser sees them, for what its messages would say in its
// own terms: an unknown option, an option without its value, an option whose
// value is another option (`-o -q`), an option given twice. What the parser
// still refuses (a value out of its set or range) is said again in the same
// manner: the option, what was given, what it takes, and the option's help.
//
//   gvedl: --frame-rate: "60" is not one of 24, 25, 30 (--frame-rate 24|25|30: frames per second ...)

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

/// A fault found in the arguments of one command.
struct OptionFault {
  std::string message;   // without "gvedl: " or a line end
  bool ofShape = false;  // an unknown option: said with the usage line
};

/// The first fault of `arguments` (those after the command's name) that
/// the parser would name in its words; nothing when there is none.
std::optional<OptionFault> FindOptionFault(const CLI::App& app, const std::vector<std::string>& arguments);

/// The parser's refusal `error` of `arguments` in our words.
std::string OptionErrorInOurWords(const CLI::App& app, const std::vector<std::string>& arguments,
                                  const CLI::Error& error);

/// Drops what the parser's checks add to each value's name in the help
/// (":{json,otio}", ":SIZE [b, kb(=1024b), ...]"), so that the help shows
/// an option's values once, as its value name has them.
void ShowValuesOnce(CLI::App& app);

/// The words the option's value is one of ("24", "25", "30"), when its
/// value name lists a fixed set; else none.
std::vector<std::string> ValueWords(const CLI::Option& option);

/// The option's names, value and help, as the help shows them in one line:
/// "-o,--output FILE|-: the EDL, - for standard output".
std::string HelpLineOf(const CLI::Option& option);
