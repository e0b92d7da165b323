/*
 * Turns text and numbers into strings for SVG markup; the two functions share no state.
 */
#include "app/lists/SvgText.h"

#include <cmath>
#include <cstdio>

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += (byte < 0x20 || byte >= 0x7F) ? '?' : c;
    }
  }
  return escaped;
}

std::string Coordinate(double value) {
  double rounded = std::round(value * 10.0) / 10.0;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[32];
  // Tested after rounding, so 11.96 gives "12", not "12.0", while 12.25 gives "12.3".
  if (rounded == std::floor(rounded)) {
    std::snprintf(text, sizeof text, "%.0f", rounded);
  } else {
    std::snprintf(text, sizeof text, "%.1f", rounded);
  }
  return text;
}
