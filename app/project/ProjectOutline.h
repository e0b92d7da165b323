#pragma once
// A loaded project as the export module will read it, taken from the chunk
// tree through the store's lookups alone: which tracks it reads and as what,
// each item with its clip and reel, each file with the reel name the module
// gives it. The project checks look at this instead of at chunks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/chunks/ChunkStore.h"

/// A FILE, with the reel name the module makes of it.
struct OutlineFile {
  int16_t id = 0;                   // the low 16 bits of its chunk id
  std::string source;               // 8-bit: its REEL as stored, up to a NUL; empty without one
  std::string reel;                 // the module's name of it (ModuleReelName); UNDnnn when that is empty
  bool used = false;                // a clip of a read video, superimpose or audio item plays from it
  std::optional<int32_t> timecode;  // frames of its TIMB: the source time of its first frame
  bool dropFrame = false;           // its TIMB counts drop-frame
  /// 8-bit: the path of the effect module its DOSF names, as the module
  /// reads it (up to a NUL, at most 259 bytes); none without one.
  std::optional<std::string> module;
};

/// What the module reads a track as.
enum class OutlineTrackRole {
  kVideoA,       // the first track with id 0
  kVideoB,       // the first track with id 1
  kTransitions,  // the first track with id 3
  kSuperimpose,  // a track with a superimpose marker
  kAudio,        // a track with an audio marker
  kIgnored,      // any other: the module never reads it
};

/// A point of an item's level curve: a time from the item's start and a level.
struct OutlineCurvePoint {
  int32_t time = 0;
  int16_t level = 0;
};

/// One item (TREC) of a track.
struct OutlineItem {
  int16_t clip = 0;
  int32_t start = 0, end = 0;       // frames on the timeline
  bool clipFound = false;           // a CLIP has its id
  int16_t file = 0;                 // the clip's file id, when clipFound
  std::optional<size_t> fileIndex;  // the file the module takes for it (the first of that id)
  std::optional<std::string> code;  // transitions: the effect code (4 bytes), when the item has one
  bool hasEffect = false;           // transitions: the item has its effect options
  bool toVideoA = false;            // transitions: the second byte of the effect options is set
  int32_t in = 0;                   // the clip's first source frame, when clipFound
  int16_t speed = 100;              // the clip's RATE in percent; 100 without one
  int16_t keyType = 0;  // superimpose items: its OVER, the index of its key type; 0 (none) without one
  /// Superimpose and audio items: the points of its RBND, in order; none without one.
  std::optional<std::vector<OutlineCurvePoint>> curve;
};

struct OutlineTrack {
  int32_t id = 0;
  OutlineTrackRole role = OutlineTrackRole::kIgnored;
  int16_t channels = 0;  // audio: the channel mask (3 without one of its own)
  std::vector<OutlineItem> items;
};

struct ProjectOutline {
  std::vector<OutlineFile> files;    // in chunk order
  std::vector<OutlineTrack> tracks;  // in chunk order
  int32_t timelineEnd = 0;           // the root's value: the timeline lasts at least this long
};

/// The outline of the project in `store`.
ProjectOutline ReadProjectOutline(const ChunkStore& store);
