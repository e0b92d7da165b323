#pragma once
// Files the tests read: written outputs and the end-to-end case folders.

#include <filesystem>
#include <string>
#include <vector>

/// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

/// The case folders below `root` that hold a project.json, by name.
std::vector<std::string> EndToEndCases(const std::filesystem::path& root);

/// The case folders below `root` whose input is a timeline of another tool
/// (an .otio file, or an .edl file other than the expected ones), by name.
std::vector<std::string> ImportCases(const std::filesystem::path& root);

/// The input of the case folder `dir`: its project.json, else its timeline
/// of another tool; empty when it has neither.
std::filesystem::path CaseInput(const std::filesystem::path& dir);

/// The further options of an end-to-end case (its `args` file, read as a
/// shell reads one line of words in single or double quotes), with @DIR@
/// standing for the case folder; none when it has no such file.
std::vector<std::string> CaseArguments(const std::filesystem::path& caseFolder);

/// A case name as a test name: letters and digits kept, the rest "_".
std::string TestNameOf(const std::string& name);

/// Checks a case's `warnings` file against the standard error of its run,
/// "@DIR@" in the file standing for `caseFolder`. A file that is empty or
/// whose lines all begin "gvedl: warning:" must be exactly the warning lines
/// printed, in order; an older file's lines need only appear somewhere.
void ExpectCaseWarnings(const std::filesystem::path& caseFolder, const std::string& stderrText);
