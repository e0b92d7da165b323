#pragma once
// The project's frame rate, chosen from what an editorial timeline says, and
// the conversion of its times to whole frames at that rate.

#include <cstdint>
#include <optional>
#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/text/Result.h"

/// The frame rate a clock of `rate` counts: 24000/1001 counts 24,
/// 30000/1001 30, 60000/1001 60, and so do those rates to two decimals
/// (23.98, 29.97, 59.94); any other rate counts itself.
double CountedRate(double rate);

/// The project rate (24, 25 or 30) for a source rate, or nothing when the
/// EDL has no such rate (15, 50, 60 ...).
std::optional<int> ProjectRateOf(double rate);

/// True for the 1000/1001 rates (23.976, 29.97).
bool IsPulldownRate(double rate);

/// The source's own rate: the timeline's, else its global start's, else the
/// one most of its items are counted in (by duration, among 24, 25 and 30
/// and their 1000/1001 forms; the first duration's where none is); nothing
/// for a timeline without times.
std::optional<double> SourceRate(const EditorialTimeline& timeline);

/// The rate the layout counts in: `frameRate` when given, else the
/// timeline's own; 30 with a warning for a timeline of audio alone; else
/// SourceRate's; or the message naming a rate the EDL cannot have.
Result<int> ChooseFrameRate(const EditorialTimeline& timeline, std::optional<int> frameRate,
                            Warnings* warnings);

/// The rates a timeline is laid out at (ProjectRateOf's), slowest first.
inline constexpr int kLayoutRates[] = {24, 25, 30};

/// True when `time`, rounded to frames at `projectRate`, is a frame number
/// a project holds (32 bits, either sign); false for a time that is no time.
bool FitsProjectFrames(const EditorialTime& time, int projectRate);

/// Converts times to frames at one project rate.
class FrameClock {
 public:
  explicit FrameClock(int projectRate) : projectRate_(projectRate) {}
  int Rate() const { return projectRate_; }

  /// `time` in frames, not rounded; nothing when its rate is not positive.
  std::optional<double> ExactFrames(const EditorialTime& time) const;

  /// `time` in frames, rounded to the nearest; *offGrid is set when it was
  /// not a whole frame.
  std::optional<int64_t> Frames(const EditorialTime& time, bool* offGrid) const;

  /// Where the timeline's frame 0 is on the record side, for RecordTime:
  /// the timeline's start in frames and its frame-count mode.
  void SetRecordStart(int64_t startFrame, bool dropFrame) {
    recordStart_ = startFrame;
    dropFrame_ = dropFrame;
  }

  /// The record time code of frame `frame` of the timeline, as warnings
  /// name a place: "01:00:05:00" (with ";" before the frames when they
  /// count drop frame).
  std::string RecordTime(int64_t frame) const;

 private:
  int projectRate_;
  int64_t recordStart_ = 0;
  bool dropFrame_ = false;
};
