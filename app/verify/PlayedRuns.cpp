/*
 * Keeps a channel's runs sorted by start and free of overlaps while new ones are laid on it. A
 * painter begins with a plain vector, appended to as long as each run starts at or after the last
 * one's end; the first change among earlier runs moves everything into a map, where runs can be
 * split and erased. Reads work on either store, and taking the runs empties the painter and
 * returns it to the vector. Two finished channels can also be merged, one covering the other.
 */
#include "app/verify/PlayedRuns.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

const char* ChannelName(PlayedChannel channel) {
  // Indexed by the enum's value, so the names must stay in PlayedChannel's order.
  static constexpr const char* kNames[kPlayedChannels] = {"V", "A1", "A2", "A3", "A4", "key"};
  return kNames[static_cast<size_t>(channel)];
}

namespace {

/// The word `table` (which may be null) holds for `id`; null for none.
const std::string* WordOf(const std::unordered_map<int32_t, std::string>* table, int32_t id) {
  if (table == nullptr) return nullptr;
  auto found = table->find(id);
  return found == table->end() ? nullptr : &found->second;
}

}  // namespace

std::string PlayedName::Track(const TimelineWords* words) const {
  if (track == nullptr) return "";
  // An id the words lack falls through to the built name: number 2 gives "superimpose track 2",
  // number 0 the bare track name.
  if (const std::string* word = WordOf(words ? &words->tracks : nullptr, trackId)) return *word;
  return number == 0 ? track : std::string(track) + " " + std::to_string(number);
}

std::string PlayedName::Clip(const TimelineWords* words) const {
  if (!clip) return "";
  if (const std::string* word = WordOf(words ? &words->clips : nullptr, *clip)) return *word;
  return "clip " + std::to_string(*clip);
}

// Only the start moves: source, mix and level count from absolute record frames, so they still
// hold for the later part.
PlayedRun PlayedRun::From(int64_t frame) const {
  PlayedRun later = *this;
  later.start = frame;
  return later;
}

void RunPainter::Reserve(size_t runs) {
  if (!unfolded_) ordered_.reserve(runs);
}

void RunPainter::Unfold() {
  if (unfolded_) return;
  // The vector is already in order, so each run belongs at the map's end and the hint spares a
  // search.
  for (PlayedRun& run : ordered_) runs_.emplace_hint(runs_.end(), run.start, std::move(run));
  ordered_ = ChannelRuns();
  unfolded_ = true;
}

void RunPainter::SplitAt(int64_t frame) {
  auto holder = runs_.upper_bound(frame);
  if (holder == runs_.begin()) return;
  --holder;
  PlayedRun& run = holder->second;
  // A frame on a run's edge, or in a gap after it, needs no cut; this also keeps empty runs out of
  // the map.
  if (run.start >= frame || run.end <= frame) return;
  PlayedRun later = run.From(frame);
  run.end = frame;
  runs_.emplace(frame, std::move(later));
}

void RunPainter::Blank(int64_t start, int64_t end) {
  if (end <= start) return;
  Unfold();
  // After both cuts no run crosses either edge, so erasing by start alone removes just what lies
  // inside. Blanking 10 to 20 in a run 0 to 30 leaves 0 to 10 and 20 to 30.
  SplitAt(start);
  SplitAt(end);
  runs_.erase(runs_.lower_bound(start), runs_.lower_bound(end));
}

bool RunPainter::AfterAll(const PlayedRun& run) const {
  // Runs do not overlap, so the last one's end is the furthest and the only one to check.
  if (!unfolded_) return ordered_.empty() || ordered_.back().end <= run.start;
  return runs_.empty() || std::prev(runs_.end())->second.end <= run.start;
}

void RunPainter::Paint(PlayedRun run) {
  if (run.end <= run.start) return;
  // A track's items come in record order: most runs go after all the others.
  if (AfterAll(run)) {
    if (!unfolded_) {
      ordered_.push_back(std::move(run));
    } else {
      int64_t start = run.start;
      runs_.emplace_hint(runs_.end(), start, std::move(run));
    }
    return;
  }
  // The span must be cleared first: emplace leaves an existing entry with the same start in place
  // and would drop the new run.
  Blank(run.start, run.end);
  int64_t start = run.start;
  runs_.emplace(start, std::move(run));
}

void RunPainter::Overlay(PlayedRun run) {
  if (run.end <= run.start) return;
  if (AfterAll(run)) {
    Paint(std::move(run));
    return;
  }
  Unfold();
  SplitAt(run.start);
  SplitAt(run.end);
  // Each piece of `run` over an earlier run keeps that run's sources beneath it.
  std::vector<PlayedRun> pieces;
  // The first frame of the run not yet given to a piece. Laying 10 to 40 over runs 0 to 20 and 30
  // to 50 makes the pieces 10 to 20, 20 to 30 and 30 to 40, the middle one with nothing beneath.
  int64_t at = run.start;
  for (auto it = runs_.lower_bound(run.start); it != runs_.end() && it->first < run.end; ++it) {
    const PlayedRun& beneath = it->second;
    if (beneath.start > at) pieces.push_back(run.From(at));
    PlayedRun piece = run.From(beneath.start);
    // Black beneath adds no source of its own, but the further sources it carries are still kept.
    if (beneath.kind == PlayedKind::kSource) piece.also.push_back(beneath.source);
    piece.also.insert(piece.also.end(), beneath.also.begin(), beneath.also.end());
    pieces.push_back(std::move(piece));
    at = beneath.end;
  }
  if (at < run.end) pieces.push_back(run.From(at));
  runs_.erase(runs_.lower_bound(run.start), runs_.lower_bound(run.end));
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Pieces were made with the whole run's end; each now stops where the next begins, so together
    // they fill the span without gaps.
    pieces[i].end = i + 1 < pieces.size() ? pieces[i + 1].start : run.end;
    runs_.emplace(pieces[i].start, std::move(pieces[i]));
  }
}

namespace {

/// The first of `runs` (in order without overlaps) that ends after `frame`.
ChannelRuns::const_iterator FirstEndingAfter(const ChannelRuns& runs, int64_t frame) {
  auto after = std::upper_bound(runs.begin(), runs.end(), frame,
                                [](int64_t f, const PlayedRun& run) { return f < run.start; });
  // The search lands past the run that may hold the frame, so one step back is enough to find it.
  if (after != runs.begin() && std::prev(after)->end > frame) --after;
  return after;
}

}  // namespace

const PlayedRun* RunPainter::At(int64_t frame) const {
  if (!unfolded_) {
    auto holder = FirstEndingAfter(ordered_, frame);
    return holder != ordered_.end() && holder->start <= frame ? &*holder : nullptr;
  }
  auto holder = runs_.upper_bound(frame);
  if (holder == runs_.begin()) return nullptr;
  --holder;
  return holder->second.end > frame ? &holder->second : nullptr;
}

std::vector<const PlayedRun*> RunPainter::Within(int64_t start, int64_t end) const {
  std::vector<const PlayedRun*> found;
  if (!unfolded_) {
    for (auto it = FirstEndingAfter(ordered_, start); it != ordered_.end() && it->start < end; ++it)
      found.push_back(&*it);
    return found;
  }
  auto it = runs_.upper_bound(start);
  if (it != runs_.begin() && std::prev(it)->second.end > start) --it;
  for (; it != runs_.end() && it->first < end; ++it) found.push_back(&it->second);
  return found;
}

ChannelRuns LaidOver(ChannelRuns top, ChannelRuns bottom) {
  // A timeline without a B track, or with nothing on A: no merge, no second copy.
  if (bottom.empty()) return top;
  if (top.empty()) return bottom;
  ChannelRuns shown;  // what of `bottom` no run of `top` covers
  // Moves only forward, as later runs of the bottom start later; a top run reaching over several
  // of them stays current for each.
  size_t t = 0;
  for (const PlayedRun& under : bottom) {
    while (t < top.size() && top[t].end <= under.start) ++t;
    int64_t at = under.start;
    for (size_t k = t; k < top.size() && top[k].start < under.end; ++k) {
      if (top[k].start > at) {
        shown.push_back(under.From(at));
        shown.back().end = top[k].start;
      }
      // Under a run 0 to 100, top runs 20 to 30 and 50 to 120 leave 0 to 20 and 30 to 50; the
      // position then stands at 120, so no tail is added.
      at = std::max(at, top[k].end);
    }
    if (at < under.end) shown.push_back(under.From(at));
  }
  ChannelRuns laid;
  laid.reserve(top.size() + shown.size());
  std::merge(std::make_move_iterator(top.begin()), std::make_move_iterator(top.end()),
             std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()),
             std::back_inserter(laid),
             [](const PlayedRun& x, const PlayedRun& y) { return x.start < y.start; });
  return laid;
}

ChannelRuns RunPainter::Take() {
  ChannelRuns runs;
  if (!unfolded_) {
    runs.swap(ordered_);
    return runs;
  }
  runs.reserve(runs_.size());
  for (auto& [start, run] : runs_) runs.push_back(std::move(run));
  runs_.clear();
  // Back to the vector, so the emptied painter can take runs in order again.
  unfolded_ = false;
  return runs;
}
