#pragma once
// What a level curve makes of a clip: where its level is 0 it records
// nothing; a key fades in where its level rises from 0 and out where it
// falls to 0; anywhere else the clip plays as it is (gain and opacity
// between levels above 0 are notes, not edits, and a sound fading is heard).
//
//   key level:  0 /-------\ 0 ___ 0 /----
//   runs:       | in | plain | out |   | in | plain ...

#include <vector>

#include "app/project/ProjectOutline.h"
#include "app/verify/PlayedRuns.h"

/// Whose curve it is: a sound's gain or a key's opacity.
enum class FadeStyle : uint8_t { kSound, kKey };

/// The runs of `whole` (a clip's run from its item's start) under `curve`,
/// whose point times count from the item's start.
std::vector<PlayedRun> RunsUnderCurve(const PlayedRun& whole, const std::vector<OutlineCurvePoint>& curve,
                                      FadeStyle style);

/// The kinds of mix a key's fades are.
inline constexpr const char* kKeyFadeIn = "key fade in";
inline constexpr const char* kKeyFadeOut = "key fade out";
