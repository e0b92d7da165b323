#include <cmath>

#include "app/text/Charset.h"
#include "app/text/KeyTypeNames.h"
#include "app/text/MessageText.h"
#include "app/verify/Findings.h"

namespace {

/// Levels closer than this (percent) are one: a level is counted in steps of 10%.
constexpr double kLevelTolerance = 0.5;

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

/// Trailing blanks off: "W003", "D".
std::string CodeText(std::string code) {
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return code;
}

/// The same wipe with another pattern: the code the timeline's wipe is
/// written with against the list's.
void JudgeWipeCode(const PlayedMix& t, const PlayedMix& l, const CompareContext& context, Findings* found) {
  std::string asked = context.codes.Wipe(t.wipe);
  std::string written(l.code.begin(), l.code.end());
  if (asked == written) return;
  found->push_back({"wipe-changed", "", "wipe " + std::to_string(t.wipe) + " (" + CodeText(asked) + ")",
                    CodeText(written)});
}

/// The same mix made by another effect: compared only where the timeline's
/// transition names an effect module and the list says the name in a note.
void JudgeEffect(const PlayedMix& t, const PlayedMix& l, Findings* found) {
  if (t.effect.empty() || l.effect.empty()) return;
  std::string has(t.effect), plays(l.effect);
  // A controller reads no case; the list writes capitals, a hand-made one may not.
  if (CompareIgnoringCase1252(has.c_str(), plays.c_str()) == 0) return;
  found->push_back(
      {"effect-changed", "", "the effect " + QuoteForMessage(has), "the effect " + QuoteForMessage(plays)});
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
  } else {
    if (tm->wipe >= 0) JudgeWipeCode(*tm, *lm, context, found);
    JudgeEffect(*tm, *lm, found);
  }
}

/// A key's level at `frame` as a message says it, in whole percent.
long PercentAt(const PlayedRun& run, int64_t frame) { return std::lround(run.level.At(frame)); }

/// "the key at 50%", "the key from 100% to 50%": over [frame, until).
std::string LevelText(const PlayedRun& run, int64_t frame, int64_t until) {
  long first = PercentAt(run, frame);
  long last = PercentAt(run, until);
  if (first == last) return "the key at " + std::to_string(first) + "%";
  return "the key from " + std::to_string(first) + "% to " + std::to_string(last) + "%";
}

/// Where the same key is keyed alike otherwise, how much of it is: both
/// levels change evenly over [frame, until), so its ends tell.
void JudgeKeyLevel(const PlayedRun& t, const PlayedRun& l, int64_t frame, int64_t until, Findings* found) {
  auto differ = [&](int64_t at) { return std::abs(t.level.At(at) - l.level.At(at)) > kLevelTolerance; };
  if (!differ(frame) && !differ(until - 1)) return;
  found->push_back({"key-level-changed", "", LevelText(t, frame, until), LevelText(l, frame, until)});
}

/// "a LUMINANCE key", as the list names the type.
std::string KeyTypeText(int16_t keyType) {
  return "a " + std::string(kKeyTypeNames[static_cast<size_t>(keyType)]) + " key";
}

}  // namespace

Findings JudgePicture(PlayedChannel channel, const PlayedRun* t, const PlayedRun* l, int64_t frame,
                      int64_t until, const CompareContext& context) {
  Findings found;
  bool key = channel == PlayedChannel::kKey;
  bool timelinePlays = Records(t, frame);
  bool listPlays = Records(l, frame);
  if (!timelinePlays && !listPlays) return found;
  if (timelinePlays != listPlays) {
    const char* kind =
        timelinePlays ? (key ? "key-not-carried" : "picture-missing") : (key ? "key-added" : "picture-added");
    found.push_back({kind, "", "", ""});
    return found;
  }
  if (l->unknownSource) {
    found.push_back({"b-reel-unknown", "", "",
                     ContentText(l, frame, context) + ", which no B-reel list maps back (--b-reel)"});
    return found;
  }
  if (t->kind != l->kind) {
    found.push_back({"reel-changed", "", "", ""});
  } else {
    JudgeSameSource(t->source, l->source, frame, context, &found);
  }
  JudgeMixes(t, l, frame, until, context, &found);
  if (key && found.empty()) JudgeKeyLevel(*t, *l, frame, until, &found);
  if (key && found.empty() && t->keyType >= 0 && l->keyType >= 0 && t->keyType != l->keyType) {
    found.push_back({"key-type-changed", "", KeyTypeText(t->keyType), KeyTypeText(l->keyType)});
  }
  // Layers beneath a key: the list holds one key at a time.
  if (key && t->also.size() > l->also.size()) {
    found.push_back({"layer-not-carried", "", std::to_string(t->also.size() + 1) + " keys at once", "one"});
  }
  return found;
}

void SayPicture(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context,
                Findings* found) {
  if (!found->empty()) SayWhatPlays(ContentText(t, frame, context), ContentText(l, frame, context), found);
}
