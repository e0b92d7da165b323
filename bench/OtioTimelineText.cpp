/*
 * Builds the JSON text of a timeline by nesting string helpers: times go into ranges, ranges and
 * metadata into clips, clips and transitions into tracks, and two tracks into one stack. No state
 * is shared and nothing is random, so the same arguments give the same text.
 */
#include "bench/OtioTimelineText.h"

#include <cstdint>
#include <sstream>

namespace {

constexpr int kClipFrames = 30;
constexpr int kReels = 100;

std::string Time(int64_t value) {
  return R"({"OTIO_SCHEMA": "RationalTime.1", "value": )" + std::to_string(value) + R"(, "rate": 30})";
}

std::string Range(int64_t start, int64_t duration) {
  return R"({"OTIO_SCHEMA": "TimeRange.1", "start_time": )" + Time(start) + R"(, "duration": )" +
         Time(duration) + "}";
}

/// About `bytes` of metadata for clip `i`: a note, keywords and camera
/// settings, as nested objects, arrays, texts and numbers.
std::string Metadata(int i, size_t bytes) {
  // The text starts with a comma because it follows the clip's last member; with nothing to add,
  // the clip closes directly.
  if (bytes == 0) return "";
  std::string out = R"(, "metadata": {"editor": {"note": "take )" + std::to_string(i) +
                    R"(, circled", "camera": {"iso": 800, "shutter": 0.02083, "lens_mm": 35, "log": true}, )"
                    R"("keywords": [)";
  // The size is checked before each keyword, so the result runs past `bytes` by up to one keyword
  // and the closing brackets.
  for (int k = 0; out.size() < bytes; ++k) {
    out += (k == 0 ? "" : ", ") + std::string(R"({"word": "keyword-)") + std::to_string(k) + R"(", "at": )" +
           Time(k * 12) + R"(, "weight": 0.75})";
  }
  return out + "]}}";
}

/// Clip `i` of a track, from one of kReels media.
std::string Clip(int i, size_t metadataBytes) {
  int reel = i % kReels;
  std::string name = "R" + std::to_string(reel);
  // Sources start at least 15 frames into the media, which leaves room for the 5-frame dissolve
  // offsets. Clip 237 uses R37.mov from frame 108252.
  return R"({"OTIO_SCHEMA": "Clip.2", "name": "shot )" + std::to_string(i) + R"(", "source_range": )" +
         Range(108000 + 15 + i, kClipFrames) +
         R"(, "active_media_reference_key": "DEFAULT_MEDIA", "media_references": {"DEFAULT_MEDIA": )" +
         R"({"OTIO_SCHEMA": "ExternalReference.1", "target_url": "file:///media/)" + name + R"(.mov", )" +
         R"("available_range": )" + Range(108000, 100000) + "}}" + Metadata(i, metadataBytes) + "}";
}

std::string Track(const char* kind, int clips, bool dissolves, size_t metadataBytes) {
  std::ostringstream track;
  track << R"({"OTIO_SCHEMA": "Track.1", "kind": ")" << kind << R"(", "children": [)";
  for (int i = 0; i < clips; ++i) {
    if (i > 0) track << ",\n";
    // A transition sits between two clips, the first between clips 9 and 10, and brings its own
    // trailing comma.
    if (dissolves && i > 0 && i % 10 == 0) {
      track << R"({"OTIO_SCHEMA": "Transition.1", "transition_type": "SMPTE_Dissolve", "in_offset": )"
            << Time(5) << R"(, "out_offset": )" << Time(5) << "},\n";
    }
    track << Clip(i, metadataBytes);
  }
  track << "]}";
  return track.str();
}

}  // namespace

std::string OtioTimelineText(int clips, size_t metadataBytes) {
  return R"({"OTIO_SCHEMA": "Timeline.1", "name": "bench", "tracks": {"OTIO_SCHEMA": "Stack.1", )"
         R"("children": [)" +
         Track("Video", clips / 2, true, metadataBytes) + ",\n" +
         Track("Audio", clips / 2, false, metadataBytes) + "]}}\n";
}
