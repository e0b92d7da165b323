#pragma once
// Writing SVG text by hand: escaped character data and attribute values,
// numbers in a short fixed form.

#include <string>
#include <string_view>

/// `text` as XML character data or attribute value: markup characters as
/// entities; control characters and bytes outside 7-bit ASCII (a list holds
/// only ASCII, and these cannot stand in an XML document as they are) as "?".
std::string XmlEscaped(std::string_view text);

/// A coordinate with one decimal at most: "12", "12.5".
std::string Coordinate(double value);
