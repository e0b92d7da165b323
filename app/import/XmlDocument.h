#pragma once
// The XML the interchange readers parse: a DOM of the whole text, refused
// with the line and column of its first fault, and refused before parsing
// when it declares a document type with an internal subset or an external
// identifier, or any entity, so that no entity is ever expanded and no
// file other than the input is ever read. A bare `<!DOCTYPE name>`, as
// editing applications write, is taken.
//
// Also the small reads both readers share: an element's text as a string or
// a number, and rational seconds ("1001/30000s").

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/text/Warnings.h"

/// The parsed document; throws a Refusal (app/json/Refusal.h) naming the
/// fault's place.
std::unique_ptr<pugi::xml_document> ParseXml(std::string_view text);

/// The trimmed text of the child element `name`, or "".
std::string ChildText(const pugi::xml_node& node, const char* name);

/// An element in messages: `element "label"`, the label quoted as messages
/// quote text.
std::string ElementNamed(const std::string& element, const std::string& label);

/// The place of an element in messages: `place / element "label"` (without
/// the `place / ` when `place` is empty).
std::string ElementPlace(const std::string& place, const std::string& element, const std::string& label);

/// The child element `name` as a whole number, or nothing when it is
/// missing or no number.
std::optional<long long> ChildInteger(const pugi::xml_node& node, const char* name);

/// True when the child `name` says TRUE (the formats' booleans), `fallback`
/// when it is missing.
bool ChildFlag(const pugi::xml_node& node, const char* name, bool fallback);

/// Seconds written as "N/Ds", "Ns" or "N" (a rational time of FCPXML), or
/// nothing when the text is none of these.
std::optional<double> RationalSeconds(std::string_view text);

/// The wipe number a transition's parameter gives: one named "wipecode",
/// "smpte" or "wipe" (in any case) whose value is a whole number from 0 to
/// 999; nothing for any other.
std::optional<int> WipeNumber(const std::string& parameter, const std::string& value);

/// "2 markers are not carried into the EDL": what a reader counts of what it
/// leaves out, said once; nothing when `count` is 0.
void WarnLeftOut(size_t count, const char* noun, Warnings* warnings);

/// What an XML reader is asked for.
struct XmlReadOptions {
  /// Where the file holds several sequences or projects: the one of this name.
  std::optional<std::string> timelineName;
};

/// The message for a --timeline that names none of `names`: it lists them.
std::string NoTimelineNamed(const std::string& wanted, const char* what,
                            const std::vector<std::string>& names);

/// A sequence or project a file holds, and its name.
struct NamedElement {
  pugi::xml_node node;
  std::string name;
};

/// Of `held` (in the file's order) the first, or the one --timeline names;
/// else why not: NoTimelineNamed's message, or `noneHeld` when the file
/// holds none. `what` is the element's word ("sequence", "project").
std::variant<pugi::xml_node, std::string> ChooseNamed(const std::vector<NamedElement>& held,
                                                      const XmlReadOptions& options, const char* what,
                                                      const char* noneHeld);
