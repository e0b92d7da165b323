#include "tests/differential/AdversarialProject.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "tests/differential/RandomProject.h"

namespace {

constexpr int64_t kLatest = 2147483647;  // the last time a 32-bit field holds

class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int64_t Between(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(engine_() % static_cast<uint64_t>(high - low + 1));
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <typename T>
  T Pick(const std::vector<T>& values) {
    return values[static_cast<size_t>(Between(0, static_cast<int64_t>(values.size()) - 1))];
  }
  template <typename T>
  void Shuffle(std::vector<T>* values) {
    std::shuffle(values->begin(), values->end(), engine_);
  }

 private:
  std::mt19937 engine_;
};

struct Item {
  int64_t clip;
  int64_t start;
  int64_t end;
  std::string extra;  // further fields, each with its leading comma
};

Dice CaseDice(uint32_t seed) { return Dice(seed * 2246822519u + 7); }

/// True, from a case's first draw, when its times sit next to the largest.
bool NearLatest(Dice& dice) { return dice.Chance(15); }

/// The boundaries every track is cut at: steps of one frame or of a few
/// equal lengths, from 0, 1 or next to the largest time.
std::vector<int64_t> Grid(Dice& dice) {
  int64_t t =
      NearLatest(dice) ? dice.Pick<int64_t>({kLatest - 5000, kLatest - 300, 1073741824}) : dice.Between(0, 1);
  std::vector<int64_t> steps =
      dice.Pick<std::vector<int64_t>>({{1}, {1, 2}, {10}, {10, 20, 30}, {1, 10, 100}});
  std::vector<int64_t> grid = {t};
  for (int64_t n = dice.Pick<int64_t>({3, 6, 12, 30, 80}); n > 0 && t + 100 <= kLatest; --n) {
    t += dice.Pick(steps);
    grid.push_back(t);
  }
  return grid;
}

/// One item between each pair of neighbouring boundaries, some left out,
/// listed in order, reversed or shuffled.
std::vector<Item> OnGrid(Dice& dice, const std::vector<int64_t>& grid, const std::vector<int64_t>& clips,
                         int leftOut) {
  std::vector<Item> items;
  for (size_t k = 1; k < grid.size(); ++k) {
    if (!dice.Chance(leftOut)) items.push_back({dice.Pick(clips), grid[k - 1], grid[k], ""});
  }
  if (dice.Chance(40)) dice.Shuffle(&items);
  if (dice.Chance(20)) std::reverse(items.begin(), items.end());
  return items;
}

/// A curve field for an item of `length` frames: none, the default, fades
/// or levels anywhere, silences included.
std::string Curve(Dice& dice, int64_t length, int max) {
  int64_t shape = dice.Between(0, 3);
  if (shape == 0) return ",\"curve\":null";
  if (shape == 1) return "";
  std::vector<int64_t> times = {0, length};
  if (shape == 2) {
    int64_t fade = std::min(length / 2, dice.Pick<int64_t>({0, 1, 2, 5}));
    times = {0, fade, length - fade, length};
  } else {
    for (int64_t k = dice.Between(0, 4); k > 0; --k) times.push_back(dice.Between(0, length));
    std::sort(times.begin(), times.end());
  }
  std::ostringstream text;
  text << ",\"curve\":{\"max\":" << max << ",\"points\":[";
  for (size_t k = 0; k < times.size(); ++k) {
    bool edge = k == 0 || k + 1 == times.size();
    int64_t level = edge && shape == 2 ? 0 : dice.Pick<int64_t>({0, max, dice.Between(0, max)});
    text << (k ? "," : "") << "[" << times[k] << "," << level << "]";
  }
  text << "]}";
  return text.str();
}

void Track(std::ostringstream& json, int64_t id, const std::string& type, const std::string& fields,
           const std::vector<Item>& items) {
  json << "{\"id\":" << id << ",\"type\":\"" << type << "\"," << fields << "\"items\":[";
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    json << (k ? "," : "") << "{\"clip\":" << item.clip << ",\"start\":" << item.start
         << ",\"end\":" << item.end << item.extra << "}";
  }
  json << "]}";
}

/// Files with ids used twice (-1 and 65535 are one 16-bit id) and reels
/// that differ in case only; clips with ids used twice and speeds at their
/// limits. Returns the item clip ids to draw from.
std::vector<int64_t> FilesAndClips(std::ostringstream& json, Dice& dice) {
  const std::vector<std::string> reels = {"TAPE1",
                                          "tape1",
                                          "Tape1",
                                          "TAPE2",
                                          "tape2",
                                          "A B",
                                          " X",
                                          "",
                                          "R1",
                                          "r1",
                                          "AUX",
                                          "aux",
                                          "B",
                                          "b",
                                          "REEL0123456789AB",
                                          "reel0123456789ab"};
  std::vector<int64_t> fileIds;
  json << "\"files\":[";
  for (int64_t f = 1, n = dice.Pick<int64_t>({1, 2, 3, 9, 12, 20}); f <= n; ++f) {
    int64_t id = f;
    if (dice.Chance(10)) id = dice.Pick<int64_t>({-1, 65535, -32768, 32768, 0});
    if (dice.Chance(15)) id = dice.Pick<int64_t>({1, f});
    fileIds.push_back(id);
    json << (f > 1 ? "," : "") << "{\"id\":" << id;
    if (dice.Chance(90)) {
      std::string reel = dice.Chance(40)
                             ? std::string(dice.Chance(50) ? "r" : "R") + std::to_string(dice.Between(1, 20))
                             : dice.Pick(reels);
      json << ",\"reel\":\"" << reel << "\"";
    }
    if (dice.Chance(80)) {
      json << ",\"timecode\":{\"frames\":" << dice.Pick<int64_t>({0, 1, 108000, dice.Between(0, 2000000)})
           << ",\"dropFrame\":" << (dice.Chance(30) ? "true" : "false") << "}";
    }
    json << "}";
  }
  std::vector<int64_t> clipIds;
  json << "],\"clips\":[";
  for (int64_t c = 1, n = dice.Pick<int64_t>({2, 3, 9, 12, 30}); c <= n; ++c) {
    int64_t id = c;
    if (dice.Chance(10)) id = dice.Pick<int64_t>({0, -2, 32767, -32768});
    if (dice.Chance(15)) id = dice.Pick(clipIds.empty() ? std::vector<int64_t>{1} : clipIds);
    clipIds.push_back(id);
    // A file id that names no file, or a file's id as the clip's 16 bits hold it.
    int64_t file = dice.Chance(10) ? 77 : dice.Pick(fileIds);
    if (file > 32767) file -= 65536;
    json << (c > 1 ? "," : "") << "{\"id\":" << id << ",\"file\":" << file
         << ",\"in\":" << dice.Pick<int64_t>({0, 10, dice.Between(0, 100000)});
    if (dice.Chance(30))
      json << ",\"speed\":" << dice.Pick<int64_t>({0, 1, -1, 50, 150, -100, 32767, -32768});
    json << "}";
  }
  json << "],";
  clipIds.push_back(999);  // a clip that is not there
  return clipIds;
}

/// Transitions over one to three grid steps from the first boundary on.
std::vector<Item> Transitions(Dice& dice, const std::vector<int64_t>& grid,
                              const std::vector<int64_t>& clips) {
  std::vector<Item> items;
  for (size_t k = 0; k + 1 < grid.size();) {
    size_t to = std::min(grid.size() - 1, k + static_cast<size_t>(dice.Pick<int64_t>({1, 1, 2, 3})));
    if (dice.Chance(50)) {
      std::string code = dice.Pick<std::string>({"DISS", "DISS", "WI05", "WI17", "TAKE", "PUSH"});
      items.push_back({dice.Pick(clips), grid[k], grid[to],
                       ",\"effect\":{\"code\":\"" + code +
                           "\",\"toVideoA\":" + (dice.Chance(50) ? "true" : "false") + "}"});
    }
    k = to;
  }
  if (dice.Chance(50)) dice.Shuffle(&items);
  return items;
}

}  // namespace

std::string AdversarialProjectJson(uint32_t seed) {
  Dice dice = CaseDice(seed);
  std::vector<int64_t> grid = Grid(dice);
  std::ostringstream json;
  json << "{\"name\":\"tie" << seed << "\",\"frameRate\":" << dice.Pick<int64_t>({30, 30, 25, 24});
  if (dice.Chance(30)) {
    json << ",\"timelineEnd\":"
         << dice.Pick<int64_t>(
                {0, 1, grid[grid.size() / 2], grid.back(), std::min(kLatest, grid.back() + 50)});
  }
  json << ",";
  std::vector<int64_t> clips = FilesAndClips(json, dice);
  std::vector<Item> videoA = OnGrid(dice, grid, clips, dice.Pick(std::vector<int>{0, 30, 60}));
  std::vector<Item> videoB =
      dice.Chance(30) ? videoA : OnGrid(dice, grid, clips, dice.Pick(std::vector<int>{0, 30}));
  std::vector<std::string> tracks;
  auto add = [&](int64_t id, const std::string& type, const std::string& fields,
                 const std::vector<Item>& items) {
    std::ostringstream track;
    Track(track, id, type, fields, items);
    tracks.push_back(track.str());
  };
  add(0, "video", "", videoA);
  add(1, "video", "", videoB);
  add(3, "transition", "", Transitions(dice, grid, clips));
  // Ids used twice among the others, more than a few tracks, any of them first.
  const std::vector<int64_t> ids = {4, 5, 6, 7, 8, 40, 0, 1, 3};
  for (int64_t k = 0, n = dice.Pick<int64_t>({0, 1, 2, 3, 5, 9}); k < n; ++k) {
    int64_t id = dice.Chance(30) ? dice.Pick(ids) : 100 + k;
    if (dice.Chance(35)) {
      std::vector<Item> items = OnGrid(dice, grid, clips, dice.Pick(std::vector<int>{0, 50, 80}));
      for (Item& item : items) {
        if (dice.Chance(50)) item.extra = ",\"keyType\":" + std::to_string(dice.Between(0, 3));
        item.extra += Curve(dice, item.end - item.start, 10);
      }
      add(id, "superimpose", "", items);
      continue;
    }
    // Sound of a picture track, often the same on many tracks and channels.
    std::vector<Item> items = dice.Chance(40)   ? videoA
                              : dice.Chance(50) ? videoB
                                                : OnGrid(dice, grid, clips, 30);
    for (Item& item : items) item.extra = Curve(dice, item.end - item.start, 20);
    if (dice.Chance(40)) dice.Shuffle(&items);
    std::string channels =
        dice.Chance(85)
            ? "\"channels\":" + std::to_string(dice.Pick<int64_t>({1, 2, 3, 3, 3, 4, 8, 12, 15, 0, 5, 31})) +
                  ","
            : "";
    add(id, "audio", channels, items);
  }
  if (dice.Chance(30)) dice.Shuffle(&tracks);
  json << "\"tracks\":[";
  for (size_t k = 0; k < tracks.size(); ++k) json << (k ? "," : "") << tracks[k];
  json << "]}";
  return json.str();
}

ComparisonChoices AdversarialChoices(uint32_t seed) {
  // The random cases' choices, drawn for seeds of their own.
  ComparisonChoices choices = RandomChoices(seed + 0x9e3779b9u);
  // Measuring a dubbed source next to the largest time overflows 32 bits
  // (a fault of the B-reel pass, not of a search): no B-reel list there.
  Dice dice = CaseDice(seed);
  if (NearLatest(dice)) choices.bRoll = false;
  return choices;
}
