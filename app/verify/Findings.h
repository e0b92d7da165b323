#pragma once
// What the comparison finds at one frame of a channel, before the stretches
// that find the same are joined into one difference; and the words both
// judgements (picture and sound) describe what plays with.

#include <cstdint>
#include <string>
#include <vector>

#include "app/verify/ComparePlays.h"
#include "app/verify/PlayedRuns.h"

struct Finding {
  std::string kind;  // a DifferenceKind's word
  std::string
      phrase;  // how the message says it, when not the kind's own phrase ("source shifted by 1 frame")
  std::string has, plays;
};

using Findings = std::vector<Finding>;

/// `"TAPE01" 00:10:04:00` at record frame `record`, with " at 50%" for a
/// speed of its own; "black".
std::string SourceText(const PlayedSource& source, int64_t record, const CompareContext& context);

/// HH:MM:SS:FF of `frames`, HH:MM:SS;FF when counted drop-frame (at 30 fps only).
std::string TimecodeText(int64_t frames, int rate, bool dropFrame);

/// "1 frame", "-3 frames".
std::string FramesText(int64_t frames);

/// What the timeline (`t`) and the list (`l`) put on the picture or the key
/// at `frame`; either run may be null. The findings carry only the texts of
/// their own (SayPicture gives the others).
/// `until` ends the stretch from `frame` on that they hold unchanged.
Findings JudgePicture(PlayedChannel channel, const PlayedRun* t, const PlayedRun* l, int64_t frame,
                      int64_t until, const CompareContext& context);

/// What they let be heard on an audio channel at `frame`.
Findings JudgeSound(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context);

/// Gives each of `found` (what JudgePicture or JudgeSound found at `frame`)
/// that has no texts of its own what the timeline and the list put on the
/// picture or key, or let be heard. Only a finding that opens a difference
/// needs them: most go on one found before.
void SayPicture(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context,
                Findings* found);
void SaySound(const PlayedRun* t, const PlayedRun* l, int64_t frame, const CompareContext& context,
              Findings* found);

/// What differs of the reel, speed and frame at `record` of a source the
/// timeline has (`t`) and one the list plays (`l`), added to `found`
/// without its texts, which the caller gives all findings of one frame.
void JudgeSameSource(const PlayedSource& t, const PlayedSource& l, int64_t record,
                     const CompareContext& context, Findings* found);

/// Gives each finding without texts `has` and `plays`.
void SayWhatPlays(const std::string& has, const std::string& plays, Findings* found);
