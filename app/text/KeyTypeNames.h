#pragma once
// The key types a GVG list names in its "* KEY TYPE IS ..." notes, by the
// index a superimpose clip keeps (0 none, 1 chroma ... 14 non-red).

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 15> kKeyTypeNames = {"NONE",
                                                                   "CHROMA",
                                                                   "RGB DIFFERENCE",
                                                                   "LUMINANCE",
                                                                   "ALPHA CHANNEL",
                                                                   "BLACK ALPHA MATTE",
                                                                   "WHITE ALPHA MATTE",
                                                                   "IMAGE MATTE",
                                                                   "DIFFERENCE MATTE",
                                                                   "BLUE SCREEN",
                                                                   "GREEN SCREEN",
                                                                   "MULTIPLY",
                                                                   "SCREEN",
                                                                   "TRACK MATTE",
                                                                   "NON-RED"};

/// The index of the key type `name` (as a note writes it, trimmed) names; -1 for none.
inline int KeyTypeNamed(std::string_view name) {
  for (size_t type = 0; type < kKeyTypeNames.size(); ++type) {
    if (name == kKeyTypeNames[type]) return static_cast<int>(type);
  }
  return -1;
}
