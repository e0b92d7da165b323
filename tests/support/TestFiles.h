#pragma once
// Files the tests read: written outputs and the end-to-end case folders.

#include <filesystem>
#include <string>
#include <vector>

/// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

/// The case folders below `root` that hold a project.json, by name.
std::vector<std::string> EndToEndCases(const std::filesystem::path& root);

/// A case name as a test name: letters and digits kept, the rest "_".
std::string TestNameOf(const std::string& name);
