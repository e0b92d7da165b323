#include "app/cli/InputText.h"

#include <new>
#include <variant>

#include "app/project/InputFileBytes.h"

namespace {

/// 9999 events of a few lines each are well under a megabyte: a device or a
/// runaway file is refused, not read.
constexpr uint64_t kMaxListBytes = uint64_t{64} << 20;

}  // namespace

std::optional<std::string> ReadInputText(const std::string& path, uint64_t maxBytes, const char* noun,
                                         const char* limitOption, std::string& why) {
  try {
    auto bytes = ReadInputFileBytes(path, maxBytes, InputKind{noun, limitOption});
    if (auto* refusal = std::get_if<InputRefusal>(&bytes)) {
      why = refusal->why;
      return std::nullopt;
    }
    const auto& padded = std::get<simdjson::padded_string>(bytes);
    return std::string(padded.data(), padded.size());
  } catch (const std::bad_alloc&) {
    why = "not enough memory to read it";
    return std::nullopt;
  }
}

std::optional<std::string> ReadListFile(const std::string& path, std::string& why) {
  return ReadInputText(path, kMaxListBytes, "list file", nullptr, why);
}
