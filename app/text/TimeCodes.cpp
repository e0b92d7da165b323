/*
 * Turns frame counts into time-code digits and back. WriteTimecode and FramesOf mirror each other:
 * both wrap into one day and apply drop frame at 30 frames per second only, the first adding the
 * skipped labels and the second taking them out. Typed text enters through a lenient and a strict
 * parser. Neither knows the rate, so the checks that depend on it are in TimecodeProblem.
 */
#include "app/text/TimeCodes.h"

#include <cctype>
#include <vector>

#include "module/host/Timebase.h"

namespace {

// SMPTE 12M drop-frame counting at 30 fps: frame labels 00 and 01 are skipped
// at the start of every minute except minutes 00, 10, 20, 30, 40 and 50.
constexpr int64_t kDropFramesPerMinute = 1798;       // 60 * 30 - 2
constexpr int64_t kDropFramesPerTenMinutes = 17982;  // 10 * 1800 - 9 * 2

bool UsesDropFrame(int rate, bool dropFrame) { return dropFrame && rate == 30; }

// The remainder keeps the sign of `frames`, so negative counts are moved up by a day: at 30 frames
// per second -1 becomes 2591999, shown as 23:59:59:29. `day` must not be 0.
int64_t Wrap(int64_t frames, int64_t day) {
  int64_t wrapped = frames % day;
  return wrapped < 0 ? wrapped + day : wrapped;
}

/// The frame label count (as if no labels were skipped) of a drop-frame count.
int64_t DropFrameLabel(int64_t frames) {
  int64_t tens = frames / kDropFramesPerTenMinutes;
  int64_t rest = frames % kDropFramesPerTenMinutes;
  // Each full ten minutes skipped 9 * 2 labels. Within the rest, the first minute has 1800 frames
  // and the others 1798, hence the shift by 2: frame 1799 skips nothing and stays 00:00:59:29,
  // while frame 1800 becomes label 1802, 00:01:00:02.
  int64_t skipped = 18 * tens;
  if (rest >= 2) skipped += 2 * ((rest - 2) / kDropFramesPerMinute);
  return frames + skipped;
}

}  // namespace

int RateOf(const TimeRecord& time, int projectRate) {
  return time.timebase != 0 ? time.timebase : projectRate;
}

int RateOfTimebase(int16_t timebase, int projectRate) {
  int16_t rate = FramesPerSecondOf(timebase);
  return rate != 0 ? rate : projectRate;
}

int64_t FramesPerDay(int rate, bool dropFrame) {
  // 144 blocks of ten minutes make 2589408 frames, 2592 fewer than the 2592000 of a day without
  // skipped labels.
  if (UsesDropFrame(rate, dropFrame)) return 24 * 6 * kDropFramesPerTenMinutes;
  return int64_t{24} * 3600 * rate;
}

void WriteTimecode(int64_t frames, int rate, bool dropFrame, char* destination) {
  if (rate <= 0) rate = 30;
  int64_t label = Wrap(frames, FramesPerDay(rate, dropFrame));
  if (UsesDropFrame(rate, dropFrame)) label = DropFrameLabel(label);
  // A time code has two frame digits: at rates above 99 only the last two show.
  int64_t ff = label % rate;
  int64_t seconds = label / rate;
  // Digits written directly: the export formats several time codes an event,
  // and formatting through printf was a third of its time.
  const int64_t fields[] = {seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, ff % 100};
  for (int i = 0; i < 4; ++i) {
    // Field i takes places 3i and 3i + 1 with a colon after it; the last gets the terminating zero
    // at place 11, so `destination` must hold kTimecodeBytes. The colon is used for drop frame
    // too.
    destination[3 * i] = static_cast<char>('0' + fields[i] / 10);
    destination[3 * i + 1] = static_cast<char>('0' + fields[i] % 10);
    destination[3 * i + 2] = i < 3 ? ':' : '\0';
  }
}

std::string FormatFrames(int64_t frames, int rate, bool dropFrame) {
  char text[kTimecodeBytes];
  WriteTimecode(frames, rate, dropFrame, text);
  return text;
}

std::optional<TimecodeFields> ParseTimecode(const std::string& text) {
  std::vector<int64_t> numbers;
  bool dropSeparator = false;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int64_t value = 0;
    int digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Six digits at most keep the later sums far from overflow. Values are not checked against
      // 59 or 23: "90:00" is accepted and FramesOf counts it as 90 seconds.
      if (++digits > 6) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
    numbers.push_back(value);
    skipBlanks();
    if (i == text.size()) break;
    char separator = text[i++];
    if (separator != ':' && separator != ';' && separator != '.') return std::nullopt;
    // Overwritten at each separator, so only the one before the frames counts: "1;00:00" leaves it
    // false.
    dropSeparator = separator == ';';
    skipBlanks();
    if (i == text.size()) return std::nullopt;
  }
  // Missing fields are filled with zeros from the front, so "12:00" becomes 0, 0, 12, 0: twelve
  // seconds.
  if (numbers.empty() || numbers.size() > 4) return std::nullopt;
  while (numbers.size() < 4) numbers.insert(numbers.begin(), 0);
  return TimecodeFields{numbers[0], numbers[1], numbers[2], numbers[3], dropSeparator};
}

int64_t FramesOf(const TimecodeFields& fields, int rate, bool dropFrame) {
  if (rate <= 0) rate = 30;
  int64_t totalMinutes = fields.hours * 60 + fields.minutes;
  int64_t frameField = fields.frames;
  // Labels 00 and 01 do not exist at the start of a dropped minute: such a
  // label means the minute's first frame, 02, rather than the frames before.
  bool skippedLabel = fields.minutes % 10 != 0 && fields.seconds == 0 && frameField < 2;
  if (UsesDropFrame(rate, dropFrame) && skippedLabel) frameField = 2;
  int64_t frames = ((fields.hours * 3600) + fields.minutes * 60 + fields.seconds) * rate + frameField;
  // Two labels go for each minute begun except every tenth: 00:01:00:02 is 1802 - 2 = 1800, and
  // 00:10:00:00 is 18000 - 2 * (10 - 1) = 17982, the inverse of DropFrameLabel.
  if (UsesDropFrame(rate, dropFrame)) frames -= 2 * (totalMinutes - totalMinutes / 10);
  return Wrap(frames, FramesPerDay(rate, dropFrame));
}

std::optional<TimecodeFields> ParseStrictTimecode(const std::string& text, std::string* why) {
  // HH:MM:SS:FF: digits at every place but 2, 5 and 8.
  bool form = text.size() == 11 && text[2] == ':' && text[5] == ':' && (text[8] == ':' || text[8] == ';');
  for (size_t i = 0; form && i < text.size(); ++i) {
    form = i % 3 == 2 || std::isdigit(static_cast<unsigned char>(text[i]));
  }
  if (!form) {
    *why = "expected HH:MM:SS:FF, or HH:MM:SS;FF for drop frame, such as 01:00:00:00";
    return std::nullopt;
  }
  auto field = [&](size_t at) { return int64_t{(text[at] - '0') * 10 + (text[at + 1] - '0')}; };
  TimecodeFields fields{field(0), field(3), field(6), field(9), text[8] == ';'};
  if (fields.hours > 23) *why = "the hours must be 00 to 23";
  if (fields.minutes > 59) *why = "the minutes must be 00 to 59";
  if (fields.seconds > 59) *why = "the seconds must be 00 to 59";
  // The message itself marks the failure, so *why must be empty on entry or a good time code is
  // refused. When several fields are out of range, the message of the last check stays.
  if (!why->empty()) return std::nullopt;
  return fields;
}

std::string TimecodeProblem(const TimecodeFields& fields, int rate, bool dropFrame) {
  if (fields.frames >= rate) {
    return "frame " + std::to_string(fields.frames) + " does not exist at " + std::to_string(rate) +
           " frames per second (00 to " + std::to_string(rate - 1) + ")";
  }
  if (fields.dropSeparator && rate != 30) {
    return "\";\" marks drop frame, which exists at 30 frames per second only; this project has " +
           std::to_string(rate);
  }
  bool skipped = fields.minutes % 10 != 0 && fields.seconds == 0 && fields.frames < 2;
  // A ";" in the text asks for drop-frame counting even when `dropFrame` is false. 00:01:00;00 is
  // refused then, while 00:10:00;00 names a frame.
  if ((dropFrame || fields.dropSeparator) && rate == 30 && skipped) {
    return "drop-frame counting skips frames 00 and 01 at the start of every minute but each tenth";
  }
  return "";
}
