#include <algorithm>

#include "app/verify/Findings.h"

namespace {

/// Every source heard from `run` at `frame`: its own (a dissolve to black
/// still plays the sound it leaves), what it mixes from, and its further
/// sources.
std::vector<PlayedSource> Heard(const PlayedRun* run, int64_t frame) {
  std::vector<PlayedSource> heard;
  if (run == nullptr) return heard;
  if (run->kind == PlayedKind::kSource) heard.push_back(run->source);
  if (run->mix && run->mix->Covers(frame) && run->mix->from) heard.push_back(*run->mix->from);
  heard.insert(heard.end(), run->also.begin(), run->also.end());
  return heard;
}

std::string HeardText(const std::vector<PlayedSource>& heard, int64_t frame, const CompareContext& context) {
  if (heard.empty()) return "nothing";
  std::string text;
  for (const PlayedSource& source : heard) {
    text += (text.empty() ? "" : " with ") + SourceText(source, frame, context);
  }
  return text;
}

/// The one source `run` lets be heard at `frame`; null when it lets none
/// or more than one be heard.
const PlayedSource* OnlySource(const PlayedRun* run, int64_t frame) {
  if (run == nullptr || run->kind != PlayedKind::kSource || !run->also.empty()) return nullptr;
  if (run->mix && run->mix->Covers(frame) && run->mix->from) return nullptr;
  return &run->source;
}

}  // namespace

Findings JudgeSound(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context) {
  Findings found;
  // Most stretches hear one source on both sides, the same: that is told
  // without gathering what is heard.
  const PlayedSource* one = OnlySource(t, frame);
  const PlayedSource* other = OnlySource(l, frame);
  if (one != nullptr && other != nullptr && !l->unknownSource && one->reel == other->reel) {
    JudgeSameSource(*one, *other, frame, context, &found);
    if (found.empty()) return found;
    found.clear();
  }
  std::vector<PlayedSource> has = Heard(t, frame);
  std::vector<PlayedSource> plays = Heard(l, frame);
  if (has.empty() && plays.empty()) return found;
  if (has.empty() || plays.empty()) {
    found.push_back({has.empty() ? "sound-added" : "sound-missing", "", "", ""});
    return found;
  }
  if (l->unknownSource) {
    found.push_back({"b-reel-unknown", "", "",
                     HeardText(plays, frame, context) + ", which no B-reel list maps back (--b-reel)"});
    return found;
  }
  // Each source heard on the timeline against the list's of its reel, else
  // the first left over: the order of layers is the list's own affair.
  std::vector<bool> matched(plays.size(), false);
  std::vector<const PlayedSource*> unmatched;
  for (const PlayedSource& source : has) {
    // The one at the same frame, else the first of the reel.
    auto free = [&](const PlayedSource& p) { return !matched[static_cast<size_t>(&p - plays.data())]; };
    auto same = std::find_if(plays.begin(), plays.end(), [&](const PlayedSource& p) {
      return free(p) && p.reel == source.reel && p.FrameAt(frame) == source.FrameAt(frame);
    });
    if (same == plays.end()) {
      same = std::find_if(plays.begin(), plays.end(),
                          [&](const PlayedSource& p) { return free(p) && p.reel == source.reel; });
    }
    if (same == plays.end()) {
      unmatched.push_back(&source);
      continue;
    }
    matched[static_cast<size_t>(same - plays.begin())] = true;
    JudgeSameSource(source, *same, frame, context, &found);
  }
  // A sub-event plays on its event's channels, which of them the list does
  // not say: one left over is not counted as added.
  size_t leftOver = 0;
  for (size_t p = 0; p < plays.size(); ++p) leftOver += matched[p] || plays[p].slave ? size_t{0} : size_t{1};
  if (!unmatched.empty() && leftOver > 0) found.push_back({"reel-changed", "", "", ""});
  if (unmatched.size() > leftOver) found.push_back({"layer-not-carried", "", "", ""});
  if (unmatched.size() < leftOver) found.push_back({"layer-added", "", "", ""});
  return found;
}

void SaySound(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context,
              Findings* found) {
  if (!found->empty())
    SayWhatPlays(HeardText(Heard(t, frame), frame, context), HeardText(Heard(l, frame), frame, context),
                 found);
}
