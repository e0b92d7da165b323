#include "app/cli/OptionErrors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "app/cli/UsageError.h"
#include "app/text/MessageText.h"

namespace {

/// An option of `app` named by `token` ("--name", "--name=value", "-o"), or null.
const CLI::Option* OptionNamed(const CLI::App& app, const std::string& token) {
  bool isLong = token.rfind("--", 0) == 0;
  std::string name = isLong ? token.substr(2, token.find('=') - 2) : token.substr(1, 1);
  for (const CLI::Option* option : app.get_options()) {
    const auto& names = isLong ? option->get_lnames() : option->get_snames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return option;
  }
  return nullptr;
}

/// Every long option name of `app`, with its dashes.
std::vector<std::string> LongNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const auto& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

/// The name an option is best known by: its long name, else its short one.
std::string NameOf(const CLI::Option& option) {
  if (!option.get_lnames().empty()) return "--" + option.get_lnames().front();
  if (!option.get_snames().empty()) return "-" + option.get_snames().front();
  return option.get_name();
}

bool TakesValue(const CLI::Option& option) { return option.get_expected_min() > 0; }

/// Whether the option may be given more than once (a list, such as --effects).
bool Repeats(const CLI::Option& option) {
  return option.get_items_expected_max() > 1 ||
         option.get_multi_option_policy() != CLI::MultiOptionPolicy::Throw || !TakesValue(option);
}

/// A value the option cannot mean: another of the command's options, or
/// something in the form of one ("-q", "--name"). ("-x-" as a title is a value.)
bool IsOptionNotValue(const CLI::App& app, const std::string& token) {
  if (token.size() < 2 || token[0] != '-') return false;
  if (std::isdigit(static_cast<unsigned char>(token[1])) != 0) return false;  // a negative number
  bool shortForm = token.size() == 2 && std::isalpha(static_cast<unsigned char>(token[1])) != 0;
  return shortForm || token.rfind("--", 0) == 0 || OptionNamed(app, token) != nullptr;
}

/// The values the option takes, "24, 25, 30", when its value name lists a
/// fixed set of words; else empty.
std::string ValueSet(const CLI::Option& option) {
  std::string set;
  for (const std::string& word : ValueWords(option)) set += (set.empty() ? "" : ", ") + word;
  return set;
}

/// " (--audio follows|separately|at-end: audio processing)".
std::string HelpNote(const CLI::Option& option) { return " (" + HelpLineOf(option) + ")"; }

/// What was given to each option that takes a value, by option, in order.
using GivenValues = std::map<const CLI::Option*, std::vector<std::string>>;

/// Reads `arguments` as the parser will; the first fault, or nothing.
std::optional<OptionFault> Walk(const CLI::App& app, const std::vector<std::string>& arguments,
                                GivenValues* given) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& token = arguments[i];
    if (token == "--") break;
    if (token.size() < 2 || token[0] != '-') continue;
    const CLI::Option* option = OptionNamed(app, token);
    if (option == nullptr) {
      std::string name = token.substr(0, token.find('='));
      return OptionFault{"unknown option " + name + Suggestion(name, LongNames(app)), true};
    }
    if (!TakesValue(*option)) continue;
    size_t equals = token.find('=');
    bool valueInToken = equals != std::string::npos || (token[1] != '-' && token.size() > 2);
    std::string value;
    if (valueInToken) {
      value = equals != std::string::npos ? token.substr(equals + 1) : token.substr(2);
    } else if (i + 1 == arguments.size()) {
      return OptionFault{token + " needs a value" + HelpNote(*option)};
    } else if (IsOptionNotValue(app, arguments[i + 1])) {
      const std::string& next = arguments[i + 1];
      std::string message = token + " needs a value, and " + QuoteForMessage(next);
      message += " is an option; a value that begins with - is given as " + NameOf(*option);
      message += "=" + next + HelpNote(*option);
      return OptionFault{message};
    } else {
      value = arguments[++i];
    }
    std::vector<std::string>& values = (*given)[option];
    values.push_back(value);
    if (values.size() == 2 && !Repeats(*option)) {
      return OptionFault{NameOf(*option) + " is given twice (" + QuoteForMessage(values[0]) + " and " +
                         QuoteForMessage(values[1]) + "); give it once"};
    }
  }
  return std::nullopt;
}

/// The parser's reason in our words, for what was given as `value`.
std::string Reason(const CLI::Option& option, const std::string& parserReason, const std::string& value) {
  std::string quoted = QuoteForMessage(value);
  std::string set = ValueSet(option);
  if (!set.empty()) return quoted + " is not one of " + set;
  // Our own checks quote the value themselves.
  if (!parserReason.empty() && parserReason[0] == '"') return parserReason;
  size_t range = parserReason.find("not in range ");
  if (range != std::string::npos) {
    return quoted + " is not a number from " + parserReason.substr(range + std::strlen("not in range "));
  }
  if (parserReason.find("unit not recognized") != std::string::npos) {
    return quoted + " is not a size, such as 64MB, 512kb or 1GB";
  }
  return quoted + " is not " + option.get_type_name();
}

}  // namespace

std::optional<OptionFault> FindOptionFault(const CLI::App& app, const std::vector<std::string>& arguments) {
  GivenValues given;
  return Walk(app, arguments, &given);
}

std::string OptionErrorInOurWords(const CLI::App& app, const std::vector<std::string>& arguments,
                                  const CLI::Error& error) {
  std::string what = error.what();
  size_t colon = what.find(": ");
  const CLI::Option* option = nullptr;
  if (colon != std::string::npos) {
    std::string name = what.substr(0, colon);
    for (const CLI::Option* candidate : app.get_options()) {
      if (candidate->get_name() == name || NameOf(*candidate) == name) option = candidate;
    }
  }
  if (option == nullptr) return what;
  GivenValues given;
  Walk(app, arguments, &given);
  auto values = given.find(option);
  if (values == given.end() || values->second.empty()) return what;
  return NameOf(*option) + ": " + Reason(*option, what.substr(colon + 2), values->second.back()) +
         HelpNote(*option);
}

void ShowValuesOnce(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    for (int i = 0;; ++i) {
      CLI::Validator* validator = nullptr;
      try {
        validator = option->get_validator(i);
      } catch (const CLI::OptionNotFound&) {
        break;
      }
      validator->description("");
    }
  }
}

std::vector<std::string> ValueWords(const CLI::Option& option) {
  std::string name = option.get_type_name();
  if (name.find('|') == std::string::npos) return {};
  // "24|25|30", "follows|separately|at-end"; not "FILE|-".
  bool words = std::all_of(name.begin(), name.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return std::islower(byte) != 0 || std::isdigit(byte) != 0 || c == '|' || c == '-';
  });
  if (!words) return {};
  std::vector<std::string> found;
  for (size_t start = 0;;) {
    size_t bar = name.find('|', start);
    found.push_back(name.substr(start, bar - start));
    if (bar == std::string::npos) return found;
    start = bar + 1;
  }
}

std::string HelpLineOf(const CLI::Option& option) {
  std::string names;
  for (const auto& name : option.get_snames()) names += (names.empty() ? "-" : ",-") + name;
  for (const auto& name : option.get_lnames()) names += (names.empty() ? "--" : ",--") + name;
  std::string type = option.get_type_name();
  return names + (type.empty() ? "" : " " + type) + ": " + option.get_description();
}
