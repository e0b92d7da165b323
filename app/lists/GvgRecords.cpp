/*
 * Sorts the lines of a list into kinds of record and turns each kind into its struct by fixed
 * columns. KindOfRecord comes first, because the readers for event and count lines take the digits
 * it has checked for granted. The event, SLV and PEG readers pad the line, check the blank columns
 * between the fields, and only then cut the fields out. Faults are reported through the
 * LineProblems passed in, and a faulty line mostly still gives a record, with defaults in the
 * fields that could not be read.
 */
#include "app/lists/GvgRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

using Columns = GvgEventColumns;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text does not count as digits.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return !text.empty();
}

// Checks nothing itself: the caller must have made sure of the digits. With the three or four
// digits passed here the value cannot overflow; "030" gives 30.
int32_t NumberOf(std::string_view digits) {
  int32_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::string Quoted(std::string_view text) { return QuoteForMessage(text); }

/// The line padded with blanks to `width` (at most a full line's), so that
/// a record whose trailing blanks were left off reads the same as a full
/// one. A line as long as that is taken as it is: most are, and they are
/// then not copied. Holds a view of the line's text, which must outlive it.
class PaddedLine {
 public:
  // A width above 80 would run past the buffer.
  PaddedLine(std::string_view text, size_t width) : view_(text) {
    if (text.size() >= width) return;
    std::copy(text.begin(), text.end(), buffer_.begin());
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(text.size()),
              buffer_.begin() + static_cast<std::ptrdiff_t>(width), ' ');
    view_ = std::string_view(buffer_.data(), width);
  }
  // After padding, the view points into this object's own buffer, so a copied object would still
  // look into the buffer of the first.
  PaddedLine(const PaddedLine&) = delete;
  PaddedLine& operator=(const PaddedLine&) = delete;

  std::string_view View() const { return view_; }

 private:
  std::array<char, Columns::kWidth> buffer_{};
  std::string_view view_;
};

/// `width` characters from `column` (from 1).
std::string_view Field(std::string_view line, int32_t column, int32_t width) {
  // The line must already be padded: substr throws when the start lies past the end, and gives a
  // shorter field when only the end does. Column 6 with width 6 takes offsets 5 to 10.
  return line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
}

/// Reports the first column of `columns` (from 1) that is not blank: every
/// field after it is then in the wrong place.
template <size_t kCount>
bool BlanksWhereTheyBelong(std::string_view line, const std::array<int32_t, kCount>& columns,
                           const LineProblems& out) {
  for (int32_t column : columns) {
    char c = line[static_cast<size_t>(column - 1)];
    if (c != ' ') {
      out.Add(column, "the record is not in its columns: " + Quoted(std::string_view(&c, 1)) + " in column " +
                          std::to_string(column) + ", where a blank belongs");
      return false;
    }
  }
  return true;
}

/// Reports characters past a record's width that are not blanks.
void NothingBeyond(std::string_view line, size_t width, const char* record, const LineProblems& out) {
  // A padded line has exactly the record's width, so nothing is found in it. In a longer line,
  // offset 25 after an SLV record of 25 columns is reported as column 26.
  size_t extra = line.find_first_not_of(' ', width);
  if (extra == std::string_view::npos) return;
  out.Add(static_cast<int32_t>(extra + 1), std::string("the record is not in its columns: ") + record +
                                               " ends in column " + std::to_string(width) + ", text follows");
}

/// The channel texts an event line can hold: one per mask of audio channels
/// 1 to 4 and video, "A" and the audio channels in rising order, then "V".
bool IsChannelText(std::string_view text) {
  if (text == "NONE") return true;
  size_t at = 0;
  if (at < text.size() && text[at] == 'A') {
    char last = '0';
    // Each digit must be above the one before, which rules out repeats and wrong order. "A12V"
    // moves last from 0 to 1 to 2, then the V ends the text and it passes; "A21" stops at the 1
    // with text left over and fails.
    for (++at; at < text.size() && text[at] > last && text[at] <= '4'; ++at) last = text[at];
    // An "A" without a channel digit names no channel.
    if (last == '0') return false;
  }
  if (at < text.size() && text[at] == 'V') ++at;
  return at > 0 && at == text.size();
}

/// The time-code field's parts as numbers, when it has the form HH:MM:SS:FF
/// (";" allowed before the frames).
std::optional<TimecodeFields> TimeFieldsOf(std::string_view text) {
  if (text.size() != static_cast<size_t>(Columns::kTimeWidth)) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text[8] != ':' && text[8] != ';')) return std::nullopt;
  constexpr std::array<size_t, 8> kDigitPlaces = {0, 1, 3, 4, 6, 7, 9, 10};
  bool digits = true;
  for (size_t at : kDigitPlaces) digits = digits && IsDigit(text[at]);
  if (!digits) return std::nullopt;
  auto pair = [&](size_t at) { return int64_t{(text[at] - '0') * 10 + (text[at + 1] - '0')}; };
  return TimecodeFields{pair(0), pair(3), pair(6), pair(9), text[8] == ';'};
}

/// The one fault of time-code fields in range terms, with its offset in the field; nothing when none.
std::optional<std::pair<int32_t, std::string>> RangeFault(const TimecodeFields& t, int rate) {
  // The checks run from left to right and stop at the first fault, so a field is reported at most
  // once. The number in each pair is the offset of the faulty part, which ReadTimeField adds to
  // the field's column.
  if (t.hours > 23) return std::pair{0, "hours " + std::to_string(t.hours) + " past 23"};
  if (t.minutes > 59) return std::pair{3, "minutes " + std::to_string(t.minutes) + " past 59"};
  if (t.seconds > 59) return std::pair{6, "seconds " + std::to_string(t.seconds) + " past 59"};
  if (t.frames >= rate) {
    return std::pair{9, "frames " + std::to_string(t.frames) + " at or above the rate of " +
                            std::to_string(rate) + " frames per second"};
  }
  if (t.dropSeparator && rate != 30) {
    return std::pair{8, "a drop-frame label (\";\") at " + std::to_string(rate) +
                            " frames per second: only 30 counts drop-frame"};
  }
  // Minutes divisible by ten skip no labels: 01:10:00;00 passes, while 01:11:00;00 does not exist.
  if (t.dropSeparator && t.minutes % 10 != 0 && t.seconds == 0 && t.frames < 2) {
    return std::pair{9, "a drop-frame label that does not exist: frames 00 and 01 are skipped at minute " +
                            std::to_string(t.minutes)};
  }
  return std::nullopt;
}

}  // namespace

// The order of the tests matters: a count line also begins with "*", so it must be tried before
// the note. A line that misses the count form by one character therefore becomes a note. Four
// leading digits are enough for an event, whatever follows them.
GvgRecordKind KindOfRecord(std::string_view text) {
  if (text.empty()) return GvgRecordKind::kEmpty;
  if (text.size() >= 4 && AllDigits(text.substr(0, 4))) return GvgRecordKind::kEvent;
  if (text.substr(0, 4) == "SLV " || text == "SLV") return GvgRecordKind::kSubEvent;
  if (text.substr(0, 4) == "PEG " || text == "PEG") return GvgRecordKind::kPeg;
  // "* 002 PEGS, 001 SLVS": it ends in a letter, so it is never shortened.
  if (text.size() == 20 && text.substr(0, 2) == "* " && AllDigits(text.substr(2, 3)) &&
      text.substr(5, 7) == " PEGS, " && AllDigits(text.substr(12, 3)) && text.substr(15) == " SLVS") {
    return GvgRecordKind::kCount;
  }
  if (text[0] == '*') return GvgRecordKind::kNote;
  return GvgRecordKind::kOther;
}

GvgTime ReadTimeField(std::string_view field, int32_t column, int rate, const LineProblems& out) {
  // The text is kept even when the field is faulty, and frames stays at -1 until every check has
  // passed, so that Valid() tells the two cases apart.
  GvgTime time{field, false, -1};
  std::optional<TimecodeFields> fields = TimeFieldsOf(field);
  if (!fields) {
    out.Add(column, Quoted(field) + " is not a time code HH:MM:SS:FF");
    return time;
  }
  time.dropFrame = fields->dropSeparator;
  if (auto fault = RangeFault(*fields, rate)) {
    // For a field at column 29, "00:61:00:00" has its fault at offset 3 and is reported at column
    // 32.
    out.Add(column + fault->first, Quoted(field) + " is not a time code: " + fault->second);
    return time;
  }
  time.frames = FramesOf(*fields, rate, time.dropFrame);
  return time;
}

// Expects text that KindOfRecord has found to be an event, since the number is taken without
// another check. Fields are read from left to right, so problems are reported in the order of
// their columns. Only a fifth digit in the number gives no record at all.
std::optional<GvgEventLine> ReadEventLine(std::string_view text, int rate, const LineProblems& out) {
  if (text.size() > 4 && IsDigit(text[4])) {
    out.Add(Columns::kNumber, "the event number has more than 4 digits: numbers end at 9999");
    return std::nullopt;
  }
  GvgEventLine event;
  event.line = out.line;
  // Must stay alive as long as the views cut from it, because a short line lives in its buffer.
  PaddedLine padded(text, Columns::kWidth);
  std::string_view line = padded.View();
  event.number = NumberOf(Field(line, Columns::kNumber, Columns::kNumberDigits));
  constexpr std::array<int32_t, 13> kBlankColumns = {5, 12, 19, 24, 28, 40, 52, 53, 65, 77, 78, 79, 80};
  // A shifted line would make nearly every field look wrong, so reading stops after one report.
  // The record keeps its line and number, and its times stay invalid.
  if (!BlanksWhereTheyBelong(line, kBlankColumns, out)) return event;
  event.reel.AssignWithoutTrailingBlanks(Field(line, Columns::kReel, Columns::kReelWidth));
  // A field of blanks only comes out empty; a leading blank means that the name is not
  // left-aligned.
  if (event.reel.empty() || event.reel[0] == ' ') {
    out.Add(Columns::kReel, "no reel name at column 6");
  }
  event.channels.AssignWithoutTrailingBlanks(Field(line, Columns::kChannels, Columns::kChannelsWidth));
  if (!IsChannelText(event.channels)) {
    out.Add(Columns::kChannels, Quoted(event.channels) + " is not a channel text (V, A1 to A1234V, NONE)");
  }
  // Trailing blanks stay in the code, because CarriesKey and IsKeyCode require all 4 characters.
  event.code = Field(line, Columns::kCode, Columns::kCodeWidth);
  if (event.code[0] == ' ') out.Add(Columns::kCode, "no transition code at column 20");
  std::string_view duration = Field(line, Columns::kDuration, Columns::kDurationDigits);
  if (AllDigits(duration)) {
    // "000" gives 0, while a blank field leaves -1, so a written zero remains distinct from no
    // duration.
    event.duration = NumberOf(duration);
  } else if (duration != "   ") {
    out.Add(Columns::kDuration, Quoted(duration) + " is not a duration of three digits");
  }
  auto time = [&](int32_t column) {
    return ReadTimeField(Field(line, column, Columns::kTimeWidth), column, rate, out);
  };
  event.sourceIn = time(Columns::kSourceIn);
  event.sourceOut = time(Columns::kSourceOut);
  event.recordIn = time(Columns::kRecordIn);
  event.recordOut = time(Columns::kRecordOut);
  return event;
}

GvgSubEvent ReadSubEventLine(std::string_view text, int rate, const LineProblems& out) {
  //   SLV TAPE07 00:12:00:00 0
  //   1   5      12          24
  constexpr size_t kWidth = 25;
  GvgSubEvent sub;
  sub.line = out.line;
  PaddedLine padded(text, kWidth);
  std::string_view line = padded.View();
  // On a misplaced character the record has its line number but no reel and no valid time.
  if (!BlanksWhereTheyBelong(line, std::array<int32_t, 4>{4, 11, 23, 25}, out)) return sub;
  sub.reel.AssignWithoutTrailingBlanks(Field(line, 5, 6));
  if (sub.reel.empty() || sub.reel[0] == ' ') out.Add(5, "no reel name at column 5");
  sub.source = ReadTimeField(Field(line, 12, Columns::kTimeWidth), 12, rate, out);
  if (line[23] != '0')
    out.Add(24, "the SLV record has " + Quoted(line.substr(23, 1)) + " in column 24, not 0");
  NothingBeyond(line, kWidth, "an SLV record", out);
  return sub;
}

GvgPeg ReadPegLine(std::string_view text, const LineProblems& out) {
  //   PEG A  050 00:00:00  TAPE01
  //   1   5  8   12        22
  constexpr size_t kWidth = 27;
  GvgPeg peg;
  peg.line = out.line;
  PaddedLine padded(text, kWidth);
  std::string_view line = padded.View();
  if (!BlanksWhereTheyBelong(line, std::array<int32_t, 6>{4, 6, 7, 11, 20, 21}, out)) return peg;
  peg.letter = line[4];
  // A letter outside the range is reported but kept in the record.
  if (peg.letter < 'A' || peg.letter > 'F') {
    out.Add(5, Quoted(line.substr(4, 1)) + " is not a reel letter A to F");
  }
  std::string_view speed = Field(line, 8, 3);
  if (AllDigits(speed)) {
    peg.speed = NumberOf(speed);
  } else {
    // The speed then stays 0, which GvgEvent::GivesSpeed treats as no speed of its own.
    out.Add(8, Quoted(speed) + " is not a speed of three digits");
  }
  if (Field(line, 12, 8) != "00:00:00") out.Add(12, Quoted(Field(line, 12, 8)) + " in place of 00:00:00");
  peg.reel.AssignWithoutTrailingBlanks(Field(line, 22, 6));
  if (peg.reel.empty() || peg.reel[0] == ' ') out.Add(22, "no reel name at column 22");
  NothingBeyond(line, kWidth, "a PEG record", out);
  return peg;
}

// Relies on KindOfRecord having matched the whole 20-character form, so both numbers are at fixed
// offsets and nothing is left to report. "* 002 PEGS, 001 SLVS" gives 2 and 1.
GvgCount ReadCountLine(std::string_view text, const LineProblems& out) {
  //   * 002 PEGS, 001 SLVS
  return GvgCount{out.line, NumberOf(text.substr(2, 3)), NumberOf(text.substr(12, 3))};
}
