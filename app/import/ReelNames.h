#pragma once
// The reels of an imported timeline. Every source (a file of the project) is
// one reel, named so that the EDL's six-character reel field tells each from
// every other:
//   - a reel map's line for it, as given;
//   - else, by policy, its tape name (where the timeline gives one) or a name
//     derived from the media's or clip's name, or a number R001, R002, ...;
//   - blanks and characters the list cannot hold become "_", then the text is
//     cut to six characters, in capitals;
//   - a source whose text is taken already (by a source used before it, or
//     by BLK, AUX and B.REEL, which the EDL keeps for itself) gets a numbered
//     form: NORMAL, NORMA2, NORMA3, ..., NORM10.
// Sources are taken in order of their first use on the record side, so the
// reels stay what they are when the same timeline is exported again or a
// clip is added at its end. Sources with one tape name share its reel.

#include <cstdint>
#include <string>
#include <vector>

#include "app/text/Warnings.h"

enum class ReelPolicy {
  kTape,    // the tape name where there is one, else one derived from the name
  kName,    // derived from the name even where a tape name exists
  kNumber,  // R001, R002, ... in order of first use
};

/// One line of a reel map: a source (media URL, media name, clip name or
/// list reel) and the reel to give it.
struct ReelMapLine {
  int line = 0;        // in the map file, from 1
  std::string source;  // UTF-8
  std::string reel;    // checked: one to six characters the list shows as they are, in capitals
};

struct ReelMap {
  std::string path;  // for messages
  std::vector<ReelMapLine> lines;
};

/// A source of the timeline as the layout met it.
struct ReelSource {
  std::string identity;                // what makes it one source (URL, media name, list reel)
  std::string tape;                    // UTF-8 tape name; empty when the timeline gives none
  std::string name;                    // UTF-8 name to derive a reel from
  bool auxiliary = false;              // the auxiliary source: always AUX
  int64_t firstUse = 0;                // record frame of its first clip
  std::vector<std::string> clipNames;  // UTF-8, each once, in the order met
};

/// How a reel came to be.
enum class ReelOrigin {
  kTape,       // the tape name as it stands
  kShortened,  // the tape name, changed to fit the reel field
  kDerived,    // made from the source's name
  kNumbered,   // a numbered form, as its text was taken (or --reels number)
  kMapped,     // from the reel map
  kAuxiliary,  // AUX
};

struct ChosenReel {
  std::string reel;  // 7-bit, one to six characters: the EDL shows it as it is
  ReelOrigin origin = ReelOrigin::kTape;
  std::string from;  // UTF-8: the tape name or name it was made from
};

/// The reels of `sources` (one for each, in their order) under `policy` and
/// `map`. A map line that names no source is a warning; two sources mapped
/// to one reel are accepted, and `*notes` says so.
std::vector<ChosenReel> ChooseReels(const std::vector<ReelSource>& sources, ReelPolicy policy,
                                    const ReelMap& map, Warnings* warnings, std::vector<std::string>* notes);

/// `text` (UTF-8) as a reel field shows it without surprise: each blank and
/// each character the list cannot hold as "_", in capitals, cut to six.
std::string ReelFieldText(const std::string& text);

/// The file name of a URL or path without its folders and extension; a
/// URL's percent-decoded, without its query: "file:///cards/DAY%202.mov" is
/// "DAY 2".
std::string FileStemOf(const std::string& urlOrPath);
