#pragma once
// The choices a user gives `gvedl export` on its command line. An option not
// given is left to the dialog, which shows the remembered choice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the command line answers in the EDL Output dialog, each the edit a
/// person would make there; an answer not given leaves the dialog's choice.
struct DialogAnswers {
  std::optional<std::string> title;  // UTF-8, as typed
  std::optional<std::string> start;  // start time code, as typed
  std::optional<bool> dropFrame;
  std::optional<int> audioProcessing;  // item of the dialog's audio combo, from 1
  std::optional<int> levelNotes;       // item of its level-notes combo, from 1
  std::optional<bool> bRoll;           // Create B-roll
  std::optional<bool> bRollInSeparateFile;
};

struct ExportOptions {
  std::string project;                     // the project file
  std::optional<std::string> output;       // the EDL file (-o)
  std::optional<std::string> bReelOutput;  // the separate B-reel EDL
  DialogAnswers answers;
  std::vector<std::string> effectFolders;  // --effects, in order
  std::optional<std::string> settingsFolder;
  bool interactive = false;
  bool strict = false;                      // warnings are errors: nothing is written
  std::vector<std::string> allow;           // --allow: kinds of difference --strict accepts
  std::optional<std::string> warningsJson;  // --warnings-json FILE: every warning, for tools
  bool quiet = false;                       // no word of files written or their summary
  bool noRemember = false;                  // --no-remember: no remembered choices read or kept
  std::optional<std::string> picture;       // also draw the EDL written, as SVG
  std::optional<std::string> reelTable;     // also write its reels as CSV ("-": standard output)
  std::optional<uint64_t> maxProjectSize;   // bytes; default kDefaultMaxProjectBytes
  bool split = false;                       // --split: a list past the limit written as numbered lists
  std::optional<int> splitEvents;           // --split-events N: their limit (implies --split; default 9999)
  bool dryRun = false;                      // -n: everything but writing
  std::optional<std::string> range;         // --range IN-OUT or IN+DURATION: only that part of the timeline
};
