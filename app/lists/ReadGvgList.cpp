#include "app/lists/ReadGvgList.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/lists/GvgRecords.h"

namespace {

/// One line of the file, without its line end: a view of the file's bytes.
struct RawLine {
  std::string_view text;
  int32_t number;      // from 1
  GvgRecordKind kind;  // told once, when the line is split off
};

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

/// True when every byte is a printable 7-bit ASCII character. Without an
/// early exit the loop runs over whole vectors of bytes: clean lines, which
/// nearly all are, cost a few instructions.
bool AllPrintable(std::string_view text) {
  unsigned outside = 0;
  for (char c : text) outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F ? 1U : 0U;
  return outside == 0;
}

/// The first character of a line that an edit controller cannot take: one
/// outside 7-bit ASCII, or a control character (a CR alone among them).
void CheckCharacters(const RawLine& line, const LineProblems& out) {
  if (AllPrintable(line.text)) return;
  for (size_t i = 0; i < line.text.size(); ++i) {
    auto byte = static_cast<unsigned char>(line.text[i]);
    int32_t column = static_cast<int32_t>(i + 1);
    if (byte >= 0x80) {
      out.Add(column, "character " + Hex(byte) + " is outside 7-bit ASCII");
      return;
    }
    if (byte < 0x20 || byte == 0x7F) {
      out.Add(column, byte == '\r'
                          ? std::string("a carriage return inside the line, not before its line feed")
                          : "control character " + Hex(byte));
      return;
    }
  }
}

/// The lines that end in a line feed alone: one problem each, or one for
/// them all where no line ends in CR LF, not one a line of the file.
class LineFeedsAlone {
 public:
  void Note(const LineProblems& out, int32_t column, bool alone) {
    if (alone) places_.push_back({out.line, column});
    crlfSeen_ = crlfSeen_ || !alone;
  }

  void Report(GvgProblems& problems) const {
    if (places_.size() > 1 && !crlfSeen_) {
      problems.push_back({places_.front(), "every line ends in a line feed alone, not CR LF"});
      return;
    }
    for (const GvgPlace& place : places_)
      problems.push_back({place, "the line ends in a line feed alone, not CR LF"});
  }

 private:
  std::vector<GvgPlace> places_;
  bool crlfSeen_ = false;
};

/// The file's lines, each checked for its line end, its length and its characters.
std::vector<RawLine> SplitLines(std::string_view bytes, GvgProblems& problems) {
  std::vector<RawLine> lines;
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  LineFeedsAlone feedsAlone;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t feed = bytes.find('\n', start);
    size_t end = feed == std::string_view::npos ? bytes.size() : feed;
    bool crlf = feed != std::string_view::npos && end > start && bytes[end - 1] == '\r';
    std::string_view text = bytes.substr(start, (crlf ? end - 1 : end) - start);
    RawLine line{text, static_cast<int32_t>(lines.size() + 1), KindOfRecord(text)};
    LineProblems out{line.number, problems};
    int32_t endColumn = static_cast<int32_t>(line.text.size() + 1);
    if (feed == std::string_view::npos) {
      out.Add(endColumn, "the last line does not end in CR LF");
    } else {
      feedsAlone.Note(out, endColumn, !crlf);
    }
    if (line.text.size() > static_cast<size_t>(GvgEventColumns::kWidth)) {
      out.Add(GvgEventColumns::kWidth + 1,
              "the line is " + std::to_string(line.text.size()) + " characters long, more than 80");
    }
    CheckCharacters(line, out);
    lines.push_back(line);
    start = end + 1;
  }
  feedsAlone.Report(problems);
  return lines;
}

/// A note's text: what follows its "*" and one blank.
GvgNote NoteOf(const RawLine& line) {
  std::string_view text = line.text.substr(1);
  if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  return {line.number, std::string(text)};
}

/// Reads the lines into sections and events, one line at a time.
class ListReader {
 public:
  ListReader(int frameRate, GvgList& list, GvgProblems& problems, const GvgEventSink* sink)
      : rate_(frameRate), list_(list), problems_(problems), section_(&list.main), sink_(sink) {}

  void Read(const std::vector<RawLine>& lines) {
    if (sink_ == nullptr) section_->events.reserve(EventLines(lines));
    size_t next = ReadHeading(lines, 0, *section_);
    while (next < lines.size()) next = ReadRecordOrSection(lines, next);
    FinishEvent();
  }

 private:
  /// As many events as the list can hold at most: one a line that reads as
  /// an event line. Room for them all at once spares the events' moves as
  /// their vector grows, which on a long list cost more than reading them.
  static size_t EventLines(const std::vector<RawLine>& lines) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [](const RawLine& line) { return line.kind == GvgRecordKind::kEvent; }));
  }

  /// The heading from `at`: empty lines, the title, the lines up to an empty
  /// line. It ends early at an event line. The index of the line after it.
  size_t ReadHeading(const std::vector<RawLine>& lines, size_t at, GvgSection& section) {
    while (at < lines.size() && lines[at].text.empty()) ++at;
    if (at == lines.size() || lines[at].kind == GvgRecordKind::kEvent) return at;
    section.titleLine = lines[at].number;
    section.title = std::string(lines[at].text);
    for (++at; at < lines.size(); ++at) {
      if (lines[at].text.empty()) return at + 1;
      if (lines[at].kind == GvgRecordKind::kEvent) return at;
      section.heading.emplace_back(lines[at].text);
    }
    return at;
  }

  /// One record, or the empty lines before the B-reel section and its
  /// heading. The index of the line after what was read.
  size_t ReadRecordOrSection(const std::vector<RawLine>& lines, size_t at) {
    if (!lines[at].text.empty()) {
      ReadRecord(lines[at]);
      return at + 1;
    }
    size_t empties = 0;
    while (at + empties < lines.size() && lines[at + empties].text.empty()) ++empties;
    size_t after = at + empties;
    bool titleFollows = after < lines.size() && lines[after].kind == GvgRecordKind::kOther;
    if (empties >= 2 && titleFollows && !list_.bReel) {
      FinishEvent();
      list_.bReel.emplace();
      section_ = &*list_.bReel;
      event_ = nullptr;
      return ReadHeading(lines, after, *section_);
    }
    for (size_t i = at; i < after; ++i) {
      problems_.push_back({{lines[i].number, 1}, "an empty line among the records"});
    }
    return after;
  }

  void ReadRecord(const RawLine& line) {
    LineProblems out{line.number, problems_};
    switch (line.kind) {
      case GvgRecordKind::kEvent:
        if (auto event = ReadEventLine(line.text, rate_, out)) TakeEventLine(*event);
        return;
      case GvgRecordKind::kSubEvent:
        if (EventFor("an SLV", out)) event_->subEvents.push_back(ReadSubEventLine(line.text, rate_, out));
        return;
      case GvgRecordKind::kPeg:
        if (EventFor("a PEG", out)) event_->pegs.push_back(ReadPegLine(line.text, out));
        return;
      case GvgRecordKind::kCount:
        if (EventFor("a count", out)) event_->count = ReadCountLine(line.text, out);
        return;
      case GvgRecordKind::kNote:
        (event_ != nullptr ? event_->notes : section_->notes).push_back(NoteOf(line));
        return;
      case GvgRecordKind::kEmpty:
      case GvgRecordKind::kOther:
        out.Add(1, "not a record of a GVG list: neither an event line (four digits), SLV, PEG nor a note");
        return;
    }
  }

  /// The event a record after the event lines belongs to; none before the
  /// first event, which is a problem. Its lines are complete then.
  GvgEvent* EventFor(const char* record, const LineProblems& out) {
    if (event_ == nullptr) {
      out.Add(1, std::string(record) + " record before the first event");
      return nullptr;
    }
    linesClosed_ = true;
    return event_;
  }

  /// An 80-column line: the next line of the current event when it has the
  /// same number and room for it, else the first line of a new event.
  ///   one line:    the event line
  ///   two lines:   "K B" event line and key line, or outgoing and event line
  ///   three lines: outgoing, event line, key line
  void TakeEventLine(const GvgEventLine& line) {
    if (event_ != nullptr && !linesClosed_ && line.number == event_->number) {
      if (!event_->key && (event_->edit.CarriesKey() || event_->outgoing)) {
        event_->key = line;
        return;
      }
      if (!event_->key) {
        event_->outgoing = event_->edit;
        event_->edit = line;
        return;
      }
    }
    FinishEvent();
    // Made whole in one go: a default event would first fill its 500 bytes
    // with zeros, and most of them are lines that the event never has.
    event_ = &section_->events.emplace_back(
        GvgEvent{line.number, std::nullopt, line, std::nullopt, {}, {}, std::nullopt, {}});
    linesClosed_ = false;
  }

  /// With a sink, hands the event being read over once it is complete and
  /// keeps none: the sink's reader then needs no list of them in memory.
  void FinishEvent() {
    if (sink_ == nullptr || event_ == nullptr) return;
    (*sink_)(*event_, section_ != &list_.main);
    section_->events.clear();
    event_ = nullptr;
  }

  int rate_;
  GvgList& list_;
  GvgProblems& problems_;
  GvgSection* section_;
  GvgEvent* event_ = nullptr;  // the event being read, the last of section_
  bool linesClosed_ = false;   // a record after the event lines has been read
  const GvgEventSink* sink_;   // null: the events are kept in their sections
};

GvgRead Read(std::string_view bytes, int frameRate, const GvgEventSink* sink) {
  if (frameRate <= 0) frameRate = 30;  // no time code counts at no rate: take the default
  GvgRead read;
  read.list.frameRate = frameRate;
  std::vector<RawLine> lines = SplitLines(bytes, read.problems);
  read.list.lineCount = static_cast<int32_t>(lines.size());
  ListReader(frameRate, read.list, read.problems, sink).Read(lines);
  SortByPlace(read.problems);
  return read;
}

}  // namespace

GvgRead ReadGvgList(std::string_view bytes, int frameRate) { return Read(bytes, frameRate, nullptr); }

GvgRead ReadGvgListEvents(std::string_view bytes, int frameRate, const GvgEventSink& sink) {
  return Read(bytes, frameRate, &sink);
}
