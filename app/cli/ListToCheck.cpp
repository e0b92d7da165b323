/*
 * Reads a file, makes sure it is a GVG list and settles the frame rate its times are counted at.
 * The rate is looked for in a parsed list, so the bytes are parsed once at the given or default
 * rate, and again when another rate is found. A file that is no GVG list is refused with the
 * closest reason that can be told from its bytes.
 */
#include "app/cli/ListToCheck.h"

#include <string_view>

#include "app/cli/StandardInput.h"
#include "app/import/Cmx3600Lines.h"
#include "app/lists/GvgFrameRate.h"

namespace {

constexpr int kDefaultRate = 30;
constexpr std::string_view kGvgHeading = "GVG SUPER EDIT";

bool HasGvgHeading(const GvgSection& section) {
  for (const std::string& line : section.heading) {
    if (line.starts_with(kGvgHeading)) return true;
  }
  return false;
}

/// A list has the heading this dialect writes, or at least one event line.
bool IsGvgList(const GvgList& list) {
  // One sign in either section is enough, so a list with a heading and no events still passes.
  if (HasGvgHeading(list.main) || !list.main.events.empty()) return true;
  return list.bReel && (HasGvgHeading(*list.bReel) || !list.bReel->events.empty());
}

/// A CMX 3600 list shows itself by its TITLE: line or its event lines.
bool IsCmx3600List(const std::string& bytes) {
  for (std::string_view line : CmxLinesOf(bytes)) {
    CmxLineKind kind = ReadCmxLine(std::string(line)).kind;
    if (kind == CmxLineKind::kTitle || kind == CmxLineKind::kEvent) return true;
  }
  return false;
}

Failure NotAGvgList(const std::string& path, const std::string& bytes) {
  std::string start = path + ": not a GVG list";
  if (bytes.empty()) return InputFailure(start + ": the file is empty");
  // Holds only when there is no LF at all; a single one sends the file on to the next tests.
  if (bytes.find('\n') == std::string::npos && bytes.find('\r') != std::string::npos) {
    return InputFailure(start + " as it stands: its lines end in CR alone, where a GVG list's end in CR LF");
  }
  if (IsCmx3600List(bytes)) {
    return InputFailure(start + ", but a CMX 3600 list: 'gvedl export " + path +
                        "' writes it as one, 'gvedl convert " + path + " -o OUT.otio' converts it");
  }
  return InputFailure(start + ": it has neither the GVG SUPER EDIT heading nor an event line");
}

/// `message` without the "FILE: " it begins with.
std::string WithoutName(const std::string& message, const std::string& path) {
  std::string name = path + ": ";
  return message.starts_with(name) ? message.substr(name.size()) : message;
}

}  // namespace

Result<ListToCheck> ReadListToCheck(const std::string& path, std::optional<int> given) {
  Result<std::string> bytes = ReadListInput(path);
  if (!Succeeded(bytes)) return InputFailure("cannot read " + path + ": " + FailureOf(bytes).message);
  ListToCheck file;
  file.bytes = std::move(std::get<std::string>(bytes));
  file.read = ReadGvgList(file.bytes, given.value_or(kDefaultRate));
  if (!IsGvgList(file.read.list)) return NotAGvgList(path, file.bytes);
  Result<FoundFrameRate> found = FindGvgFrameRate(file.read.list, path, given, nullptr);
  // A given rate wins even when the finding failed or found another one.
  if (given) {
    file.rate = *given;
    file.rateFrom = "given";
  } else if (!Succeeded(found)) {
    // The reader then names the times that do not fit the default.
    file.rate = kDefaultRate;
    file.rateFrom = "the default: " + WithoutName(FailureOf(found).message, path);
  } else {
    const FoundFrameRate& rate = std::get<FoundFrameRate>(found);
    file.rate = rate.rate;
    file.rateFrom = rate.told.empty() ? "the default: the list fits more than one rate"
                                      : "found from the list: " + rate.told;
  }
  // The first parse was made at the given rate or at 30, so only a found rate such as 25 calls for
  // a second one, which replaces the times and problems of the first.
  if (file.rate != kDefaultRate && !given) file.read = ReadGvgList(file.bytes, file.rate);
  return file;
}
