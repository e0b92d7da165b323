#pragma once
// A CMX 3600 list read into its events: the lines of one event number
// together, their time codes counted in frames at the list's rate, with the
// speed (M2), audio-channel (AUD), split and clip-name lines that belong to
// them. What the lines mean on a timeline is Cmx3600Tracks' work.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// Channel bits of an event line: audio 1 to 4, then video.
constexpr int kCmxAudio1 = 1;
constexpr int kCmxAudio2 = 2;
constexpr int kCmxAudio3 = 4;
constexpr int kCmxAudio4 = 8;
constexpr int kCmxVideo = 16;

enum class CmxTransition { kCut, kDissolve, kWipe, kKeyBackground, kKey, kKeyOut };

enum class CmxSource { kReel, kBlack, kAux };

/// One event line, its times in frames at the list's rate.
struct CmxEventLine {
  int line = 0;  // in the file, from 1
  std::string reel;
  CmxSource source = CmxSource::kReel;  // BL/BLK black, AX/AUX auxiliary
  int channels = 0;                     // kCmxAudio1 ... kCmxVideo
  int channelLeftOut = 0;               // A5 to A99: the audio channel named, which no track holds
  CmxTransition transition = CmxTransition::kCut;
  int wipeNumber = 0;    // kWipe: the nnn of Wnnn
  int64_t duration = 0;  // frames: the transition's, or a key's fade
  int64_t sourceIn = 0, sourceOut = 0;
  int64_t recordIn = 0, recordOut = 0;  // frames since 00:00:00:00, out exclusive
  std::optional<double> speed;          // from an M2 line: source frames per second
  int speedLine = 0;
  std::string clipName;    // from a clip-name or source-file note
  std::string sourceFile;  // from a source-file note
};

/// The lines of one event number, in the order written.
struct CmxEvent {
  std::string number;
  std::vector<CmxEventLine> lines;
  /// From a SPLIT line before the event: the delayed part starts this many
  /// frames after the event's in points.
  int64_t splitDelay = 0;
  bool audioDelayed = true;
  int splitLine = 0;
};

struct CmxList {
  std::string title;
  int titleLine = 0;              // the line of the title, when there is one
  std::optional<bool> dropFrame;  // the frame-count mode of the first record time, where the list says
  std::vector<CmxEvent> events;
};

/// The list in `text` at `frameRate` (24, 25 or 30), or one message
/// "FILE:LINE: what is wrong" (`fileName` names the file). Warnings for
/// what is skipped go to `*warnings` (may be null). A list whose time codes
/// count `writtenRate`, twice `frameRate` (50 or 60), has every time halved;
/// 0 is `frameRate`.
Result<CmxList> ReadCmxList(const std::string& text, const std::string& fileName, int frameRate,
                            Warnings* warnings, int writtenRate = 0);
