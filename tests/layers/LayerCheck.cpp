/*
 * Compares the quoted includes of source files with a table of which folder may use which.
 * ParseLayerTable turns the table's text into entries, TableFaults checks the entries against one
 * another, and IncludeFaults checks files against them, following uses through other folders.
 * ReadSources collects the files from disk, but files made up in memory work as well. Faults
 * travel as text: the inner helpers return an empty string for "no fault", and the callers add the
 * file and line. Nothing is kept between calls apart from one compiled pattern.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Used in messages only; the caller reads the table and passes it in.
constexpr const char* kTableName = "cmake/layers.txt";

// The ending alone decides: a use ending in ".h" is a single header, and any other word is taken
// as a folder.
bool IsHeader(const std::string& use) { return use.ends_with(".h"); }

// rfind with position 0 tries only the start of the path. Callers pass the prefix with its slash,
// so "application/x" does not count as "app/".
bool StartsWith(const std::string& path, const char* prefix) { return path.rfind(prefix, 0) == 0; }

// "module/edl/WriteEdl.h" gives "module/edl"; a name without a slash gives an empty text.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// A use's folder: the folder itself, or the folder that holds a header.
std::string UsedFolder(const std::string& use) { return IsHeader(use) ? FolderOf(use) : use; }

// The result points into `table`, so it must not outlive it. If a folder is listed twice, the
// first entry counts.
const LayerEntry* FindEntry(const LayerTable& table, const std::string& folder) {
  for (const LayerEntry& entry : table.entries) {
    if (entry.folder == folder) return &entry;
  }
  return nullptr;
}

/// What code of `folder` may include: its own folder, each folder it uses
/// with everything that one may use in turn, and each single header it uses.
struct Allowed {
  std::set<std::string> folders;
  std::set<std::string> headers;
};

// For app/cli using app/text and one header of module/export, where app/text uses module/host, the
// folders become app/cli, app/text and module/host. A header's folder is not followed, so its
// neighbours and whatever that folder uses stay closed.
void AddUses(const LayerTable& table, const std::string& folder, Allowed* allowed) {
  // `folders` also records where the walk has been. Inserting before going deeper ends the
  // recursion even when the table has folders using each other.
  if (!allowed->folders.insert(folder).second) return;
  const LayerEntry* entry = FindEntry(table, folder);
  if (entry == nullptr) return;
  for (const std::string& use : entry->uses) {
    if (IsHeader(use)) {
      allowed->headers.insert(use);
    } else {
      AddUses(table, use, allowed);
    }
  }
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text.empty() ? "nothing" : text;
}

/// The fault of one include of a file in `folder`, or an empty text.
std::string IncludeFault(const LayerTable& table, const std::string& folder, const std::string& included) {
  // Comes before the lookups, so a module file including app/ gets this rule as its message
  // whatever the table says.
  if (StartsWith(folder, "module/") && StartsWith(included, "app/")) {
    return "module/ never includes app/ (" + std::string(kTableName) + ")";
  }
  // Also catches a quoted include without a folder, such as "WriteEdl.h": paths have to be written
  // from the root.
  if (!StartsWith(included, "module/") && !StartsWith(included, "app/")) {
    return "module/ and app/ include only files of module/ and app/";
  }
  std::string target = FolderOf(included);
  // The folder must be listed exactly; an entry for a parent folder does not cover its subfolders.
  if (FindEntry(table, target) == nullptr) return target + " is no folder of " + kTableName;
  Allowed allowed;
  AddUses(table, folder, &allowed);
  // The file's own folder is allowed without being listed as a use, since AddUses inserts it
  // first.
  if (allowed.folders.count(target) != 0 || allowed.headers.count(included) != 0) return "";
  // Uses the entry without a null check, so `folder` must be in the table; AddFileFaults makes
  // sure of that before calling.
  return folder + " may use only " + Joined(FindEntry(table, folder)->uses) + " and what they use (" +
         kTableName + "), not " + target;
}

/// The faults of one file's includes.
void AddFileFaults(const LayerTable& table, const SourceFile& file, std::vector<std::string>* faults) {
  std::string folder = FolderOf(file.path);
  if (FindEntry(table, folder) == nullptr) {
    faults->push_back(file.path + ":1: its folder " + folder + " is no folder of " + kTableName);
    return;
  }
  // Matches quoted includes only, with spaces allowed around the '#', so <vector> and the like
  // pass unchecked. It is static because compiling a regex for every file is slow.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::istringstream lines(file.text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) continue;
    std::string fault = IncludeFault(table, folder, match[1]);
    if (!fault.empty()) {
      faults->push_back(file.path + ":" + std::to_string(number) + ": #include \"" + match[1].str() +
                        "\" crosses the layers: " + fault);
    }
  }
}

/// The fault of `use` on the table's line of `entry`, or an empty text;
/// `above` holds the folders listed before it.
std::string UseFault(const LayerEntry& entry, const std::string& use, const std::set<std::string>& above) {
  // A header counts as listed when its folder is.
  if (above.count(UsedFolder(use)) == 0) return use + " is no folder listed above it";
  if (StartsWith(entry.folder, "module/") && StartsWith(use, "app/")) return "module/ never uses app/";
  bool intoModule = StartsWith(entry.folder, "app/") && StartsWith(use, "module/");
  // Compared as whole texts, so another header of module/export, or the folder itself, is a fault.
  if (intoModule && use != "module/host" && use != "module/export/ExportEntry.h") {
    return "app/ reaches the module only through module/host and module/export/ExportEntry.h";
  }
  return "";
}

}  // namespace

LayerTable ParseLayerTable(const std::string& text) {
  LayerTable table;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string folder;
    // Blank and comment lines are skipped but still counted, so `line` matches the line in the
    // file.
    if (!(words >> folder) || folder[0] == '#') continue;
    LayerEntry entry{folder, {}, number};
    for (std::string use; words >> use;) entry.uses.push_back(use);
    table.entries.push_back(entry);
  }
  return table;
}

std::vector<std::string> TableFaults(const LayerTable& table) {
  std::vector<std::string> faults;
  std::set<std::string> above;
  for (const LayerEntry& entry : table.entries) {
    for (const std::string& use : entry.uses) {
      std::string fault = UseFault(entry, use, above);
      if (!fault.empty()) {
        faults.push_back(std::string(kTableName) + ":" + std::to_string(entry.line) + ": " + entry.folder +
                         " uses " + use + ": " + fault);
      }
    }
    // Inserted only after the entry's own uses were checked, so a folder that names itself is a
    // fault. For a repeated folder, the later line is reported.
    if (!above.insert(entry.folder).second) {
      faults.push_back(std::string(kTableName) + ":" + std::to_string(entry.line) + ": " + entry.folder +
                       " is listed twice");
    }
  }
  return faults;
}

std::vector<std::string> IncludeFaults(const LayerTable& table, const std::vector<SourceFile>& files) {
  std::vector<std::string> faults;
  for (const SourceFile& file : files) AddFileFaults(table, file, &faults);
  return faults;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<SourceFile> ReadSources(const std::filesystem::path& root) {
  std::vector<SourceFile> files;
  for (const char* top : {"module", "app"}) {
    // A missing top folder is passed over where the iterator would throw, so a wrong root gives an
    // empty list and no error.
    if (!std::filesystem::is_directory(root / top)) continue;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root / top)) {
      std::string extension = item.path().extension().string();
      if (!item.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      // generic_string writes forward slashes on any platform, which the prefix and folder helpers
      // rely on.
      std::string path = std::filesystem::relative(item.path(), root).generic_string();
      files.push_back({path, ReadText(item.path())});
    }
  }
  // Directory iteration has no fixed order; sorting keeps the fault list the same from run to run.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}
