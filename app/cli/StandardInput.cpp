#include "app/cli/StandardInput.h"

#include <cctype>

namespace {

/// The text past any byte-order mark and leading white space.
std::string_view Trimmed(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  return text;
}

/// True when a line of the text starts as a CMX title or event line does:
/// "TITLE:", or an event number of three or more digits and a blank.
bool HasCmxLine(std::string_view text) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (line.substr(0, 6) == "TITLE:") return true;
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) ++digits;
    if (digits >= 3 && digits < line.size() && line[digits] == ' ') return true;
    text.remove_prefix(std::min(text.size(), line.size() + 1));
  }
  return false;
}

const char* Described(InputFormat format) {
  switch (format) {
    case InputFormat::kOtio:
      return "an OTIO timeline";
    case InputFormat::kCmx3600:
      return "a CMX 3600 list";
    case InputFormat::kProject:
      break;
  }
  return "a project";
}

}  // namespace

std::optional<InputFormat> SniffFormat(std::string_view text) {
  std::string_view start = Trimmed(text);
  if (start.substr(0, 1) == "{") {
    return text.find("\"OTIO_SCHEMA\"") != std::string_view::npos ? InputFormat::kOtio
                                                                  : InputFormat::kProject;
  }
  if (HasCmxLine(start)) return InputFormat::kCmx3600;
  return std::nullopt;
}

Result<StandardInputText> ReadStandardInput(std::istream& in, const std::optional<std::string>& from,
                                            uint64_t maxBytes) {
  StandardInputText read;
  char block[64 * 1024];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    read.text.append(block, static_cast<size_t>(in.gcount()));
    if (read.text.size() > maxBytes) {
      return InputFailure(std::string(kStandardInputLabel) + ": holds more than the " +
                          std::to_string(maxBytes) + " bytes an input may have (see --max-project-size)");
    }
  }
  if (in.bad()) return InputFailure(std::string(kStandardInputLabel) + ": cannot be read");
  if (from) {
    Result<InputFormat> format = FormatOf(kStandardInputName, from);
    if (!Succeeded(format)) return FailureOf(format);
    read.format = std::get<InputFormat>(format);
    return read;
  }
  std::optional<InputFormat> sniffed = SniffFormat(read.text);
  if (!sniffed) {
    return InputFailure(std::string(kStandardInputLabel) +
                        ": the bytes do not tell what it holds (project JSON, OTIO, CMX 3600); give --from");
  }
  read.format = *sniffed;
  read.found = std::string(kStandardInputLabel) + " holds " + Described(*sniffed);
  return read;
}
