#pragma once
// The fixed-column records of a GVG list, one line each: reading their
// fields and saying which field is not where or what it should be.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/lists/GvgList.h"

/// The problems of one line: each is added with its column.
struct LineProblems {
  int32_t line;
  GvgProblems& problems;
  void Add(int32_t column, std::string text) const { problems.push_back({{line, column}, std::move(text)}); }
};

/// The kind of record a line is, from its first characters.
enum class GvgRecordKind { kEmpty, kEvent, kSubEvent, kPeg, kCount, kNote, kOther };
GvgRecordKind KindOfRecord(std::string_view text);

/// A time code field of 11 characters at `column` (from 1) of the line, at
/// `rate` frames per second. A text that is no time code, fields out of
/// range, and drop-frame labels that do not exist are problems; the time is
/// then not valid.
GvgTime ReadTimeField(std::string_view field, int32_t column, int rate, const LineProblems& out);

/// An event, outgoing or key line (text without its CR LF); nothing when its
/// number is too long to be read as one.
std::optional<GvgEventLine> ReadEventLine(std::string_view text, int rate, const LineProblems& out);

/// An SLV line.
GvgSubEvent ReadSubEventLine(std::string_view text, int rate, const LineProblems& out);

/// A PEG line.
GvgPeg ReadPegLine(std::string_view text, const LineProblems& out);

/// A count line; KindOfRecord has made sure of its form.
GvgCount ReadCountLine(std::string_view text, const LineProblems& out);
