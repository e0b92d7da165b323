/*
 * Builds a project's JSON text from a seed, mixing ordinary values with awkward ones, and picks
 * export choices from the same seed. One Dice goes by reference through the writers, so an added,
 * dropped or moved draw changes what follows it in a case. The writers append to one stream, and
 * the commas between the parts depend on their order. Video comes first among the tracks, because
 * its shots scale the other tracks and give the audio its pictures.
 */
#include "tests/differential/RandomProject.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace {

class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  /// A whole number from `low` to `high`, both included.
  int Between(int low, int high) {
    // The range must not be empty: with high one below low the divisor would be 0.
    return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1));
  }
  /// A length from `low` to `high` frames, mostly in steps of 10 so that
  /// starts and ends of different events meet and tie.
  int Length(int low, int high) {
    // A range this narrow may hold no multiple of 10, such as 1 to 9. A wider one holds at least
    // one, so the draw below has a range: 5 to 200 gives 10 times 1 to 20.
    if (high - low < 10) return Between(low, high);
    int length = 10 * Between((low + 9) / 10, high / 10);
    if (Chance(20)) length += Between(-1, 1);
    return std::max(low, std::min(high, length));
  }
  /// True with a chance of `percent` in a hundred.
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& values) {
    return values[static_cast<size_t>(Between(0, static_cast<int>(values.size()) - 1))];
  }

 private:
  std::mt19937 engine_;
};

struct Item {
  int clip;
  int start;
  int end;
};

/// A curve of `length` frames as the loader takes it: first point at 0, last
/// at the length, times never going back.
std::string CurveText(Dice& dice, int length, int max, bool audio) {
  int shape = dice.Between(0, 9);
  if (shape == 0) return ",\"curve\":null";
  if (shape == 1) return "";  // the clip's default curve
  std::vector<std::pair<int, int>> points;
  auto level = [&](bool silent) { return silent ? 0 : dice.Between(1, max); };
  if (shape <= 5) {  // fades: in, out, both, unequal
    int in = std::min(length, dice.Length(0, 40));
    // The fade out gets only what the fade in left, so times cannot go back: at length 30 with in
    // 20, a drawn 40 becomes 10 and the points lie at 0, 20, 20 and 30.
    int out = std::min(length - in, dice.Length(0, 40));
    int top = level(false);
    points = {
        {0, dice.Chance(70) ? 0 : top}, {in, top}, {length - out, top}, {length, dice.Chance(70) ? 0 : top}};
  } else {  // anything, silences inside
    int count = dice.Between(2, 7);
    std::vector<int> times = {0, length};
    // Starts at 2 because 0 and length are already in. Sorting keeps them first and last, as the
    // new times lie between them.
    for (int k = 2; k < count; ++k) times.push_back(dice.Between(0, length));
    std::sort(times.begin(), times.end());
    for (int t : times) points.emplace_back(t, level(dice.Chance(audio ? 35 : 25)));
  }
  std::ostringstream text;
  // The maximum is sometimes drawn anew after the points were drawn against the full one, so
  // points can lie above it.
  text << ",\"curve\":{\"max\":" << (dice.Chance(80) ? max : dice.Between(1, max)) << ",\"points\":[";
  for (size_t k = 0; k < points.size(); ++k) {
    text << (k ? "," : "") << "[" << points[k].first << "," << points[k].second << "]";
  }
  text << "]}";
  return text.str();
}

/// Items laid one after another with gaps of up to `gap` frames.
std::vector<Item> Sequence(Dice& dice, int count, int clips, int from, int gap, int shortest, int longest) {
  std::vector<Item> items;
  int t = from;
  for (int k = 0; k < count; ++k) {
    t += dice.Chance(50) ? 0 : dice.Length(0, gap);
    int length = dice.Length(shortest, longest);
    // Clip ids run from 1 to clips, so clips + 1 names a clip that the project does not have.
    items.push_back({dice.Between(1, clips + 1), t, t + length});
    t += length;
  }
  return items;
}

// Closes the array and also the track object that the caller opened. Needs one entry in extras for
// each item, either empty or beginning with its own comma.
void ItemsText(std::ostringstream& json, const std::vector<Item>& items,
               const std::vector<std::string>& extras) {
  json << "\"items\":[";
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    json << (k ? "," : "") << "{\"clip\":" << item.clip << ",\"start\":" << item.start
         << ",\"end\":" << item.end << extras[k] << "}";
  }
  json << "]}";
}

void FilesAndClips(std::ostringstream& json, Dice& dice, int files, int clips, int speeds) {
  const std::vector<std::string> reels = {"TAPE1", "tape1", "TAPE2",  "Tape2", "T3",
                                          "A B",   " X",    "REEL04", ""};
  json << "\"files\":[";
  for (int f = 1; f <= files; ++f) {
    // One file in ten takes the id before its own: file 3 written as 2 repeats an id and leaves no
    // file 3, unless file 4 slips to 3.
    json << (f > 1 ? "," : "") << "{\"id\":" << (dice.Chance(10) ? f - 1 : f);
    // Many files share a few names up to case, so that long letter lists repeat names.
    std::string reel = files > 8 && dice.Chance(70)
                           ? std::string(dice.Chance(50) ? "r" : "R") + std::to_string(dice.Between(1, 14))
                           : dice.Pick(reels);
    if (!reel.empty() || dice.Chance(50)) json << ",\"reel\":\"" << reel << "\"";
    if (dice.Chance(80)) {
      json << ",\"timecode\":{\"frames\":" << dice.Between(0, 200000)
           << ",\"dropFrame\":" << (dice.Chance(30) ? "true" : "false") << "}";
    }
    json << "}";
  }
  json << "],\"clips\":[";
  for (int c = 1; c <= clips; ++c) {
    json << (c > 1 ? "," : "") << "{\"id\":" << c << ",\"file\":" << dice.Between(1, files + 1)
         << ",\"in\":" << dice.Between(0, 3000);
    // Here speeds is a percentage of the clips, not a list of speeds.
    if (dice.Chance(speeds)) json << ",\"speed\":" << dice.Pick(std::vector<int>{50, 150, 200, 400, -100, 0});
    json << "}";
  }
  json << "],";
}

/// Shots alternating (mostly) between video A and B, overlapping where a
/// transition hands over; the transitions between them.
void VideoTracks(std::ostringstream& json, Dice& dice, int shots, int clips, std::vector<Item>* pictures) {
  std::vector<Item> tracks[2];
  std::vector<Item> transitions;
  std::vector<std::string> effects;
  int track = dice.Between(0, 1);
  int t = 0;
  int ends[2] = {0, 0};
  for (int k = 0; k < shots; ++k) {
    int length = dice.Length(5, 200);
    // The hand-over can come before this track's last shot ends. With A at 0 to 100 and B at 90 to
    // 100, an overlap of 10 gives t = 90, but the next A shot waits until 100.
    int start = std::max(t, ends[track]);
    Item shot{dice.Between(1, clips + 1), start, start + length};
    tracks[track].push_back(shot);
    pictures->push_back(shot);
    ends[track] = shot.end;
    int next = dice.Chance(80) ? 1 - track : track;
    int overlap = next != track && dice.Chance(75) ? dice.Length(1, std::min(40, length)) : 0;
    // The gap applies to overlaps too: for a shot ending at 100, an overlap of 20 and a gap of 30
    // put the hand-over at 110 and its transition at 110 to 130.
    int after = shot.end - overlap + (dice.Chance(15) ? dice.Length(0, 50) : 0);
    if (overlap > 0 || dice.Chance(10)) {
      int from = after;
      int to = from + (overlap > 0 ? overlap : dice.Length(1, 30));
      // A transition that would start inside the last one is dropped, which keeps their track in
      // time order without overlaps. The shots stay as they are.
      if (transitions.empty() || from >= transitions.back().end) {
        transitions.push_back({dice.Between(1, clips + 1), from, to});
        std::string code =
            dice.Pick(std::vector<std::string>{"DISS", "DISS", "DISS", "WI05", "WI17", "TAKE", "PUSH"});
        bool toA = dice.Chance(85) ? next == 0 : next != 0;
        effects.push_back(",\"effect\":{\"code\":\"" + code + "\",\"toVideoA\":" + (toA ? "true" : "false") +
                          "}");
      }
    }
    t = after;
    track = next;
  }
  for (int k = 0; k < 2; ++k) {
    json << (k ? "," : "") << "{\"id\":" << k << ",\"type\":\"video\",";
    ItemsText(json, tracks[k], std::vector<std::string>(tracks[k].size()));
  }
  json << ",{\"id\":3,\"type\":\"transition\",";
  ItemsText(json, transitions, effects);
}

void SuperimposeTrack(std::ostringstream& json, Dice& dice, int id, int end, int clips) {
  // The highest count grows with the picture: an end of 600 allows 6 items.
  std::vector<Item> items =
      Sequence(dice, dice.Between(0, 2 + end / 150), clips, dice.Between(0, 100), 150, 5, 150);
  std::vector<std::string> extras;
  for (const Item& item : items) {
    std::string extra = dice.Chance(50) ? ",\"keyType\":" + std::to_string(dice.Between(0, 3)) : "";
    extras.push_back(extra + CurveText(dice, item.end - item.start, 10, false));
  }
  json << ",{\"id\":" << id << ",\"type\":\"superimpose\",";
  ItemsText(json, items, extras);
}

void AudioTrack(std::ostringstream& json, Dice& dice, int id, int end, int clips,
                const std::vector<Item>& pictures) {
  std::vector<Item> items;
  if (dice.Chance(50)) {  // the pictures' own sound, with some left out or moved
    int last = 0;
    for (const Item& picture : pictures) {
      // Shots on A and B can overlap, but these sounds share one track, so a picture that starts
      // before the last kept sound ends is skipped.
      if (dice.Chance(30) || picture.start < last) continue;
      Item sound = picture;
      // Only the start moves, and at least one frame stays: a sound of 9 frames moves by 8 at
      // most.
      if (dice.Chance(15)) sound.start += std::min(dice.Length(1, 20), sound.end - sound.start - 1);
      if (dice.Chance(10)) sound.clip = dice.Between(1, clips + 1);
      items.push_back(sound);
      last = sound.end;
    }
  } else {
    items = Sequence(dice, dice.Between(0, 3 + end / 100), clips, 0, 120, 3, 260);
  }
  std::vector<std::string> extras;
  for (const Item& item : items) extras.push_back(CurveText(dice, item.end - item.start, 20, true));
  json << ",{\"id\":" << id << ",\"type\":\"audio\",";
  if (!dice.Chance(15))
    json << "\"channels\":" << dice.Pick(std::vector<int>{1, 2, 3, 3, 4, 8, 12, 15, 1, 2, 0}) << ",";
  ItemsText(json, items, extras);
}

}  // namespace

std::string RandomProjectJson(uint32_t seed, int shots) {
  // The product may wrap around, but as the factor is odd, different seeds still give different
  // engine seeds.
  Dice dice(seed * 2654435761u + 1);
  bool manyFiles = seed % 8 == 0;
  // With 12 files or more FilesAndClips passes its limit of 8 and turns mostly to the shared
  // names; other seeds never reach them.
  int files = manyFiles ? dice.Between(12, 30) : dice.Between(1, 8);
  int clips = dice.Between(2, manyFiles ? 40 : 14);
  std::ostringstream json;
  json << "{\"name\":\"case" << seed << "\",\"frameRate\":" << dice.Pick(std::vector<int>{30, 30, 25, 24});
  if (dice.Chance(20)) json << ",\"timelineEnd\":" << dice.Between(0, 3000);
  json << ",";
  // Many reels come with many speeds, so that many events have PEG lines, which name letters.
  FilesAndClips(json, dice, files, clips, manyFiles ? 60 : 20);
  json << "\"tracks\":[";
  std::vector<Item> pictures;
  VideoTracks(json, dice, dice.Between(0, shots), clips, &pictures);
  // The last shot's end is not always the latest: 0 to 200 followed by 160 to 170 gives 170. It
  // only scales the item counts of the other tracks.
  int end = pictures.empty() ? 100 : pictures.back().end;
  // Superimpose and audio tracks in any order, with ids in any order.
  std::vector<int> kinds;
  for (int k = dice.Between(0, 3); k > 0; --k) kinds.push_back(0);
  for (int k = dice.Between(0, 5); k > 0; --k) kinds.push_back(1);
  std::shuffle(kinds.begin(), kinds.end(), std::mt19937(seed));
  // Ten ids are enough for at most 3 + 5 tracks, and none is 0, 1 or 3, which VideoTracks uses.
  std::vector<int> ids = {4, 5, 6, 7, 8, 9, 10, 11, 12, 40};
  std::shuffle(ids.begin(), ids.end(), std::mt19937(seed + 1));
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == 0) {
      SuperimposeTrack(json, dice, ids[k], end, clips);
    } else {
      AudioTrack(json, dice, ids[k], end, clips, pictures);
    }
  }
  json << "]}";
  return json.str();
}

ComparisonChoices RandomChoices(uint32_t seed) {
  Dice dice(seed ^ 0x5bd1e995u);
  return ComparisonChoices{static_cast<int16_t>(dice.Between(1, 4)), static_cast<int16_t>(dice.Between(1, 4)),
                           dice.Chance(30), dice.Chance(70)};
}
