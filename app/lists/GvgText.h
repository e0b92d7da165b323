#pragma once
// A short field of a list's record, held in place: reels, channel texts,
// codes and time codes are a few characters wide, and a list holds tens of
// thousands of them. Kept inside the record they cost no allocation of their
// own and no pointer to follow, and a record copies as plain bytes.
//
// It reads as a string does where the readers of a list use one: it compares
// with texts, turns into a std::string_view or a std::string where one is
// asked for, and joins texts with "+".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// At most `kCapacity` characters; a longer text keeps its first ones.
template <size_t kCapacity>
class GvgText {
  static_assert(kCapacity < 256, "the length is held in one byte");

 public:
  constexpr GvgText() = default;
  // Every conversion is implicit, as those of a std::string are.
  GvgText(std::string_view text) : size_(static_cast<uint8_t>(std::min(text.size(), kCapacity))) {
    // A copy of a width known when compiling is a move or two; one of a
    // width known only when running is a call or a byte loop.
    if (text.size() >= kCapacity) {
      std::copy_n(text.data(), kCapacity, chars_);
    } else {
      std::copy_n(text.data(), size_, chars_);
    }
  }
  GvgText(const char* text) : GvgText(std::string_view(text)) {}

  /// Takes a field of a record, `kCapacity` wide and padded with blanks,
  /// without the blanks at its end. Written in place: a text made and then
  /// copied would be stored in one width and read back in another.
  void AssignWithoutTrailingBlanks(std::string_view field) {
    size_t size = std::min(field.size(), kCapacity);
    std::copy_n(field.data(), size == kCapacity ? kCapacity : size, chars_);
    while (size > 0 && chars_[size - 1] == ' ') --size;
    size_ = static_cast<uint8_t>(size);
  }

  std::string_view View() const { return {chars_, size_}; }
  operator std::string_view() const { return View(); }
  operator std::string() const { return std::string(View()); }

  // The names of std::string, which the readers of a list call.
  // NOLINTBEGIN(readability-identifier-naming)
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return chars_; }
  const char* begin() const { return chars_; }
  const char* end() const { return chars_ + size_; }
  size_t find(char c, size_t from = 0) const { return View().find(c, from); }
  // NOLINTEND(readability-identifier-naming)
  /// The character at `at`, before size().
  char operator[](size_t at) const { return chars_[at]; }

  friend bool operator==(const GvgText& a, const GvgText& b) { return a.View() == b.View(); }
  friend bool operator==(const GvgText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const GvgText& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const GvgText& a, const char* b) { return a.View() == b; }
  friend auto operator<=>(const GvgText& a, const GvgText& b) { return a.View() <=> b.View(); }

  friend std::string operator+(std::string a, const GvgText& b) { return a.append(b.View()); }
  friend std::string operator+(const char* a, const GvgText& b) { return std::string(a).append(b.View()); }
  friend std::string operator+(const GvgText& a, std::string_view b) {
    return std::string(a.View()).append(b);
  }
  friend std::string operator+(const GvgText& a, const char* b) { return std::string(a.View()).append(b); }

 private:
  char chars_[kCapacity] = {};
  uint8_t size_ = 0;
};
