/*
 * Reduces stacked layers to one row of clips and gaps by slicing time at the edges of the pieces.
 * Sequence gives items their times in seconds, Overlay picks the top clip in each slice, Trim
 * keeps a window, and ItemsOf turns holes back into gaps. Wherever a clip loses its front, Cut
 * moves its source start along, so that the rest still shows the same frames.
 */
#include "app/import/NestedFlattening.h"

#include <algorithm>

#include "app/import/FrameClock.h"

namespace {

// In seconds, far below one frame: edges that differ just by rounding in the sums count as equal.
constexpr double kEpsilon = 1e-9;

/// `piece` cut to [from, to) (within it): its clip's source moves on with the cut.
TimedPiece Cut(const TimedPiece& piece, double from, double to) {
  TimedPiece cut = piece;
  cut.start = from;
  cut.end = to;
  EditorialItem& item = cut.item;
  double rate = item.duration.rate > 0 ? item.duration.rate : 30;
  item.duration = {(to - from) * CountedRate(rate), rate};
  if (item.kind == EditorialItemKind::kClip && from > piece.start) {
    EditorialTime& source = item.clip.sourceStart;
    double sourceRate = source.rate > 0 ? source.rate : rate;
    // With speed 2, rate 24 and source start 100, cutting 1 second off the front gives 100 + 1 * 2
    // * 24 = 148. A negative speed moves the source back.
    source = {source.value + (from - piece.start) * item.clip.speed * CountedRate(sourceRate), sourceRate};
  }
  return cut;
}

EditorialItem GapOf(double seconds, double rate) {
  EditorialItem gap;
  gap.duration = {seconds * CountedRate(rate), rate};
  return gap;
}

}  // namespace

double CountedSeconds(const EditorialTime& time) {
  return time.rate > 0 ? time.value / CountedRate(time.rate) : 0;
}

std::vector<TimedPiece> Sequence(const std::vector<EditorialItem>& items) {
  std::vector<TimedPiece> pieces;
  double at = 0;
  for (const EditorialItem& item : items) {
    if (item.kind == EditorialItemKind::kTransition) continue;
    double length = CountedSeconds(item.duration);
    pieces.push_back({at, at + length, item});
    at += length;
  }
  return pieces;
}

std::vector<TimedPiece> Overlay(const std::vector<std::vector<TimedPiece>>& layers) {
  std::vector<double> times;
  for (const auto& layer : layers) {
    for (const TimedPiece& piece : layer) {
      times.push_back(piece.start);
      times.push_back(piece.end);
    }
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  std::vector<TimedPiece> shown;
  const TimedPiece* last = nullptr;
  for (size_t i = 0; i + 1 < times.size(); ++i) {
    double from = times[i], to = times[i + 1];
    // Such a sliver leaves `last` as it is, so a clip on both sides of it is still joined.
    if (to - from < kEpsilon) continue;
    const TimedPiece* top = nullptr;
    for (auto layer = layers.rbegin(); layer != layers.rend() && !top; ++layer) {
      for (const TimedPiece& piece : *layer) {
        if (piece.item.kind == EditorialItemKind::kClip && piece.start <= from + kEpsilon &&
            piece.end >= to - kEpsilon) {
          top = &piece;
          break;
        }
      }
    }
    // Cutting anew from the original piece keeps one source start for the joined stretch. With X
    // over 0 to 10 and K above it over 3 to 6, X comes back as a second piece at 6, since K was
    // `last`.
    if (top && top == last && !shown.empty()) {
      shown.back() = Cut(*top, shown.back().start, to);  // the same clip goes on
    } else if (top) {
      shown.push_back(Cut(*top, from, to));
    }
    last = top;
  }
  return shown;
}

std::vector<TimedPiece> Trim(const std::vector<TimedPiece>& pieces, double start, double duration) {
  std::vector<TimedPiece> trimmed;
  double end = start + duration;
  for (const TimedPiece& piece : pieces) {
    double from = std::max(piece.start, start), to = std::min(piece.end, end);
    if (to - from < kEpsilon) continue;
    TimedPiece cut = Cut(piece, from, to);
    // Shifted only after the cut, because Cut measures the source's advance from the piece's old
    // start.
    cut.start -= start;
    cut.end -= start;
    trimmed.push_back(cut);
  }
  return trimmed;
}

std::vector<EditorialItem> ItemsOf(const std::vector<TimedPiece>& pieces) {
  std::vector<EditorialItem> items;
  double at = 0;
  for (const TimedPiece& piece : pieces) {
    // Pieces must come in time order. The gap takes the rate of the piece after it.
    if (piece.start - at > kEpsilon) items.push_back(GapOf(piece.start - at, piece.item.duration.rate));
    items.push_back(piece.item);
    at = piece.end;
  }
  return items;
}
