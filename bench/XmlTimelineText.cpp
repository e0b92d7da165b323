/*
 * Writes one synthetic edit as text in two XML dialects, so that both carry the same cuts,
 * dissolves and source frames. Clip i starts at i * 30 on the timeline and plays reel i % 100 from
 * frame 15 + i of its media. The xmeml side builds a video and an audio track through the same
 * track and clip helpers, while the FCPXML side lists its assets first and then one spine.
 */
#include "bench/XmlTimelineText.h"

#include <sstream>

namespace {

constexpr int kClipFrames = 30;
constexpr int kReels = 100;
constexpr int kOrigin = 108000;  // 01:00:00:00 at 30 fps

// Cut 0 has no clip before it to dissolve from, and audio tracks get straight cuts only.
bool DissolveBefore(int i, bool video) { return video && i > 0 && i % 10 == 0; }

/// Clip `i` of an xmeml track; a file is defined the first time it is named.
void Fcp7Clip(std::ostringstream& out, int i, int clips, bool video) {
  int reel = i % kReels;
  int start = i * kClipFrames;
  // An edge under a dissolve is written as -1, leaving its place to the transition item. The last
  // clip keeps its real end, as no transition follows it: with 20 clips, clip 9 ends at -1 but
  // clip 19 at 600.
  bool into = DissolveBefore(i, video), outOf = DissolveBefore(i + 1, video) && i + 1 < clips;
  out << "<clipitem><name>shot " << i << "</name><start>" << (into ? -1 : start) << "</start><end>"
      << (outOf ? -1 : start + kClipFrames) << "</end><in>" << 15 + i << "</in><out>" << 15 + i + kClipFrames
      << "</out><file id=\"R" << reel << "\"";
  // The first 100 video clips name each reel once, so later clips and the audio track can refer by
  // id alone. This needs the video track written first.
  if (i < kReels && video) {
    out << "><name>R" << reel << "</name><pathurl>file:///media/R" << reel << ".mov</pathurl><timecode><rate>"
        << "<timebase>30</timebase></rate><frame>" << kOrigin << "</frame></timecode></file>";
  } else {
    out << "/>";
  }
  out << "</clipitem>\n";
}

void Fcp7Track(std::ostringstream& out, int clips, bool video) {
  out << "<track>\n";
  for (int i = 0; i < clips; ++i) {
    if (DissolveBefore(i, video)) {
      // Clip 10 cuts at 300, so its dissolve runs from 295 to 305.
      int cut = i * kClipFrames;
      out << "<transitionitem><start>" << cut - 5 << "</start><end>" << cut + 5
          << "</end><alignment>center</alignment><effect><name>Cross "
             "Dissolve</name></effect></transitionitem>\n";
    }
    Fcp7Clip(out, i, clips, video);
  }
  out << "</track>\n";
}

/// Frames at 30 fps as FCPXML's rational seconds.
std::string Seconds(int frames) { return std::to_string(frames) + "/30s"; }

}  // namespace

std::string Fcp7XmlTimelineText(int clips) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<xmeml "
         "version=\"5\"><sequence><name>bench</name><rate><timebase>30</timebase>"
      << "</rate><media><video>\n";
  // Halving drops an odd clip; 0 or 1 gives empty tracks.
  Fcp7Track(out, clips / 2, true);
  out << "</video><audio>\n";
  Fcp7Track(out, clips / 2, false);
  out << "</audio></media></sequence></xmeml>\n";
  return out.str();
}

std::string FcpXmlTimelineText(int clips) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<fcpxml version=\"1.9\"><resources><format id=\"f\" "
         "frameDuration=\"1/30s\"/>\n";
  for (int reel = 0; reel < kReels; ++reel) {
    out << "<asset id=\"R" << reel << "\" name=\"R" << reel << "\" start=\"" << Seconds(kOrigin)
        << "\" hasVideo=\"1\" hasAudio=\"1\" src=\"file:///media/R" << reel << ".mov\"/>\n";
  }
  out << "</resources><library><event name=\"bench\"><project name=\"bench\"><sequence "
         "format=\"f\"><spine>\n";
  // Each spine clip carries its own audio: audio track 1 holds the same material.
  for (int i = 0; i < clips / 2; ++i) {
    int start = i * kClipFrames;
    if (DissolveBefore(i, true)) {
      out << "<transition name=\"Cross Dissolve\" offset=\"" << Seconds(start - 5) << "\" duration=\""
          << Seconds(10) << "\"/>\n";
    }
    // Here start counts from the media's time code, not its first frame: clip 10 gives 108025/30s
    // where xmeml has in 25. Offsets stay at the cut even under a dissolve.
    out << "<asset-clip ref=\"R" << i % kReels << "\" name=\"shot " << i << "\" offset=\"" << Seconds(start)
        << "\" start=\"" << Seconds(kOrigin + 15 + i) << "\" duration=\"" << Seconds(kClipFrames) << "\"/>\n";
  }
  out << "</spine></sequence></project></event></library></fcpxml>\n";
  return out.str();
}
