#include "app/verify/PlayedRuns.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

const char* ChannelName(PlayedChannel channel) {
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
  if (const std::string* word = WordOf(words ? &words->tracks : nullptr, trackId)) return *word;
  return number == 0 ? track : std::string(track) + " " + std::to_string(number);
}

std::string PlayedName::Clip(const TimelineWords* words) const {
  if (!clip) return "";
  if (const std::string* word = WordOf(words ? &words->clips : nullptr, *clip)) return *word;
  return "clip " + std::to_string(*clip);
}

PlayedRun PlayedRun::From(int64_t frame) const {
  PlayedRun later = *this;
  later.start = frame;
  return later;
}

size_t RunPainter::FirstAfter(int64_t frame) const {
  return static_cast<size_t>(std::upper_bound(runs_.begin(), runs_.end(), frame,
                                              [](int64_t f, const PlayedRun& run) { return f < run.start; }) -
                             runs_.begin());
}

size_t RunPainter::FirstFrom(int64_t frame) const {
  return static_cast<size_t>(std::lower_bound(runs_.begin(), runs_.end(), frame,
                                              [](const PlayedRun& run, int64_t f) { return run.start < f; }) -
                             runs_.begin());
}

void RunPainter::SplitAt(int64_t frame) {
  size_t after = FirstAfter(frame);
  if (after == 0) return;
  PlayedRun& run = runs_[after - 1];
  if (run.start >= frame || run.end <= frame) return;
  PlayedRun later = run.From(frame);
  run.end = frame;
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(after), std::move(later));
}

void RunPainter::Blank(int64_t start, int64_t end) {
  if (end <= start) return;
  SplitAt(start);
  SplitAt(end);
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(FirstFrom(start)),
              runs_.begin() + static_cast<std::ptrdiff_t>(FirstFrom(end)));
}

bool RunPainter::AfterAll(const PlayedRun& run) const {
  return runs_.empty() || runs_.back().end <= run.start;
}

void RunPainter::Paint(const PlayedRun& run) {
  if (run.end <= run.start) return;
  // A track's items come in record order: most runs go after all the others,
  // and the rest near the end, where the vector moves little.
  if (AfterAll(run)) {
    runs_.push_back(run);
    return;
  }
  Blank(run.start, run.end);
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(FirstFrom(run.start)), run);
}

void RunPainter::Overlay(const PlayedRun& run) {
  if (run.end <= run.start) return;
  if (AfterAll(run)) {
    runs_.push_back(run);
    return;
  }
  SplitAt(run.start);
  SplitAt(run.end);
  // Each piece of `run` over an earlier run keeps that run's sources beneath it.
  size_t first = FirstFrom(run.start);
  size_t last = FirstFrom(run.end);
  std::vector<PlayedRun> pieces;
  int64_t at = run.start;
  for (size_t k = first; k < last; ++k) {
    const PlayedRun& beneath = runs_[k];
    if (beneath.start > at) pieces.push_back(run.From(at));
    PlayedRun piece = run.From(beneath.start);
    if (beneath.kind == PlayedKind::kSource) piece.also.push_back(beneath.source);
    piece.also.insert(piece.also.end(), beneath.also.begin(), beneath.also.end());
    pieces.push_back(std::move(piece));
    at = beneath.end;
  }
  if (at < run.end) pieces.push_back(run.From(at));
  for (size_t i = 0; i < pieces.size(); ++i)
    pieces[i].end = i + 1 < pieces.size() ? pieces[i + 1].start : run.end;
  auto from = runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first),
                          runs_.begin() + static_cast<std::ptrdiff_t>(last));
  runs_.insert(from, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

const PlayedRun* RunPainter::At(int64_t frame) const {
  size_t after = FirstAfter(frame);
  if (after == 0) return nullptr;
  const PlayedRun& run = runs_[after - 1];
  return run.end > frame ? &run : nullptr;
}

std::vector<const PlayedRun*> RunPainter::Within(int64_t start, int64_t end) const {
  std::vector<const PlayedRun*> found;
  size_t k = FirstAfter(start);
  if (k > 0 && runs_[k - 1].end > start) --k;
  for (; k < runs_.size() && runs_[k].start < end; ++k) found.push_back(&runs_[k]);
  return found;
}

ChannelRuns LaidOver(ChannelRuns top, const ChannelRuns& bottom) {
  ChannelRuns shown;  // what of `bottom` no run of `top` covers
  size_t t = 0;
  for (const PlayedRun& under : bottom) {
    while (t < top.size() && top[t].end <= under.start) ++t;
    int64_t at = under.start;
    for (size_t k = t; k < top.size() && top[k].start < under.end; ++k) {
      if (top[k].start > at) {
        shown.push_back(under.From(at));
        shown.back().end = top[k].start;
      }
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
  ChannelRuns runs = std::move(runs_);
  runs_.clear();
  return runs;
}
