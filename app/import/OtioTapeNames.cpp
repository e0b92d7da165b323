/*
 * Looks for a clip's tape name in places of falling authority: the CMX reel of the clip, then any
 * tape-like field in the clip's metadata, then the same in its media reference. Empty strings and
 * values of other types count as absent, so the search goes on past them.
 */
#include "app/import/OtioTapeNames.h"

#include <cctype>

namespace {

/// True for a field name that tools use for a tape name.
bool IsTapeKey(std::string_view key) {
  std::string folded;
  for (char c : key) {
    // Separators are dropped and case is folded, so "Reel_Name" and "reel-name" both compare as
    // "reelname".
    if (c == ' ' || c == '_' || c == '-') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded == "reel" || folded == "reelname" || folded == "tape" || folded == "tapename";
}

/// The first non-empty string of a tape field in `object`, looking one
/// namespace deep when `deeper`.
std::string TapeIn(const simdjson::dom::element& value, bool deeper) {
  simdjson::dom::object object;
  // A nonzero error code means the value is no object.
  if (value.get(object)) return "";
  for (auto field : object) {
    std::string_view text;
    if (IsTapeKey(field.key) && !field.value.get(text) && !text.empty()) return std::string(text);
  }
  if (!deeper) return "";
  // A second pass, so that a field at the top wins over one in a namespace, even one listed
  // earlier.
  for (auto field : object) {
    if (std::string found = TapeIn(field.value, false); !found.empty()) return found;
  }
  return "";
}

std::string MetadataTape(const OtioNode& node) {
  std::optional<OtioNode> metadata = OtioField(node, "metadata");
  return metadata ? TapeIn(metadata->Value(), true) : "";
}

}  // namespace

std::string OtioTapeName(const OtioNode& clip, const std::optional<OtioNode>& reference) {
  std::optional<OtioNode> metadata = OtioField(clip, "metadata");
  std::optional<OtioNode> cmx = metadata ? OtioField(*metadata, "cmx_3600") : std::nullopt;
  std::optional<OtioNode> reel = cmx ? OtioField(*cmx, "reel") : std::nullopt;
  if (std::optional<std::string> text = reel ? OtioStringOf(*reel) : std::nullopt; text && !text->empty()) {
    return *text;
  }
  std::string tape = MetadataTape(clip);
  if (tape.empty() && reference) tape = MetadataTape(*reference);
  return tape;
}
