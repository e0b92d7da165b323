/*
 * Turns the two option texts into frame counts at the given rate, stopping at the first that
 * fails. An absent option leaves its field of the view as PictureView sets it up.
 */
#include "app/lists/ReadPictureView.h"

#include <cctype>

#include "app/text/TimeCodes.h"

namespace {

std::optional<int64_t> FramesOfTimecode(const std::string& text, int rate) {
  std::optional<TimecodeFields> fields = ParseTimecode(text);
  if (!fields) return std::nullopt;
  // The separator written in the text itself decides whether the label counts as drop-frame.
  return FramesOf(*fields, rate, fields->dropSeparator);
}

/// "5m" or "90s": whole minutes or seconds.
std::optional<int64_t> FramesOfCount(const std::string& text, int rate) {
  // At least one digit and the unit; at most five digits, so the products below stay far inside 64
  // bits. At 30 frames, 90s gives 2700 and 5m gives 9000.
  if (text.size() < 2 || text.size() > 6) return std::nullopt;
  int64_t count = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return std::nullopt;
    count = count * 10 + (text[i] - '0');
  }
  char unit = text.back();
  if (unit == 'm') return count * 60 * rate;
  if (unit == 's') return count * rate;
  return std::nullopt;
}

Result<int64_t> RowFrames(const std::string& text, int rate) {
  std::optional<int64_t> frames = FramesOfCount(text, rate);
  if (!frames) frames = FramesOfTimecode(text, rate);
  // Zero parses, as in 0m, but is refused here because a row must have length.
  if (!frames || *frames <= 0) {
    return InputFailure("--row " + text + ": want a length of record time, as 00:10:00:00, 10m or 90s");
  }
  return *frames;
}

}  // namespace

Result<PictureView> ReadPictureView(const std::optional<std::string>& range,
                                    const std::optional<std::string>& row, int rate) {
  PictureView view;
  if (range) {
    size_t dash = range->find('-');
    std::optional<int64_t> from = FramesOfTimecode(range->substr(0, dash), rate);
    // Without a dash the whole text was tried as IN, and the missing OUT fails the check below.
    std::optional<int64_t> to =
        dash == std::string::npos ? std::nullopt : FramesOfTimecode(range->substr(dash + 1), rate);
    if (!from || !to || *from >= *to) {
      return InputFailure("--range " + *range + ": want IN-OUT, two record time codes with IN before OUT");
    }
    view.from = from;
    view.to = to;
  }
  if (row) {
    Result<int64_t> frames = RowFrames(*row, rate);
    if (!Succeeded(frames)) return FailureOf(frames);
    view.rowFrames = std::get<int64_t>(frames);
  }
  return view;
}
