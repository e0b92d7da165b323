#include "app/import/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "app/project/ProjectFormat.h"
#include "app/text/TimeCodes.h"

namespace {

bool Near(double a, double b) { return std::fabs(a - b) < 1e-3; }

constexpr double kTwoDecimals = 0.005 + 1e-9;  // half of 0.01, and what a double loses

/// The rate as a user reads it: "29.97", "15".
std::string RateText(double rate) {
  std::ostringstream text;
  text.precision(6);
  text << rate;
  return text.str();
}

/// Calls `visit(item)` with each clip and gap that has a duration, video
/// tracks before audio.
template <typename Visit>
void ForEachTimedItem(const EditorialTimeline& timeline, Visit visit) {
  for (const auto* tracks : {&timeline.videoTracks, &timeline.audioTracks}) {
    for (const EditorialTrack& track : *tracks) {
      for (const EditorialItem& item : track.items) {
        if (item.kind != EditorialItemKind::kTransition && item.duration.value != 0) visit(item);
      }
    }
  }
}

/// The rate most of the timeline's items are counted in, by duration, among
/// the rates a list has (24, 25, 30 and their 1000/1001 forms): media at 48
/// or 50 fps in a 24 or 25 fps cut has no say. The first duration's rate
/// when no item is at such a rate.
std::optional<double> MajorityRate(const EditorialTimeline& timeline) {
  std::optional<double> first;
  std::vector<std::pair<double, double>> secondsAt;  // rate, seconds; in order of first use
  ForEachTimedItem(timeline, [&](const EditorialItem& item) {
    double rate = item.duration.rate;
    if (!first) first = rate;
    if (!ProjectRateOf(rate) || !std::isfinite(item.duration.value)) return;
    auto found = std::find_if(secondsAt.begin(), secondsAt.end(),
                              [rate](const std::pair<double, double>& entry) { return entry.first == rate; });
    if (found == secondsAt.end()) found = secondsAt.insert(secondsAt.end(), {rate, 0.0});
    found->second += std::fabs(item.duration.value) / CountedRate(rate);
  });
  if (secondsAt.empty()) return first;
  // The first of the heaviest wins a tie, so the order of tracks decides it.
  return std::max_element(secondsAt.begin(), secondsAt.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

/// True when no video track holds a clip and some audio track does.
bool AudioOnly(const EditorialTimeline& timeline) {
  auto holdsClip = [](const std::vector<EditorialTrack>& tracks) {
    return std::any_of(tracks.begin(), tracks.end(), [](const EditorialTrack& track) {
      return std::any_of(track.items.begin(), track.items.end(),
                         [](const EditorialItem& item) { return item.kind == EditorialItemKind::kClip; });
    });
  };
  return !holdsClip(timeline.videoTracks) && holdsClip(timeline.audioTracks);
}

}  // namespace

double CountedRate(double rate) {
  // A rate written to two decimals (23.98, 29.97, 59.94) is the 1000/1001 rate.
  for (double counted : {24.0, 30.0, 60.0}) {
    if (std::fabs(rate - counted * 1000.0 / 1001.0) <= kTwoDecimals) return counted;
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
  return MajorityRate(timeline);
}

Result<int> ChooseFrameRate(const EditorialTimeline& timeline, std::optional<int> frameRate,
                            Warnings* warnings) {
  if (frameRate) return *frameRate;
  if (!timeline.rate && AudioOnly(timeline)) {
    // Audio counts samples or any rate it likes; no picture says which.
    if (warnings)
      warnings->push_back(
          {"frame-rate",
           "the timeline has no video; it is counted at 30 fps (give --frame-rate to count it at 24 or 25)"});
    return 30;
  }
  std::optional<double> rate = SourceRate(timeline);
  if (!rate) return 30;  // an empty timeline: any rate shows it
  if (std::optional<int> known = ProjectRateOf(*rate)) return *known;
  return InputFailure("the timeline's frame rate " + RateText(*rate) +
                      " is not one the EDL can show (24, 25, 30, 23.976 or 29.97); give --frame-rate");
}

bool FitsProjectFrames(const EditorialTime& time, int projectRate) {
  std::optional<double> frames = FrameClock(projectRate).ExactFrames(time);
  return frames && std::fabs(std::round(*frames)) <= static_cast<double>(kInt32Range.high);
}

std::optional<double> FrameClock::ExactFrames(const EditorialTime& time) const {
  if (!(time.rate > 0) || !std::isfinite(time.rate) || !std::isfinite(time.value)) return std::nullopt;
  // 48 frames at 23.976 in a project of 30 give 48 * 30 / 24 = 60.
  return time.value * projectRate_ / CountedRate(time.rate);
}

std::optional<int64_t> FrameClock::Frames(const EditorialTime& time, bool* offGrid) const {
  if (time.value == 0) return 0;  // a zero time needs no rate (an unset origin)
  std::optional<double> exact = ExactFrames(time);
  // Up to 1e15 a double holds whole numbers exactly and the cast to int64_t cannot overflow.
  if (!exact || std::fabs(*exact) > 1e15) return std::nullopt;
  double rounded = std::round(*exact);
  // The flag is raised but not cleared here, so one flag can serve several calls.
  if (std::fabs(*exact - rounded) > 1e-6 && offGrid) *offGrid = true;
  return static_cast<int64_t>(rounded);
}

std::string FrameClock::RecordTime(int64_t frame) const {
  bool dropFrame = dropFrame_ && projectRate_ == 30;
  std::string text = FormatFrames(recordStart_ + frame, projectRate_, dropFrame);
  if (dropFrame) text[8] = ';';
  return text;
}
