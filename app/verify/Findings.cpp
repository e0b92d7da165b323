/*
 * Words sources, times and frame counts for messages, and compares two sources at one record
 * frame; findings are collected first, mostly without texts, and filled in afterwards.
 */
#include "app/verify/Findings.h"

#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

std::string SourceText(const PlayedSource& source, int64_t record, const CompareContext& context) {
  if (source.reel == "BLK") return "black";
  std::string text = QuoteForMessage(source.reel);
  if (source.timed) text += " " + TimecodeText(source.FrameAt(record), context.frameRate, source.dropFrame);
  if (source.speed != kOwnSpeed) text += " at " + std::to_string(source.speed) + "%";
  return text;
}

std::string TimecodeText(int64_t frames, int rate, bool dropFrame) {
  dropFrame = dropFrame && rate == 30;
  std::string text = FormatFrames(frames, rate, dropFrame);
  if (dropFrame) text[8] = ';';
  return text;
}

std::string FramesText(int64_t frames) {
  return std::to_string(frames) + (frames == 1 || frames == -1 ? " frame" : " frames");
}

void JudgeSameSource(const PlayedSource& t, const PlayedSource& l, int64_t record,
                     const CompareContext& context, Findings* found) {
  // Speeds and frames are compared only within one reel, so a changed reel is the sole finding
  // here.
  if (t.reel != l.reel) {
    found->push_back({"reel-changed", "", "", ""});
    return;
  }
  if (t.speed != l.speed) found->push_back({"speed-lost", "", "", ""});
  // Source times wrap round the 24-hour clock as the list's do.
  int64_t day = FramesPerDay(context.frameRate, context.dropFrame && context.frameRate == 30);
  // The second modulo keeps the result in 0 to day - 1: a list 3 frames early gives day - 3, which
  // the next step folds back to -3.
  int64_t shift = ((l.FrameAt(record) - t.FrameAt(record)) % day + day) % day;
  if (shift > day / 2) shift -= day;
  // The reels are equal by now, so testing t for black covers both.
  if (t.reel != "BLK" && t.timed && shift != 0) {
    found->push_back({"source-shifted", "source shifted by " + FramesText(shift), "", ""});
  }
}

void SayWhatPlays(const std::string& has, const std::string& plays, Findings* found) {
  for (Finding& finding : *found) {
    // Each text is filled separately: a finding that brought only its own plays keeps it and gains
    // has.
    if (finding.has.empty()) finding.has = has;
    if (finding.plays.empty()) finding.plays = plays;
  }
}
