#pragma once
// The project document (docs/project-format.md) as code: its keys, the ids
// and values it gives meaning to, and the limits of its fields, in one
// place for the loader that reads it, the layout that writes it from an
// imported timeline, and `gvedl import`, which shows it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

/// The document's keys.
struct ProjectKey {
  // The document.
  static constexpr const char* kName = "name";
  static constexpr const char* kFrameRate = "frameRate";
  static constexpr const char* kTimelineEnd = "timelineEnd";
  static constexpr const char* kFiles = "files";
  static constexpr const char* kClips = "clips";
  static constexpr const char* kTracks = "tracks";
  // A file, a clip or a track.
  static constexpr const char* kId = "id";
  // A track.
  static constexpr const char* kType = "type";
  static constexpr const char* kChannels = "channels";
  static constexpr const char* kItems = "items";
  // A file and its time code.
  static constexpr const char* kReel = "reel";
  static constexpr const char* kTimecode = "timecode";
  static constexpr const char* kFrames = "frames";
  static constexpr const char* kDropFrame = "dropFrame";
  static constexpr const char* kModule = "module";
  // A clip.
  static constexpr const char* kFile = "file";
  static constexpr const char* kIn = "in";
  static constexpr const char* kSpeed = "speed";
  // An item, its effect and its curve.
  static constexpr const char* kClip = "clip";
  static constexpr const char* kStart = "start";
  static constexpr const char* kEnd = "end";
  static constexpr const char* kEffect = "effect";
  static constexpr const char* kCode = "code";
  static constexpr const char* kToVideoA = "toVideoA";
  static constexpr const char* kKeyType = "keyType";
  static constexpr const char* kCurve = "curve";
  static constexpr const char* kMax = "max";
  static constexpr const char* kPoints = "points";
};

/// Every key in the order the format lists its fields: the order in which
/// a project is shown to a user.
inline constexpr const char* kProjectKeyOrder[] = {
    ProjectKey::kName,      ProjectKey::kFrameRate, ProjectKey::kTimelineEnd, ProjectKey::kFiles,
    ProjectKey::kClips,     ProjectKey::kTracks,    ProjectKey::kId,          ProjectKey::kType,
    ProjectKey::kChannels,  ProjectKey::kReel,      ProjectKey::kTimecode,    ProjectKey::kFrames,
    ProjectKey::kDropFrame, ProjectKey::kModule,    ProjectKey::kClip,        ProjectKey::kFile,
    ProjectKey::kIn,        ProjectKey::kSpeed,     ProjectKey::kStart,       ProjectKey::kEnd,
    ProjectKey::kEffect,    ProjectKey::kCode,      ProjectKey::kToVideoA,    ProjectKey::kKeyType,
    ProjectKey::kCurve,     ProjectKey::kMax,       ProjectKey::kPoints,      ProjectKey::kItems};

/// The words of a track's "type".
struct ProjectTrackType {
  static constexpr const char* kVideo = "video";
  static constexpr const char* kTransition = "transition";
  static constexpr const char* kSuperimpose = "superimpose";
  static constexpr const char* kAudio = "audio";
};

// The tracks the module finds by id: video A and B, and the transition track.
inline constexpr int kVideoATrackId = 0;
inline constexpr int kVideoBTrackId = 1;
inline constexpr int kTransitionTrackId = 3;

// The curves of superimpose items (opacity) and audio items (gain): their
// "max", and the level a clip without a curve of its own has throughout
// (fully opaque; 0 dB).
inline constexpr int kOpacityMax = 10;
inline constexpr int kGainMax = 20;
inline constexpr int kDefaultCurveLevel = 10;

/// Inclusive range of an integer field, from the width that stores it.
struct ProjectRange {
  int64_t low, high;
};
inline constexpr ProjectRange kInt16Range{-32768, 32767};
inline constexpr ProjectRange kInt32Range{-2147483648LL, 2147483647LL};
/// A file id: its low 16 bits are the id, read either way.
inline constexpr ProjectRange kFileIdRange{-32768, 65535};
inline constexpr ProjectRange kFrameRateRange{1, 255};

/// A file id no file has: the module plays such a clip from the auxiliary
/// source, and shows no effect name for a transition's.
inline constexpr int kNoFileId = 65535;
/// The clip id the host's lookups reserve for "by index".
inline constexpr int kReservedClipId = -1;
inline constexpr int kLargestClipId = 32767;

// Longest texts, in bytes of the module's 8-bit character set.
inline constexpr size_t kReelBytes = 16;
inline constexpr size_t kModulePathBytes = 259;
inline constexpr size_t kEffectCodeBytes = 4;  // exactly

// Most tracks of a kind: the EDL workspace has lists for no more.
inline constexpr int kMaxSuperimposeTracks = 100;
inline constexpr int kMaxAudioTracks = 102;

/// The `in` point that makes the EDL's source in `source` frames past the
/// origin at `percent` speed: the module shows in × percent / 100, rounded
/// toward zero. Sets *off when no `in` gives it exactly.
inline int64_t ClipIn(int64_t source, int percent, bool* off) {
  if (percent == 100) return source;
  auto shown = [percent](int64_t in) { return in * percent / 100; };
  int64_t guess = source * 100 / percent;
  int64_t best = guess;
  for (int64_t in = guess - 2; in <= guess + 2; ++in) {
    if (std::llabs(shown(in) - source) < std::llabs(shown(best) - source)) best = in;
  }
  *off = shown(best) != source;
  return best;
}
