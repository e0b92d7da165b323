#include "app/cli/ListFile.h"

#include <cstdint>
#include <new>
#include <variant>

#include "app/project/InputFileBytes.h"

namespace {

/// Far more than the longest list a controller takes (9999 events of a few
/// lines each), so that a device or a runaway file is refused, not read.
constexpr uint64_t kMaxListBytes = uint64_t{64} << 20;

}  // namespace

std::optional<std::string> ReadListFile(const std::string& path, std::string& why) {
  try {
    auto bytes = ReadInputFileBytes(path, kMaxListBytes, InputKind{"list file", nullptr});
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
