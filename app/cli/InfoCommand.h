#pragma once
// `gvedl info`: what an input holds, as an export would read it — its
// format, rate, start and length, each track and what the list makes of it,
// the reels, clips and transitions — and the warnings an export would print.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/ExportInput.h"

namespace CLI {
class App;
}

struct InfoOptions {
  std::string input;                          // the project or timeline file
  InputOptions read;                          // how it is read, as for export
  bool json = false;                          // one JSON document instead of lines
  std::optional<uint64_t> maxProjectSize;     // bytes; default kDefaultMaxProjectBytes
  std::optional<std::string> settingsFolder;  // the remembered choices an export would take
};

/// Adds the arguments and options of `gvedl info` to `command`, read into `options`.
void AddInfoOptions(CLI::App& command, InfoOptions& options);

/// Describes one input on `out`; the warnings an export would print go to
/// `err` as the export prints them. The exit status: kWritten, or kBadInput
/// when the input cannot be read (one line on `err`).
int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err);
