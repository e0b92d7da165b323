#pragma once
// One line of a CMX 3600 list, taken apart into its fields but not yet
// interpreted: what kind of line it is, and for event, speed, audio-channel
// and split lines the texts of their fields. Fields are separated by one or
// more blanks; where a tool let them run together (an 8-character reel
// touching the channels, time codes touching each other) the reader splits
// them by what each field may hold. Reels may be as long as 128 characters
// (the file names that file-based tools write there).
//
//   001  TAPE01   AA/V  D    030 01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00
//   num  reel     chan  tran dur source in   source out  record in   record out

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CmxLineKind {
  kBlank,
  kTitle,          // TITLE: text
  kFrameCodeMode,  // FCM: DROP FRAME / NON-DROP FRAME
  kEvent,          // an event line; `event` holds its fields
  kSpeed,          // M2 REEL SPEED TIMECODE; `speed` holds its fields
  kAudioChannels,  // AUD 3 / AUD 4 / AUD 3 4; `audioChannels` holds the mask
  kSplit,          // SPLIT: AUDIO DELAY= / VIDEO DELAY= TIMECODE; `split`
  kClipName,       // FROM CLIP NAME / TO CLIP NAME (`toClip`); `text` is the name
  kSourceFile,     // SOURCE FILE or >>> SOURCE; `text` is the file's name
  kNote,           // any other note (* ...): kept by nothing
  kUnknown,        // nothing this reader knows; `text` is the line
  kBadEvent,       // begins with an event number but is no event line; `text` says why
};

/// The fields of an event line as written.
struct CmxEventFields {
  std::string number;      // 3 or more digits
  std::string reel;        // up to 128 characters
  std::string channels;    // V, A, A2, AA, AA/V, A/V, B, NONE, A1 to A99, A1/V to A99/V
  std::string transition;  // C, D, Wnnn, K B, K, KO (written "K B" and "KO" whatever the spacing)
  std::string duration;    // digits; empty when the line has none
  std::string times[4];    // source in, source out, record in, record out: 11 characters each
};

/// The fields of an M2 (motion) line as written.
struct CmxSpeedFields {
  std::string reel;
  std::string speed;  // frames per second, e.g. "048.0", "-024.0", "000.0"
  std::string time;   // the source time where the speed applies
};

/// A SPLIT line: one part of the next event starts `delay` after the other.
struct CmxSplitFields {
  bool audioDelayed = true;  // AUDIO DELAY (else VIDEO DELAY)
  std::string delay;         // a time code
};

struct CmxLine {
  CmxLineKind kind = CmxLineKind::kBlank;
  std::string
      text;  // kTitle, kClipName, kSourceFile, kUnknown, kBadEvent; kFrameCodeMode: "DROP" or "NON-DROP"
  bool toClip = false;
  CmxEventFields event;
  CmxSpeedFields speed;
  int audioChannels = 0;  // channel bits: 4 = channel 3, 8 = channel 4
  CmxSplitFields split;
};

/// The most characters a reel may have.
constexpr size_t kCmxLongestReel = 128;

/// The lines of a list, without their ends: a line ends with CR LF, LF or CR
/// alone, mixed as the list has them. Lists written for DOS and RT-11 disks
/// end with a ^Z: nothing after it is a line.
std::vector<std::string_view> CmxLinesOf(std::string_view text);

/// The line `text` (without its line end) taken apart.
CmxLine ReadCmxLine(const std::string& text);

/// The audio channel that a channels field names by number (`A7`, `A10/V`
/// give 7 and 10; `A`, `AA`, `V` give 0).
int CmxNumberedAudio(const std::string& channels);

/// Whether `text` is a time code as CMX lists write it: HH:MM:SS:FF, with
/// ";" or "." allowed before the frames (the drop-frame mark).
bool IsCmxTimecode(const std::string& text);
