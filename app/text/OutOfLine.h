#pragma once
// An optional value kept behind a pointer: one pointer's room in the record
// that holds it where the value is absent, for the parts of a record that
// few records have. Timelines, lists and the runs of what they play hold
// their records by the ten thousand, so what every record carries inline is
// paid for in memory touched, copied and moved many times over; what few
// records have is better kept out of line.
//
// It reads as std::optional does (test it, `*`, `->`, assign a value, an
// optional or nullopt to it); copies copy the value, moves move the pointer.

#include <memory>
#include <optional>
#include <utility>

template <typename T>
class OutOfLine {
 public:
  OutOfLine() = default;
  // Not explicit, as std::optional's are not, so that assigning reads the same.
  OutOfLine(std::nullopt_t) {}
  OutOfLine(T value) : value_(std::make_unique<T>(std::move(value))) {}
  OutOfLine(std::optional<T> value) : value_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
  OutOfLine(const OutOfLine& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
  OutOfLine(OutOfLine&&) noexcept = default;
  OutOfLine& operator=(const OutOfLine& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    return *this;
  }
  OutOfLine& operator=(OutOfLine&&) noexcept = default;
  ~OutOfLine() = default;

  explicit operator bool() const { return value_ != nullptr; }
  // NOLINTNEXTLINE(readability-identifier-naming): named as std::optional names it
  bool has_value() const { return value_ != nullptr; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

  /// The value, or a T made empty where there is none, shared by all.
  const T& OrEmpty() const {
    static const T kEmpty{};
    return value_ ? *value_ : kEmpty;
  }
  /// The value, made empty first where there is none.
  T& Made() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }

 private:
  std::unique_ptr<T> value_;
};
