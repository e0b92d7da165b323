/*
 * Walks the chunk tree from its root and copies what the module would take from it into plain
 * structs. Files are read first, because each item looks up its file by id in a map built from the
 * finished list. Each track is then given a role and a channel mask, and its items are read with
 * their clip, curve and effect. Last, the track's items mark the files they play from as used.
 * Payloads are decoded as little-endian integers, and a field that its payload is too short to
 * hold reads as 0.
 */
#include "app/project/ProjectOutline.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "app/project/ProjectFormat.h"
#include "app/text/ShownReel.h"

namespace {

constexpr int32_t kReelNameBytes = 16;
// Payload doesn't check its size argument against this, so a longer read needs this raised first.
constexpr size_t kPayloadStartBytes = 16;  // the most any read below asks for: a reel name

/// The first bytes of a payload: no block of their own, since the outline
/// reads a few of every item.
struct PayloadStart {
  std::array<uint8_t, kPayloadStartBytes> bytes{};
  size_t size = 0;
  // Keeps NUL bytes: a caller that wants a C-style name cuts the text itself.
  std::string Text() const {
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  }
};

/// Up to `size` (at most kPayloadStartBytes) payload bytes of a chunk; fewer when it holds fewer.
PayloadStart Payload(const ChunkStore& store, ChunkRef chunk, int32_t size) {
  PayloadStart start;
  // Passed in as the room available and read back as the number of bytes stored.
  int32_t length = size;
  store.Read(chunk, start.bytes.data(), &length);
  start.size = static_cast<size_t>(length);
  return start;
}

int16_t Int16At(const PayloadStart& payload, size_t at) {
  if (payload.size < at + 2) return 0;
  // The cast restores the sign: bytes 2C 01 give 300, FF FF give -1.
  return static_cast<int16_t>(payload.bytes[at] | (payload.bytes[at + 1] << 8));
}

int32_t Int32At(const PayloadStart& payload, size_t at) {
  if (payload.size < at + 4) return 0;
  uint32_t value = 0;
  // Widened to unsigned before the shift, so that a top byte of 80 or more doesn't shift into the
  // sign bit of an int.
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(payload.bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

/// A FILE's REEL as stored (its bytes up to the first NUL), with the name
/// the module makes of it; a default name UNDnnn when that is empty.
OutlineFile FileOf(const ChunkStore& store, ChunkRef file, int32_t& defaultNumber) {
  OutlineFile outline;
  // Clips name their file by a 16-bit id, so chunk ids 1 and 65537 both become 1 here.
  outline.id = static_cast<int16_t>(store.IdOf(file));
  ChunkRef reel = store.Find(MakeTag("REEL"), 0, -1, file);
  if (reel != 0) {
    std::string text = Payload(store, reel, kReelNameBytes).Text();
    outline.source = text.substr(0, text.find('\0'));
  }
  if (ChunkRef timb = store.Find(MakeTag("TIMB"), 0, -1, file); timb != 0) {
    PayloadStart time = Payload(store, timb, 5);
    outline.timecode = Int32At(time, 0);
    // Drop-frame needs a fifth byte of exactly 1; a four-byte TIMB still gives a timecode.
    outline.dropFrame = time.size > 4 && time.bytes[4] == 1;
  }
  if (ChunkRef dosf = store.Find(MakeTag("DOSF"), 0, -1, file); dosf != 0) {
    // Has its own buffer because a path can be longer than a PayloadStart holds.
    std::string path(kModulePathBytes, '\0');
    auto length = static_cast<int32_t>(kModulePathBytes);
    store.Read(dosf, path.data(), &length);
    path.resize(static_cast<size_t>(std::max(length, 0)));
    outline.module = path.substr(0, path.find('\0'));
  }
  outline.reel = ModuleReelName(outline.source);
  // The number moves on only when it is used: sources that give an empty name, "A" and an empty
  // name again take defaults 1 and 2, not 1 and 3.
  if (outline.reel.empty()) outline.reel = DefaultReelName(defaultNumber++);
  return outline;
}

std::vector<OutlineFile> ReadFiles(const ChunkStore& store, ChunkRef filb) {
  std::vector<OutlineFile> files;
  int32_t defaultNumber = 1;
  int32_t count = store.Count(MakeTag("FILE"), filb);
  files.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    ChunkRef file = store.Find(MakeTag("FILE"), -1, i, filb);
    // A skipped chunk leaves no gap, so a file's index is its place in this vector, not its chunk
    // index.
    if (file == 0) continue;
    files.push_back(FileOf(store, file, defaultNumber));
  }
  return files;
}

OutlineTrackRole RoleOf(const ChunkStore& store, ChunkRef trak, ChunkRef trkb) {
  int32_t id = store.IdOf(trak);
  // The lookup by id yields the first such track. A second track with id 0 therefore isn't video A
  // and is judged by its markers below, where superimpose wins over audio.
  bool first = store.Find(MakeTag("TRAK"), id, -1, trkb) == trak;
  if (first && id == 0) return OutlineTrackRole::kVideoA;
  if (first && id == 1) return OutlineTrackRole::kVideoB;
  if (first && id == 3) return OutlineTrackRole::kTransitions;
  if (store.Find(MakeTag("FSUP"), -1, 0, trak) != 0) return OutlineTrackRole::kSuperimpose;
  if (store.Find(MakeTag("FAUD"), -1, 0, trak) != 0) return OutlineTrackRole::kAudio;
  return OutlineTrackRole::kIgnored;
}

int16_t ChannelsOf(const ChunkStore& store, ChunkRef trak) {
  ChunkRef faud = store.Find(MakeTag("FAUD"), -1, 0, trak);
  ChunkRef amap = faud != 0 ? store.Find(MakeTag("AMAP"), -1, 0, faud) : 0;
  // A missing AMAP means 3, but one shorter than two bytes reads as 0, which for an audio track
  // means that it plays no clips.
  return amap != 0 ? Int16At(Payload(store, amap, 2), 0) : int16_t{3};
}

/// Each file id's first place in `files`.
std::unordered_map<int16_t, size_t> FirstFileById(const std::vector<OutlineFile>& files) {
  std::unordered_map<int16_t, size_t> first;
  for (size_t f = 0; f < files.size(); ++f)
    first.emplace(files[f].id, f);  // a later one with the id stays out
  return first;
}

/// The level curve of an item, when it has one, each level held to the
/// curve's highest (the first 2 bytes of its RBND) as the module holds it.
std::optional<std::vector<OutlineCurvePoint>> CurveOf(const ChunkStore& store, ChunkRef trec) {
  ChunkRef rbnd = store.Find(MakeTag("RBND"), 0, -1, trec);
  if (rbnd == 0) return std::nullopt;
  int16_t maximum = Int16At(Payload(store, rbnd, 2), 0);
  // An RBND without points returns an empty curve, which is distinct from having no curve.
  std::vector<OutlineCurvePoint> points;
  for (int32_t k = 0; k < store.Count(MakeTag("RPNT"), rbnd); ++k) {
    PayloadStart point = Payload(store, store.Find(MakeTag("RPNT"), -1, k, rbnd), 6);
    // Only the upper side is limited: with a maximum of 100, a level of 120 becomes 100 and -5
    // stays -5.
    points.push_back({Int32At(point, 0), std::min(Int16At(point, 4), maximum)});
  }
  return points;
}

/// The clip and effect of one item, as the module looks them up.
OutlineItem ReadItem(const ChunkStore& store, ChunkRef trec, ChunkRef clpb,
                     const std::unordered_map<int16_t, size_t>& fileById) {
  // Ten bytes: the clip id in 0 and 1, the start in 2 to 5, the end in 6 to 9.
  PayloadStart bytes = Payload(store, trec, 10);
  OutlineItem item;
  item.clip = Int16At(bytes, 0);
  item.start = Int32At(bytes, 2);
  item.end = Int32At(bytes, 6);
  ChunkRef clip = store.Find(MakeTag("CLIP"), item.clip, -1, clpb);
  if (clip != 0) {
    item.clipFound = true;
    PayloadStart clipBytes = Payload(store, clip, 6);
    item.file = Int16At(clipBytes, 0);
    item.in = Int32At(clipBytes, 2);
    if (ChunkRef rate = store.Find(MakeTag("RATE"), 0, -1, clip); rate != 0) {
      // The default of 100 holds only without a RATE; a stored 0 is kept as 0.
      item.speed = Int16At(Payload(store, rate, 2), 0);
    }
    // Stays empty when no file has the id, so the item marks no file as used.
    if (auto found = fileById.find(item.file); found != fileById.end()) item.fileIndex = found->second;
  }
  item.curve = CurveOf(store, trec);
  if (ChunkRef over = store.Find(MakeTag("OVER"), 0, -1, trec); over != 0) {
    item.keyType = Int16At(Payload(store, over, 2), 0);
  }
  ChunkRef fxop = store.Find(MakeTag("FXOP"), 0, -1, trec);
  item.hasEffect = fxop != 0;
  item.toVideoA = fxop != 0 && Payload(store, fxop, 2).bytes[1] != 0;
  // The effect code is looked for only inside the effect options, so an item without FXOP has no
  // code.
  ChunkRef fxdf = fxop != 0 ? store.Find(MakeTag("FXDF"), 0, -1, fxop) : 0;
  if (fxdf != 0) {
    item.code = Payload(store, fxdf, 4).Text();
  }
  return item;
}

}  // namespace

ProjectOutline ReadProjectOutline(const ChunkStore& store) {
  ProjectOutline outline;
  ChunkRef root = store.Root();
  // The value is the second four bytes of the root's payload; a root shorter than eight bytes
  // gives 0.
  outline.timelineEnd = Int32At(Payload(store, root, 8), 4);
  ChunkRef trkb = store.Find(MakeTag("TRKB"), 0, -1, root);
  ChunkRef clpb = store.Find(MakeTag("CLPB"), 0, -1, root);
  outline.files = ReadFiles(store, store.Find(MakeTag("FILB"), 0, -1, root));
  // Items keep indexes into outline.files, so the list must not be reordered or shortened from
  // here on.
  std::unordered_map<int16_t, size_t> fileById = FirstFileById(outline.files);
  int32_t tracks = store.Count(MakeTag("TRAK"), trkb);
  outline.tracks.reserve(static_cast<size_t>(tracks));
  for (int32_t i = 0; i < tracks; ++i) {
    ChunkRef trak = store.Find(MakeTag("TRAK"), -1, i, trkb);
    if (trak == 0) continue;
    OutlineTrack track{store.IdOf(trak), RoleOf(store, trak, trkb), ChannelsOf(store, trak), {}};
    int32_t items = store.Count(MakeTag("TREC"), trak);
    track.items.reserve(static_cast<size_t>(items));
    for (int32_t j = 0; j < items; ++j) {
      ChunkRef trec = store.Find(MakeTag("TREC"), -1, j, trak);
      if (trec != 0) track.items.push_back(ReadItem(store, trec, clpb, fileById));
    }
    // Transition items can name clips too, but they don't count as playing them, nor does audio
    // whose channel mask is 0.
    bool playsClips = track.role != OutlineTrackRole::kTransitions &&
                      track.role != OutlineTrackRole::kIgnored &&
                      !(track.role == OutlineTrackRole::kAudio && track.channels == 0);
    // Must run before the track is moved into the outline, which takes its items away.
    for (const OutlineItem& item : track.items) {
      if (playsClips && item.fileIndex) outline.files[*item.fileIndex].used = true;
    }
    outline.tracks.push_back(std::move(track));
  }
  return outline;
}
