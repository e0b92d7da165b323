#include "app/cli/UsageError.h"

#include <algorithm>

namespace {

/// The number of single-character insertions, deletions, replacements and
/// swaps of neighbours that turn `a` into `b`.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string UsageError(const std::string& message, const std::string& command, const std::string& usage) {
  std::string name = command.empty() ? "gvedl" : "gvedl " + command;
  return "gvedl: " + message + "\nusage: " + name + " " + usage + "\nsee '" + name + " --help'\n";
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& known) {
  // A slip is a character or two, more in a long name, never half of it.
  size_t allowed = std::clamp<size_t>(typed.size() / 4, 1, 3);
  std::string nearest;
  size_t best = allowed + 1;
  for (const std::string& name : known) {
    size_t distance = EditDistance(typed, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string Suggestion(const std::string& typed, const std::vector<std::string>& known) {
  std::string nearest = NearestName(typed, known);
  return nearest.empty() ? "" : " (did you mean " + nearest + "?)";
}
