/*
 * Turns XML text into a pugixml tree and reads names, numbers, flags and times out of it. The raw
 * bytes are scanned for bad UTF-8, bad character references and refused declarations before the
 * parser sees them, so a node is handed out only from text that passed. A faulty document goes to
 * Refuse with a line and column, while the value readers answer an unreadable value with nothing,
 * a fallback or false, leaving the caller to decide. Nodes are handles into the parsed document,
 * which must outlive them.
 */
#include "app/import/XmlDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "app/json/Refusal.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"

namespace {

/// "line L, column C" of byte `offset` of `text`.
std::string PlaceOf(std::string_view text, size_t offset) {
  // The clamp keeps substr from throwing when an offset lies past the end of the text.
  offset = std::min(offset, text.size());
  std::string_view before = text.substr(0, offset);
  size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  size_t lineStart = before.rfind('\n');
  size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// Refuses a document type with an internal subset or an external
/// identifier, and any entity declaration, wherever they stand.
void RefuseDeclarations(std::string_view text) {
  if (size_t at = text.find("<!ENTITY"); at != std::string_view::npos) {
    Refuse(PlaceOf(text, at), "entity declarations are refused: no entity is expanded");
  }
  for (size_t at = text.find("<!DOCTYPE"); at != std::string_view::npos;
       at = text.find("<!DOCTYPE", at + 1)) {
    // A '[' before the first '>' opens an internal subset. A bare `<!DOCTYPE name>` passes, and a
    // declaration that is never closed is refused as well.
    size_t end = text.find_first_of("[>", at);
    std::string_view declaration =
        text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
    bool external = declaration.find("SYSTEM") != std::string_view::npos ||
                    declaration.find("PUBLIC") != std::string_view::npos;
    if (end == std::string_view::npos || text[end] == '[' || external) {
      Refuse(
          PlaceOf(text, at),
          "a document type definition (DTD) is refused: no external file is read and no entity is expanded");
    }
  }
}

/// Refuses bytes that are not UTF-8, and character references to no
/// character (NUL, a surrogate, beyond U+10FFFF): every name read from the
/// document is UTF-8, as the rest of the host takes it.
void RefuseWhatIsNoUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // DecodeUtf8 moves `at` along, so the start of the character is kept for the message.
    size_t start = at;
    if (DecodeUtf8(text, at) < 0) Refuse(PlaceOf(text, start), "the text is not UTF-8");
  }
  for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
    // XML allows a lower-case x alone. "&#X41;" is therefore read as decimal, where the X stops
    // the parse and the reference is refused.
    bool hex = at + 2 < text.size() && (text[at + 2] == 'x');
    size_t digits = at + (hex ? 3 : 2);
    size_t end = text.find(';', digits);
    // A missing semicolon leaves the number empty, which is refused below.
    std::string_view number = text.substr(digits, end == std::string_view::npos ? 0 : end - digits);
    uint32_t code = 0;
    auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), code, hex ? 16 : 10);
    // Eight digits, hex or decimal, fit in 32 bits. The check on `stop` refuses a number with
    // something behind it, such as "12a".
    bool none = number.empty() || number.size() > 8 || error != std::errc() ||
                stop != number.data() + number.size() || code == 0 || code > 0x10FFFF ||
                (code >= 0xD800 && code <= 0xDFFF);
    if (none) Refuse(PlaceOf(text, at), "a character reference names no character");
  }
}

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, as substr from npos would throw.
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::unique_ptr<pugi::xml_document> ParseXml(std::string_view text) {
  RefuseWhatIsNoUtf8(text);
  RefuseDeclarations(text);
  auto document = std::make_unique<pugi::xml_document>();
  // Without parse_doctype a bare document type is skipped; character and
  // the five predefined references are all that is replaced.
  unsigned options = pugi::parse_default & ~static_cast<unsigned>(pugi::parse_doctype);
  // The encoding is fixed so that the parser reads the same bytes the scans above read instead of
  // guessing another encoding. load_buffer works on its own copy, so `text` need not outlive the
  // document.
  pugi::xml_parse_result parsed =
      document->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!parsed) {
    Refuse(PlaceOf(text, static_cast<size_t>(parsed.offset)),
           std::string("not well-formed XML: ") + parsed.description());
  }
  return document;
}

// A missing child yields a null node whose text is empty, so callers can't tell an absent element
// from a blank one.
std::string ChildText(const pugi::xml_node& node, const char* name) {
  return Trimmed(node.child(name).text().get());
}

std::string ElementNamed(const std::string& element, const std::string& label) {
  std::string text = element;
  text += ' ';
  text += QuoteForMessage(label);
  return text;
}

std::string ElementPlace(const std::string& place, const std::string& element, const std::string& label) {
  std::string text = place;
  if (!text.empty()) text += " / ";
  text += ElementNamed(element, label);
  return text;
}

// The whole trimmed text must be one number in range: "-5" is read, while "12 fps", "+5" and an
// overflowing value give nothing.
std::optional<long long> ChildInteger(const pugi::xml_node& node, const char* name) {
  std::string text = ChildText(node, name);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fallback serves only an absent or blank element. Any other word than "true", in whatever
// case, or "1" is false, even where the fallback is true.
bool ChildFlag(const pugi::xml_node& node, const char* name, bool fallback) {
  std::string text = ChildText(node, name);
  if (text.empty()) return fallback;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text == "TRUE" || text == "1";
}

std::optional<double> RationalSeconds(std::string_view text) {
  if (!text.empty() && text.back() == 's') text.remove_suffix(1);
  size_t slash = text.find('/');
  long long numerator = 0, denominator = 1;
  std::string_view top = text.substr(0, slash);
  auto [end, error] = std::from_chars(top.data(), top.data() + top.size(), numerator);
  if (top.empty() || error != std::errc() || end != top.data() + top.size()) return std::nullopt;
  if (slash != std::string_view::npos) {
    std::string_view bottom = text.substr(slash + 1);
    auto [bottomEnd, bottomError] =
        std::from_chars(bottom.data(), bottom.data() + bottom.size(), denominator);
    if (bottom.empty() || bottomError != std::errc() || bottomEnd != bottom.data() + bottom.size() ||
        denominator <= 0) {
      return std::nullopt;
    }
  }
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

std::optional<int> WipeNumber(const std::string& parameter, const std::string& value) {
  std::string name = parameter;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Other parameters of an effect are passed over here, so that their numbers are not taken for a
  // wipe.
  if (name != "wipecode" && name != "smpte" && name != "wipe") return std::nullopt;
  std::string text = Trimmed(value);
  int number = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0 || number > 999)
    return std::nullopt;
  return number;
}

std::string NoTimelineNamed(const std::string& wanted, const char* what,
                            const std::vector<std::string>& names) {
  // The names come from the input: quoted as any text of it, and a few of them only.
  constexpr size_t kNamesShown = 10;
  std::string message =
      std::string("the file holds no ") + what + " named " + QuoteForMessage(wanted) + "; it holds";
  if (names.empty()) return message + " none";
  for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    message += (i == 0 ? " " : ", ") + QuoteForMessage(names[i]);
  }
  // With 12 names, ten are listed and the message ends in "and 2 more".
  if (names.size() > kNamesShown) message += " and " + std::to_string(names.size() - kNamesShown) + " more";
  return message;
}

// Without a wanted name the first element held is chosen; with one, the first exact match, so
// later duplicates are not reached. The string alternative is the failure message. `noneHeld` is
// used only when no name was asked for and `held` is empty.
std::variant<pugi::xml_node, std::string> ChooseNamed(const std::vector<NamedElement>& held,
                                                      const XmlReadOptions& options, const char* what,
                                                      const char* noneHeld) {
  std::vector<std::string> names;
  for (const NamedElement& element : held) {
    if (!options.timelineName || element.name == *options.timelineName) return element.node;
    names.push_back(element.name);
  }
  // The loop has passed over every element by now, so `names` lists all that are held.
  if (options.timelineName) return NoTimelineNamed(*options.timelineName, what, names);
  return std::string(noneHeld);
}

// `noun` is given in the singular. One "marker" reads "1 marker is not carried into the EDL",
// three read "3 markers are", and the warning's kind is "markers" in both cases.
void WarnLeftOut(size_t count, const char* noun, Warnings* warnings) {
  if (count == 0 || warnings == nullptr) return;
  std::string text =
      std::to_string(count) + " " + noun + (count == 1 ? " is" : "s are") + " not carried into the EDL";
  warnings->push_back({std::string(noun) + "s", text});
}
