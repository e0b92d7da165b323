#pragma once
// An input given as "-": read from standard input, bounded like a file, its
// format told by --from or by its first bytes.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/ExportInput.h"
#include "app/text/Result.h"

/// The input name that stands for standard input.
inline constexpr const char* kStandardInputName = "-";
/// What messages call standard input, in place of a file name.
inline constexpr const char* kStandardInputLabel = "standard input";
/// The project name of a standard input whose timeline has none: outputs default to STDIN.EDL.
inline constexpr const char* kStandardInputProjectName = "STDIN";

/// What came in on standard input.
struct StandardInputText {
  InputFormat format = InputFormat::kProject;
  std::string text;
  std::string found;  // one line when the format was told from the bytes: which was found; else empty
};

/// The format the bytes show: a JSON object with an "OTIO_SCHEMA" is OTIO,
/// any other JSON object our project, XML whose root is xmeml or fcpxml FCP 7
/// XML or FCPXML, a text of CMX event or TITLE lines a CMX 3600 list; none
/// when they show none of these.
std::optional<InputFormat> SniffFormat(std::string_view text);

/// Reads `in` to its end, at most `maxBytes`: more is refused at the limit,
/// before the rest is read, naming `limitOption` when one sets it.
Result<std::string> ReadBoundedInput(std::istream& in, uint64_t maxBytes, const char* limitOption);

/// The bytes of a GVG list: from standard input for "-", else from its file.
Result<std::string> ReadListInput(const std::string& path);

/// The format of standard input's `text`: from `from`, else sniffed.
Result<StandardInputText> TellStandardInput(std::string text, const std::optional<std::string>& from);

/// Reads `in` as ReadBoundedInput does, the limit set by --max-project-size;
/// the format from `from`, else sniffed.
Result<StandardInputText> ReadStandardInput(std::istream& in, const std::optional<std::string>& from,
                                            uint64_t maxBytes);
