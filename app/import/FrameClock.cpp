#include "app/import/FrameClock.h"

#include <cmath>
#include <sstream>

#include "app/text/TimeCodes.h"

namespace {

bool Near(double a, double b) { return std::fabs(a - b) < 1e-3; }

/// The rate as a user reads it: "29.97", "15".
std::string RateText(double rate) {
  std::ostringstream text;
  text.precision(6);
  text << rate;
  return text.str();
}

/// The rate of the first clip or gap with a duration, video tracks before audio.
std::optional<double> FirstDurationRate(const EditorialTimeline& timeline) {
  for (const auto* tracks : {&timeline.videoTracks, &timeline.audioTracks}) {
    for (const EditorialTrack& track : *tracks) {
      for (const EditorialItem& item : track.items) {
        if (item.kind != EditorialItemKind::kTransition && item.duration.value != 0)
          return item.duration.rate;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

double CountedRate(double rate) {
  for (double counted : {24.0, 30.0, 60.0}) {
    if (Near(rate, counted * 1000.0 / 1001.0)) return counted;
  }
  return rate;
}

bool IsPulldownRate(double rate) { return CountedRate(rate) != rate; }

std::optional<int> ProjectRateOf(double rate) {
  double counted = CountedRate(rate);
  for (int known : {24, 25, 30}) {
    if (Near(counted, known)) return known;
  }
  return std::nullopt;
}

std::optional<double> SourceRate(const EditorialTimeline& timeline) {
  if (timeline.rate) return timeline.rate;
  if (timeline.globalStart) return timeline.globalStart->rate;
  return FirstDurationRate(timeline);
}

Result<int> ChooseFrameRate(const EditorialTimeline& timeline, std::optional<int> frameRate) {
  if (frameRate) return *frameRate;
  std::optional<double> rate = SourceRate(timeline);
  if (!rate) return 30;  // an empty timeline: any rate shows it
  if (std::optional<int> known = ProjectRateOf(*rate)) return *known;
  return InputFailure("the timeline's frame rate " + RateText(*rate) +
                      " is not one the EDL can show (24, 25, 30, 23.976 or 29.97); give --frame-rate");
}

std::optional<double> FrameClock::ExactFrames(const EditorialTime& time) const {
  if (!(time.rate > 0) || !std::isfinite(time.rate) || !std::isfinite(time.value)) return std::nullopt;
  return time.value * projectRate_ / CountedRate(time.rate);
}

std::optional<int64_t> FrameClock::Frames(const EditorialTime& time, bool* offGrid) const {
  if (time.value == 0) return 0;  // a zero time needs no rate (an unset origin)
  std::optional<double> exact = ExactFrames(time);
  if (!exact || std::fabs(*exact) > 1e15) return std::nullopt;
  double rounded = std::round(*exact);
  if (std::fabs(*exact - rounded) > 1e-6 && offGrid) *offGrid = true;
  return static_cast<int64_t>(rounded);
}

std::string FrameClock::RecordTime(int64_t frame) const {
  bool dropFrame = dropFrame_ && projectRate_ == 30;
  std::string text = FormatFrames(recordStart_ + frame, projectRate_, dropFrame);
  if (dropFrame) text[8] = ';';
  return text;
}
