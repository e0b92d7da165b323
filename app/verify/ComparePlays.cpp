#include "app/verify/ComparePlays.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "app/verify/Findings.h"

namespace {

bool IsSound(PlayedChannel channel) {
  return channel != PlayedChannel::kVideo && channel != PlayedChannel::kKey;
}

/// Every frame where a run or a mix of `runs` starts or ends.
/// The frames where something starts or ends in `runs`, in order. Runs come
/// in record order, so their breaks nearly always do too: sorting is then
/// only a check.
std::vector<int64_t> BreaksOf(const ChannelRuns& runs) {
  std::vector<int64_t> breaks;
  breaks.reserve(runs.size() * 3);
  for (const PlayedRun& run : runs) {
    breaks.push_back(run.start);
    breaks.push_back(run.end);
    if (run.mix) breaks.push_back(run.mix->start + run.mix->length);
  }
  if (!std::is_sorted(breaks.begin(), breaks.end())) std::sort(breaks.begin(), breaks.end());
  return breaks;
}

/// Walks a channel's runs in record order, handing out the one that holds each frame asked for.
class RunCursor {
 public:
  explicit RunCursor(const ChannelRuns& runs) : runs_(runs) {}
  /// The run holding `frame` (frames asked for never go back); null for none.
  const PlayedRun* At(int64_t frame) {
    while (next_ < runs_.size() && runs_[next_].end <= frame) ++next_;
    return next_ < runs_.size() && runs_[next_].start <= frame ? &runs_[next_] : nullptr;
  }
  size_t Index() const { return next_; }

 private:
  const ChannelRuns& runs_;
  size_t next_ = 0;
};

/// The group a kind is joined in: the kinds of one transition's difference
/// are one (a 300-frame dissolve written as 255 frames is changed, then
/// dropped), every other kind its own.
std::string GroupOf(const std::string& kind) { return kind.starts_with("transition-") ? "transition" : kind; }

/// A difference still open for its neighbours, and the runs it was found between.
struct OpenDifference {
  size_t index;  // into the channel's differences
  size_t timelineRun, listRun;
};

/// The hint of a difference the fixed conversion made that an option would keep.
std::string HintOf(const PlayedDifference& difference, const PlayedRun* t, const CompareContext& context) {
  if (!context.audioFollows || !IsSound(difference.channel) || t == nullptr) return "";
  if (difference.kind == "sound-missing" || difference.kind == "source-shifted" ||
      difference.kind == "reel-changed") {
    return "; with --audio separately the sound would run to " + RecordTime(t->end, context);
  }
  return "";
}

class ChannelComparison {
 public:
  ChannelComparison(PlayedChannel channel, const ChannelRuns& timeline, const CompareContext& context)
      : channel_(channel), timeline_(timeline), context_(context) {}

  /// True when a finding of `kind` from `from` goes on with the difference before it.
  bool Joins(const std::string& kind, int64_t from, size_t tIndex, size_t lIndex) const {
    auto same = open_.find(GroupOf(kind));
    return same != open_.end() && found_[same->second.index].end == from &&
           (same->second.timelineRun == tIndex || same->second.listRun == lIndex);
  }

  /// Joins what [from, to) found to the difference before it where it goes on, else opens one.
  void Add(Finding finding, int64_t from, int64_t to, const PlayedRun* t, size_t tIndex, size_t lIndex) {
    if (Joins(finding.kind, from, tIndex, lIndex)) {
      PlayedDifference& going = found_[open_.find(GroupOf(finding.kind))->second.index];
      going.end = to;
      if (going.kind != finding.kind) Widen(going, finding);
      return;
    }
    open_[GroupOf(finding.kind)] = {found_.size(), tIndex, lIndex};
    // The finding is the new difference's own from here on.
    found_.push_back({std::move(finding.kind), channel_, from, to, "", "",
                      t ? t->name.Track(context_.words) : "", t ? t->name.Clip(context_.words) : "",
                      std::move(finding.has), std::move(finding.plays), ""});
    phrases_.push_back(std::move(finding.phrase));
  }

  /// The differences with their time codes and messages.
  PlayedDifferences Take() {
    RunCursor cursor(timeline_);
    for (size_t i = 0; i < found_.size(); ++i) {
      PlayedDifference& difference = found_[i];
      difference.recordIn = RecordTime(difference.start, context_);
      difference.recordOut = RecordTime(difference.end, context_);
      difference.message = DifferenceMessage(difference, phrases_[i],
                                             HintOf(difference, cursor.At(difference.start), context_));
    }
    return std::move(found_);
  }

 private:
  /// One transition found dropped in part and changed in part is changed.
  static void Widen(PlayedDifference& going, const Finding& finding) {
    going.kind = "transition-changed";
    if (going.plays == "a cut") going.plays = finding.plays;
    if (going.has == "a cut") going.has = finding.has;
  }

  PlayedChannel channel_;
  const ChannelRuns& timeline_;
  const CompareContext& context_;
  PlayedDifferences found_;  // in record order of their starts, within each group
  std::vector<std::string> phrases_;
  std::map<std::string, OpenDifference> open_;  // by group
};

void CompareChannel(PlayedChannel channel, const ChannelRuns& timeline, const ChannelRuns& list,
                    const CompareContext& context, PlayedDifferences* out) {
  std::vector<int64_t> timelineBreaks = BreaksOf(timeline), listBreaks = BreaksOf(list);
  std::vector<int64_t> breaks(timelineBreaks.size() + listBreaks.size());
  std::merge(timelineBreaks.begin(), timelineBreaks.end(), listBreaks.begin(), listBreaks.end(),
             breaks.begin());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  RunCursor t(timeline), l(list);
  ChannelComparison comparison(channel, timeline, context);
  for (size_t b = 0; b + 1 < breaks.size(); ++b) {
    int64_t from = breaks[b];
    const PlayedRun* tr = t.At(from);
    const PlayedRun* lr = l.At(from);
    Findings found = IsSound(channel) ? JudgeSound(tr, lr, from, context)
                                      : JudgePicture(channel, tr, lr, from, breaks[b + 1], context);
    // The texts of what plays are made for a difference that starts here only.
    if (std::any_of(found.begin(), found.end(), [&](const Finding& f) {
          return !comparison.Joins(f.kind, from, t.Index(), l.Index());
        })) {
      IsSound(channel) ? SaySound(tr, lr, from, context, &found) : SayPicture(tr, lr, from, context, &found);
    }
    for (Finding& finding : found)
      comparison.Add(std::move(finding), from, breaks[b + 1], tr, t.Index(), l.Index());
  }
  PlayedDifferences differences = comparison.Take();
  std::sort(differences.begin(), differences.end(),
            [](const PlayedDifference& a, const PlayedDifference& b) { return a.start < b.start; });
  out->insert(out->end(), std::make_move_iterator(differences.begin()),
              std::make_move_iterator(differences.end()));
}

size_t RankOf(const std::string& word) {
  auto kinds = DifferenceKinds();
  return static_cast<size_t>(
      std::find_if(kinds.begin(), kinds.end(), [&word](const DifferenceKind& k) { return word == k.word; }) -
      kinds.begin());
}

}  // namespace

std::string RecordTime(int64_t frame, const CompareContext& context) {
  return TimecodeText(context.startFrame + frame, context.frameRate, context.dropFrame);
}

std::string DifferenceMessage(const PlayedDifference& difference, const std::string& phrase,
                              const std::string& hint) {
  std::string said = phrase;
  if (said.empty())
    said = DifferenceKinds()[std::min(RankOf(difference.kind), DifferenceKinds().size() - 1)].phrase;
  std::string names;
  if (!difference.track.empty()) {
    names = " (" + difference.track + (difference.clip.empty() ? "" : ", " + difference.clip) + ")";
  }
  return difference.recordIn + " to " + difference.recordOut + " " + ChannelName(difference.channel) + names +
         ": " + said + ": the timeline has " + difference.has + ", the list plays " + difference.plays + hint;
}

PlayedDifferences ComparePlays(const PlayedChannels& timeline, const PlayedChannels& list,
                               const CompareContext& context) {
  PlayedDifferences all;
  for (size_t c = 0; c < kPlayedChannels; ++c) {
    CompareChannel(static_cast<PlayedChannel>(c), timeline.channels[c], list.channels[c], context, &all);
  }
  // Grouped by kind, each kind in the order found: each ranked once.
  std::vector<PlayedDifferences> byKind(DifferenceKinds().size() + 1);
  for (PlayedDifference& difference : all) {
    byKind[std::min(RankOf(difference.kind), byKind.size() - 1)].push_back(std::move(difference));
  }
  PlayedDifferences grouped;
  grouped.reserve(all.size());
  for (PlayedDifferences& kind : byKind)
    grouped.insert(grouped.end(), std::make_move_iterator(kind.begin()), std::make_move_iterator(kind.end()));
  return grouped;
}
