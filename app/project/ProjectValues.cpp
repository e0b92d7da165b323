/*
 * Turns texts and numbers of a project into checked values, or into an input failure that quotes
 * the offending text. The text checks build on one another: control characters are refused first,
 * then characters outside Windows-1252, then a wrong byte length, so a text with several faults is
 * refused for the earliest. Time codes and track types start from the same control character
 * check. Nothing here keeps state between calls; overlaps are found on a sorted copy of the spans.
 */
#include "app/project/ProjectValues.h"

#include <algorithm>

#include "app/project/ProjectFormat.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

// `limit` is exclusive: with 24, hour 23 passes and hour 24 gives "must be 0 to 23".
std::optional<std::string> TimecodeFieldFault(std::string_view text, int64_t value, int64_t limit,
                                              const char* name) {
  if (value < limit) return std::nullopt;
  return QuoteForMessage(text) + ": " + name + " must be 0 to " + std::to_string(limit - 1);
}

}  // namespace

std::string DefaultProjectName(const std::string& fileName) {
  // The folder goes first, so that a dot in its name is not taken for the extension's: "v1.2/cut"
  // gives "cut".
  size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  // Only the last extension goes ("a.b.edl" gives "a.b"), and a name whose only dot leads it stays
  // whole, as it would otherwise be empty.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Result<std::string> EdlTextOf(std::string_view text) {
  if (auto control = FirstControlCharacter(text)) {
    return InputFailure(QuoteForMessage(text) + " holds the control character " + *control +
                        ", which no text of an EDL may");
  }
  return std::string(text);
}

Result<std::string> Text1252Of(std::string_view text) {
  Result<std::string> utf8 = EdlTextOf(text);
  if (!Succeeded(utf8)) return utf8;
  if (auto outside = FirstCharacterOutside1252(text)) {
    return InputFailure(QuoteForMessage(text) + " holds the character " + *outside +
                        ", which the EDL's 8-bit character set (Windows-1252) does not");
  }
  return utf8;
}

// Unlike the two checks above, success gives Windows-1252 bytes, not UTF-8. The limit counts those
// bytes, so "é" counts as one though it takes two in UTF-8.
Result<std::string> Text8Of(std::string_view text, size_t limit) {
  Result<std::string> utf8 = Text1252Of(text);
  if (!Succeeded(utf8)) return utf8;
  std::string bytes = Utf8To1252(std::get<std::string>(utf8)).value_or("");
  if (bytes.size() > limit) {
    return InputFailure(QuoteForMessage(text) + " is " + std::to_string(bytes.size()) +
                        " bytes in the 8-bit character set; at most " + std::to_string(limit) + " fit");
  }
  return bytes;
}

Result<std::string> EffectCodeOf(std::string_view text) {
  // SIZE_MAX lifts the length limit, so a code that is too long gets the refusal below, like one
  // that is too short.
  Result<std::string> code = Text8Of(text, SIZE_MAX);
  if (!Succeeded(code)) return code;
  const std::string& bytes = std::get<std::string>(code);
  if (bytes.size() != kEffectCodeBytes) {
    return InputFailure(QuoteForMessage(Utf8From1252(bytes)) + " is " + std::to_string(bytes.size()) +
                        " bytes; an effect code is exactly 4");
  }
  return code;
}

Result<std::pair<int64_t, bool>> TimecodeOf(std::string_view given, int rate) {
  Result<std::string> checked = EdlTextOf(given);
  if (!Succeeded(checked)) return FailureOf(checked);
  const std::string& text = std::get<std::string>(checked);
  std::optional<TimecodeFields> fields = ParseTimecode(text);
  auto separators =
      std::count_if(text.begin(), text.end(), [](char c) { return c == ':' || c == ';' || c == '.'; });
  if (!fields || separators != 3) {  // all four fields, not a shorter typed form
    return InputFailure(QuoteForMessage(text) + " is not a time code of the form HH:MM:SS:FF");
  }
  // The frames' limit is the rate: at 25, frame 24 passes and frame 25 is refused. When several
  // fields are out of range, the first in this order is reported.
  for (auto fault : {TimecodeFieldFault(text, fields->hours, 24, "hours"),
                     TimecodeFieldFault(text, fields->minutes, 60, "minutes"),
                     TimecodeFieldFault(text, fields->seconds, 60, "seconds"),
                     TimecodeFieldFault(text, fields->frames, rate, "frames")}) {
    if (fault) return InputFailure(*fault);
  }
  return std::pair<int64_t, bool>{FramesOf(*fields, rate, fields->dropSeparator), fields->dropSeparator};
}

Result<TrackType> TrackTypeOf(std::string_view text) {
  Result<std::string> checked = EdlTextOf(text);
  if (!Succeeded(checked)) return FailureOf(checked);
  const std::string& type = std::get<std::string>(checked);
  if (type == ProjectTrackType::kVideo) return TrackType::kVideo;
  if (type == ProjectTrackType::kTransition) return TrackType::kTransition;
  if (type == ProjectTrackType::kSuperimpose) return TrackType::kSuperimpose;
  if (type == ProjectTrackType::kAudio) return TrackType::kAudio;
  return InputFailure("unknown track type " + QuoteForMessage(type) +
                      " (video, transition, superimpose or audio)");
}

// Ends are exclusive, so spans that only touch share no frame. Sorted by start, [0,10), [10,20)
// and [15,18) pass the first pair, then 15 < 20 reports the last two.
std::optional<ItemOverlap> FirstOverlap(std::vector<ItemSpan> spans) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const ItemSpan& a, const ItemSpan& b) { return a.start < b.start; });
  size_t reaching = 0;  // of the spans before k, the one that ends last
  for (size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].start < spans[reaching].end) {
      // The sort lost the track's order, so `index` decides which of the two is the later.
      bool kIsLater = spans[k].index > spans[reaching].index;
      return ItemOverlap{kIsLater ? spans[k] : spans[reaching], kIsLater ? spans[reaching] : spans[k]};
    }
    if (spans[k].end > spans[reaching].end) reaching = k;
  }
  return std::nullopt;
}
