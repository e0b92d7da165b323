#include "bench/ProjectGenerator.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kReels = 50;
constexpr int kMaxClipIds = 30000;  // clip ids are 16-bit: long timelines reuse them
constexpr int kClipLength = 150;
constexpr int kOverlap = 30;

/// Appends text piece by piece, with commas between the elements of an array.
class JsonText {
 public:
  JsonText& operator<<(const std::string& text) {
    text_ += text;
    return *this;
  }
  JsonText& operator<<(int number) {
    text_ += std::to_string(number);
    return *this;
  }
  /// A comma unless `index` is the array's first element.
  JsonText& Separator(int index) {
    if (index > 0) text_ += ',';
    return *this;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

/// The header, the 50 reels and `clipIds` clips spread over them.
void OpenProject(JsonText& json, const std::string& name, int clipIds) {
  json << "{\"name\":\"" << name << "\",\"frameRate\":30,\"files\":[";
  for (int reel = 1; reel <= kReels; ++reel) {
    json.Separator(reel - 1) << "{\"id\":" << reel << ",\"reel\":\"TAPE" << (reel < 10 ? "0" : "") << reel
                             << "\",\"timecode\":{\"frames\":" << reel * 108000 << ",\"dropFrame\":false}}";
  }
  json << "],\"clips\":[";
  for (int clip = 1; clip <= clipIds; ++clip) {
    json.Separator(clip - 1) << "{\"id\":" << clip << ",\"file\":" << 1 + clip % kReels
                             << ",\"in\":" << (clip * 37) % 50000 << (clip % 97 == 0 ? ",\"speed\":50" : "")
                             << "}";
  }
  json << "],\"tracks\":[";
}

void Item(JsonText& json, int index, int clip, int start, int end) {
  json.Separator(index) << "{\"clip\":" << clip << ",\"start\":" << start << ",\"end\":" << end;
}

/// A curve of four points: `edge` at both ends, `level` between.
void Curve(JsonText& json, int max, int length, int fade, int edge, int level) {
  json << ",\"curve\":{\"max\":" << max << ",\"points\":[[0," << edge << "],[" << fade << "," << level
       << "],[" << length - fade << "," << level << "],[" << length << "," << edge << "]]}}";
}

int ClipOf(int i, int clipIds) { return 1 + i % clipIds; }

}  // namespace

std::string CutsProjectJson(int clips) {
  JsonText json;
  int clipIds = std::min(clips, kMaxClipIds);
  OpenProject(json, "cuts", clipIds);
  json << "{\"id\":0,\"type\":\"video\",\"items\":[";
  for (int i = 0; i < clips; ++i) {
    Item(json, i, ClipOf(i, clipIds), i * kClipLength, (i + 1) * kClipLength);
    json << "}";
  }
  json << "]}]}";
  return json.Take();
}

std::string FullProjectJson(int clips) {
  JsonText json;
  int clipIds = std::min(clips, kMaxClipIds);
  int step = kClipLength - kOverlap;
  OpenProject(json, "full", clipIds);
  for (int track = 0; track < 2; ++track) {
    json.Separator(track) << "{\"id\":" << track << ",\"type\":\"video\",\"items\":[";
    for (int i = track, n = 0; i < clips; i += 2, ++n) {
      Item(json, n, ClipOf(i, clipIds), i * step, i * step + kClipLength);
      json << "}";
    }
    json << "]}";
  }
  json << ",{\"id\":3,\"type\":\"transition\",\"items\":[";
  for (int i = 1; i < clips; ++i) {
    Item(json, i - 1, ClipOf(i, clipIds), i * step, i * step + kOverlap);
    json << ",\"effect\":{\"code\":\"" << (i % 5 == 0 ? "WI03" : "DISS")
         << "\",\"toVideoA\":" << (i % 2 == 0 ? "true" : "false") << "}}";
  }
  // The upper key track hides the end of every other key of the lower one.
  json << "]},{\"id\":4,\"type\":\"superimpose\",\"items\":[";
  for (int i = 1, n = 0; i < clips; i += 8, ++n) {
    Item(json, n, ClipOf(i + 7, clipIds), i * step + 40, i * step + 110);
    json << ",\"keyType\":1";
    Curve(json, 10, 70, 10, 0, 10);
  }
  json << "]},{\"id\":5,\"type\":\"superimpose\",\"items\":[";
  for (int i = 1, n = 0; i < clips; i += 16, ++n) {
    Item(json, n, ClipOf(i + 11, clipIds), i * step + 90, i * step + 130);
    Curve(json, 10, 40, 10, 0, 10);
  }
  json << "]}";
  // One sound a picture, over four tracks: channels 1 and 2 play some
  // pictures' own sound (folded into them when audio follows video),
  // channel 4 is music over two pictures, and channel 1 again carries short
  // inserts under pictures whose sound it already plays.
  const int channels[4] = {1, 2, 4, 1};
  for (int track = 0; track < 4; ++track) {
    json << ",{\"id\":" << 6 + track << ",\"type\":\"audio\",\"channels\":" << channels[track]
         << ",\"items\":[";
    int n = 0;
    for (int i = track == 3 ? 0 : track; i < clips; i += 4) {
      int start = i * step;
      if (track < 2) {
        Item(json, n++, ClipOf(i, clipIds), start, start + kClipLength);
        Curve(json, 20, kClipLength, kOverlap, 0, 14);
      } else if (track == 2) {
        Item(json, n++, ClipOf(i + 3, clipIds), start + 60, start + 60 + 2 * step);
        Curve(json, 20, 2 * step, 20, 8, 12);
      } else {
        Item(json, n++, ClipOf(i + 5, clipIds), start + 40, start + 90);
        Curve(json, 20, 50, 10, 6, 16);
      }
    }
    json << "]}";
  }
  json << "]}";
  return json.Take();
}
