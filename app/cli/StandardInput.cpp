/*
 * Takes input text from a stream or a list file and settles which format it holds.
 * ReadStandardInput reads through ReadBoundedInput, which stops at a byte limit, and hands the
 * text to TellStandardInput, where a format given by the caller wins and SniffFormat is asked only
 * without one. ReadListInput shares the bounded read but settles no format. Failures travel back
 * as results, so each step checks the one before it.
 */
#include "app/cli/StandardInput.h"

#include <cctype>
#include <iostream>
#include <utility>

#include "app/files/InputFile.h"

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
    // Compared from the line's first character: Trimmed removes white space only before the whole
    // text, so an indented later line does not count.
    if (line.substr(0, 6) == "TITLE:") return true;
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) ++digits;
    // "001 " passes, "12 " does not; the size test keeps line[digits] inside a line made of digits
    // alone.
    if (digits >= 3 && digits < line.size() && line[digits] == ' ') return true;
    // The last line may have no newline: for "abc" the length plus one is 4, held to the 3
    // characters left.
    text.remove_prefix(std::min(text.size(), line.size() + 1));
  }
  return false;
}

}  // namespace

std::optional<InputFormat> SniffFormat(std::string_view text) {
  std::string_view start = Trimmed(text);
  if (start.substr(0, 1) == "{") {
    return text.find("\"OTIO_SCHEMA\"") != std::string_view::npos ? InputFormat::kOtio
                                                                  : InputFormat::kProject;
  }
  if (start.substr(0, 1) == "<") {
    // The XML formats are told by their root element's name.
    if (text.find("<xmeml") != std::string_view::npos) return InputFormat::kFcp7Xml;
    if (text.find("<fcpxml") != std::string_view::npos) return InputFormat::kFcpXml;
    // Text opening with "<" is never tried as CMX 3600.
    return std::nullopt;
  }
  if (HasCmxLine(start)) return InputFormat::kCmx3600;
  return std::nullopt;
}

Result<std::string> ReadBoundedInput(std::istream& in, uint64_t maxBytes, const char* limitOption) {
  std::string text;
  char block[64 * 1024];
  // The last, short block makes read fail but still leaves a count: 100000 bytes arrive as 65536,
  // then 34464, and the third read counts 0 and ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<size_t>(in.gcount()));
    // Exactly maxBytes passes. The test follows the append, so the text outgrows the limit by one
    // block at most.
    if (text.size() > maxBytes) {
      std::string limit = limitOption == nullptr ? "" : std::string(" (see ") + limitOption + ")";
      return InputFailure(std::string(kStandardInputLabel) + ": holds more than the " +
                          std::to_string(maxBytes) + " bytes an input may have" + limit);
    }
  }
  // Reaching the end also sets the fail bit, so only the bad bit tells a read error.
  if (in.bad()) return InputFailure(std::string(kStandardInputLabel) + ": cannot be read");
  return text;
}

Result<std::string> ReadListInput(const std::string& path) {
  if (path == kStandardInputName) return ReadBoundedInput(std::cin, kMaxListBytes, nullptr);
  return ReadListFile(path);
}

Result<StandardInputText> ReadStandardInput(std::istream& in, const std::optional<std::string>& from,
                                            uint64_t maxBytes) {
  Result<std::string> text = ReadBoundedInput(in, maxBytes, "--max-project-size");
  if (!Succeeded(text)) return FailureOf(text);
  return TellStandardInput(std::move(std::get<std::string>(text)), from);
}

Result<StandardInputText> TellStandardInput(std::string text, const std::optional<std::string>& from) {
  StandardInputText read;
  read.text = std::move(text);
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
  read.found = std::string(kStandardInputLabel) + " holds " + FormatDescription(*sniffed);
  return read;
}
