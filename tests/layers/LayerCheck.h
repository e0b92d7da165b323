#pragma once
// The layer check: reads the table of cmake/layers.txt and tells every
// #include "..." of module/ and app/ that crosses it the wrong way. The build
// cannot: every library sees the whole tree, and static libraries never
// check that their symbols resolve.

#include <filesystem>
#include <string>
#include <vector>

/// One line of the table: a folder and what its code may use.
struct LayerEntry {
  std::string folder;             // e.g. "module/video"
  std::vector<std::string> uses;  // folders, or single headers ("module/export/ExportEntry.h")
  int line;                       // in the table, from 1
};

/// The table, in its order: a folder is listed after everything it uses.
struct LayerTable {
  std::vector<LayerEntry> entries;
};

/// The table written in `text` (comment lines start with '#').
LayerTable ParseLayerTable(const std::string& text);

/// Faults of the table itself, one line each: a use that is no folder listed
/// above, a module folder using app/, an app folder reaching into the
/// module other than through module/host and module/export/ExportEntry.h.
std::vector<std::string> TableFaults(const LayerTable& table);

/// A source file: its path from the repository root and its text.
struct SourceFile {
  std::string path;
  std::string text;
};

/// One line per include of `files` that the table does not allow, naming
/// the file, the line and the rule: "module/model/EventList.cpp:3: ...".
std::vector<std::string> IncludeFaults(const LayerTable& table, const std::vector<SourceFile>& files);

/// Every .h and .cpp file under root/module and root/app, paths from root.
std::vector<SourceFile> ReadSources(const std::filesystem::path& root);

/// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
