#include "app/verify/Findings.h"

namespace {

/// True when `run` puts anything on the picture at `frame`: black alone is
/// what an empty stretch records too, and counts only as the end of a fade.
bool Records(const PlayedRun* run, int64_t frame) {
  if (run == nullptr) return false;
  if (run->kind == PlayedKind::kSource) return true;
  return run->kind == PlayedKind::kBlack && run->mix && run->mix->Covers(frame);
}

std::string ContentText(const PlayedRun* run, int64_t frame, const CompareContext& context) {
  if (!Records(run, frame)) return "nothing";
  if (run->kind == PlayedKind::kBlack) return "black";
  return SourceText(run->source, frame, context);
}

const PlayedMix* MixAt(const PlayedRun* run, int64_t frame) {
  return run != nullptr && run->mix && run->mix->Covers(frame) ? &*run->mix : nullptr;
}

/// "a dissolve of 30 frames from 01:00:05:00"; "a cut".
std::string MixText(const PlayedMix* mix, const CompareContext& context) {
  if (mix == nullptr) return "a cut";
  return "a " + std::string(mix->kind) + " of " + FramesText(mix->length) + " from " +
         RecordTime(mix->start, context);
}

/// Two mixes differ where their progress does: a mix cut off after its
/// first frame shows that frame alike at any length.
bool MixesDiffer(const PlayedMix& t, const PlayedMix& l, int64_t until) {
  if (t.kind != l.kind || t.start != l.start) return true;
  return t.length != l.length && until > t.start + 1;
}

void JudgeMixes(const PlayedRun* t, const PlayedRun* l, int64_t frame, int64_t until,
                const CompareContext& context, Findings* found) {
  const PlayedMix* tm = MixAt(t, frame);
  const PlayedMix* lm = MixAt(l, frame);
  if (tm == nullptr && lm == nullptr) return;
  std::string has = MixText(tm, context);
  std::string plays = MixText(lm, context);
  if (lm == nullptr) {
    found->push_back({"transition-dropped", "", has, plays});
  } else if (tm == nullptr) {
    found->push_back({"transition-added", "", has, plays});
  } else if (MixesDiffer(*tm, *lm, until)) {
    found->push_back({"transition-changed", "", has, plays});
  }
}

}  // namespace

Findings JudgePicture(PlayedChannel channel, const PlayedRun* t, const PlayedRun* l, int64_t frame,
                      int64_t until, const CompareContext& context) {
  Findings found;
  bool key = channel == PlayedChannel::kKey;
  bool timelinePlays = Records(t, frame);
  bool listPlays = Records(l, frame);
  if (!timelinePlays && !listPlays) return found;
  // What plays is said only where something differs: most frames agree.
  auto say = [&](Findings* findings) {
    if (!findings->empty())
      SayWhatPlays(ContentText(t, frame, context), ContentText(l, frame, context), findings);
  };
  if (timelinePlays != listPlays) {
    const char* kind =
        timelinePlays ? (key ? "key-not-carried" : "picture-missing") : (key ? "key-added" : "picture-added");
    found.push_back({kind, "", "", ""});
    say(&found);
    return found;
  }
  if (l->unknownSource) {
    found.push_back({"b-reel-unknown", "", "",
                     ContentText(l, frame, context) + ", which no B-reel list maps back (--b-reel)"});
    say(&found);
    return found;
  }
  if (t->kind != l->kind) {
    found.push_back({"reel-changed", "", "", ""});
  } else {
    JudgeSameSource(t->source, l->source, frame, context, &found);
  }
  say(&found);
  JudgeMixes(t, l, frame, until, context, &found);
  // Layers beneath a key: the list holds one key at a time.
  if (key && t->also.size() > l->also.size()) {
    found.push_back({"layer-not-carried", "", std::to_string(t->also.size() + 1) + " keys at once", "one"});
  }
  return found;
}
