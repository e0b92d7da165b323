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

/// The file's lines, split off one at a time as the reader asks for them,
/// each checked for its line end, its length and its characters when it is
/// split off. Each line is a view of the file's bytes; none is kept once
/// read, so that the reading walks the bytes once and holds no table of them.
class LineSplitter {
 public:
  LineSplitter(std::string_view bytes, GvgProblems& problems) : bytes_(bytes), problems_(problems) {}

  bool AtEnd() const { return !peeked_ && start_ >= bytes_.size(); }

  /// The next line, left to be taken; only when not AtEnd().
  const RawLine& Peek() {
    if (!peeked_) {
      next_ = Split();
      peeked_ = true;
    }
    return next_;
  }

  /// Takes the next line; only when not AtEnd().
  RawLine Next() {
    Peek();
    peeked_ = false;
    return next_;
  }

  /// Lines split off so far: once AtEnd(), those of the file.
  int32_t Count() const { return count_; }

  /// Once AtEnd(): where no line ends in CR LF and more than one ends in a
  /// line feed alone, one problem for them all in place of one a line.
  void Finish() {
    if (feedsAlone_.size() <= 1 || crlfSeen_) return;
    problems_[feedsAlone_.front()].text = "every line ends in a line feed alone, not CR LF";
    std::vector<bool> dropped(problems_.size(), false);
    for (size_t at = 1; at < feedsAlone_.size(); ++at) dropped[feedsAlone_[at]] = true;
    size_t kept = 0;
    for (size_t at = 0; at < problems_.size(); ++at) {
      if (dropped[at]) continue;
      if (kept != at) problems_[kept] = std::move(problems_[at]);
      ++kept;
    }
    problems_.resize(kept);
  }

 private:
  RawLine Split() {
    size_t feed = bytes_.find('\n', start_);
    size_t end = feed == std::string_view::npos ? bytes_.size() : feed;
    bool crlf = feed != std::string_view::npos && end > start_ && bytes_[end - 1] == '\r';
    std::string_view text = bytes_.substr(start_, (crlf ? end - 1 : end) - start_);
    RawLine line{text, ++count_, KindOfRecord(text)};
    start_ = end + 1;
    LineProblems out{line.number, problems_};
    int32_t endColumn = static_cast<int32_t>(text.size() + 1);
    if (feed == std::string_view::npos) {
      out.Add(endColumn, "the last line does not end in CR LF");
    } else if (!crlf) {
      feedsAlone_.push_back(problems_.size());
      out.Add(endColumn, "the line ends in a line feed alone, not CR LF");
    }
    crlfSeen_ = crlfSeen_ || crlf;
    if (text.size() > static_cast<size_t>(GvgEventColumns::kWidth)) {
      out.Add(GvgEventColumns::kWidth + 1,
              "the line is " + std::to_string(text.size()) + " characters long, more than 80");
    }
    CheckCharacters(line, out);
    return line;
  }

  std::string_view bytes_;
  GvgProblems& problems_;
  size_t start_ = 0;  // where the next line not yet split begins
  RawLine next_{};    // the line split off and not yet taken, when peeked_
  bool peeked_ = false;
  int32_t count_ = 0;
  std::vector<size_t> feedsAlone_;  // the problems of lines that end in a line feed alone
  bool crlfSeen_ = false;
};

/// A note's text: what follows its "*" and one blank.
GvgNote NoteOf(const RawLine& line) {
  std::string_view text = line.text.substr(1);
  if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  return {line.number, std::string(text)};
}

/// Reads the lines into sections and events, one line at a time.
class ListReader {
 public:
  ListReader(std::string_view bytes, int frameRate, GvgList& list, GvgProblems& problems,
             const GvgEventSink* sink)
      : lines_(bytes, problems),
        rate_(frameRate),
        list_(list),
        problems_(problems),
        section_(&list.main),
        sink_(sink) {}

  void Read(std::string_view bytes) {
    // Room for as many events as the list has lines at most: its vector then
    // never moves them as it grows, and what no event takes is never touched.
    if (sink_ == nullptr)
      section_->events.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    ReadHeading(*section_);
    while (!lines_.AtEnd()) ReadRecordOrSection();
    FinishEvent();
    lines_.Finish();
    list_.lineCount = lines_.Count();
  }

 private:
  /// The heading: empty lines, the title, the lines up to an empty line. It
  /// ends early at an event line, which is left to be read.
  void ReadHeading(GvgSection& section) {
    while (!lines_.AtEnd() && lines_.Peek().text.empty()) lines_.Next();
    if (lines_.AtEnd() || lines_.Peek().kind == GvgRecordKind::kEvent) return;
    RawLine title = lines_.Next();
    section.titleLine = title.number;
    section.title = std::string(title.text);
    while (!lines_.AtEnd()) {
      if (lines_.Peek().kind == GvgRecordKind::kEvent) return;
      RawLine line = lines_.Next();
      if (line.text.empty()) return;
      section.heading.emplace_back(line.text);
    }
  }

  /// One record, or the empty lines before the B-reel section and its heading.
  void ReadRecordOrSection() {
    RawLine first = lines_.Next();
    if (!first.text.empty()) {
      ReadRecord(first);
      return;
    }
    int32_t empties = 1;
    for (; !lines_.AtEnd() && lines_.Peek().text.empty(); ++empties) lines_.Next();
    bool titleFollows = !lines_.AtEnd() && lines_.Peek().kind == GvgRecordKind::kOther;
    if (empties >= 2 && titleFollows && !list_.bReel) {
      FinishEvent();
      list_.bReel.emplace();
      section_ = &*list_.bReel;
      event_ = nullptr;
      ReadHeading(*section_);
      return;
    }
    for (int32_t i = 0; i < empties; ++i) {
      problems_.push_back({{first.number + i, 1}, "an empty line among the records"});
    }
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

  LineSplitter lines_;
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
  ListReader(bytes, frameRate, read.list, read.problems, sink).Read(bytes);
  SortByPlace(read.problems);
  return read;
}

}  // namespace

GvgRead ReadGvgList(std::string_view bytes, int frameRate) { return Read(bytes, frameRate, nullptr); }

GvgRead ReadGvgListEvents(std::string_view bytes, int frameRate, const GvgEventSink& sink) {
  return Read(bytes, frameRate, &sink);
}
