#include "app/verify/Findings.h"

#include <algorithm>

namespace {

/// Every source heard from `run` at `frame`: its own (a dissolve to black
/// still plays the sound it leaves), what it mixes from, and its further
/// sources.
std::vector<PlayedSource> Heard(const PlayedRun* run, int64_t frame) {
  std::vector<PlayedSource> heard;
  if (run == nullptr) return heard;
  PlayedRun now = run->From(frame);
  if (run->kind == PlayedKind::kSource) heard.push_back(now.source);
  if (run->mix && run->mix->Covers(frame) && run->mix->from) {
    PlayedSource from = *run->mix->from;
    from.frame = from.FrameAfter(frame - run->mix->start);
    heard.push_back(from);
  }
  heard.insert(heard.end(), now.also.begin(), now.also.end());
  return heard;
}

std::string HeardText(const std::vector<PlayedSource>& heard, const CompareContext& context) {
  if (heard.empty()) return "nothing";
  std::string text;
  for (const PlayedSource& source : heard) text += (text.empty() ? "" : " with ") + SourceText(source, context);
  return text;
}

}  // namespace

Findings JudgeSound(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context) {
  Findings found;
  std::vector<PlayedSource> has = Heard(t, frame);
  std::vector<PlayedSource> plays = Heard(l, frame);
  if (has.empty() && plays.empty()) return found;
  std::string hasText = HeardText(has, context);
  std::string playsText = HeardText(plays, context);
  if (has.empty() || plays.empty()) {
    found.push_back({has.empty() ? "sound-added" : "sound-missing", "", hasText, playsText});
    return found;
  }
  if (l->unknownSource) {
    found.push_back({"b-reel-unknown", "", hasText, playsText + ", which no B-reel list maps back (--b-reel)"});
    return found;
  }
  // Each source heard on the timeline against the list's of its reel, else
  // the first left over: the order of layers is the list's own affair.
  std::vector<bool> matched(plays.size(), false);
  std::vector<const PlayedSource*> unmatched;
  for (const PlayedSource& source : has) {
    auto same = std::find_if(plays.begin(), plays.end(), [&](const PlayedSource& p) {
      return !matched[static_cast<size_t>(&p - plays.data())] && p.reel == source.reel;
    });
    if (same == plays.end()) {
      unmatched.push_back(&source);
      continue;
    }
    matched[static_cast<size_t>(same - plays.begin())] = true;
    JudgeSameSource(source, *same, hasText, playsText, &found);
  }
  size_t leftOver = static_cast<size_t>(std::count(matched.begin(), matched.end(), false));
  if (!unmatched.empty() && leftOver > 0) found.push_back({"reel-changed", "", hasText, playsText});
  if (has.size() > plays.size()) found.push_back({"layer-not-carried", "", hasText, playsText});
  if (has.size() < plays.size()) found.push_back({"layer-added", "", hasText, playsText});
  return found;
}
