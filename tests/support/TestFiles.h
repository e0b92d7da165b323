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

/// The warnings standard error `errors` holds: each "gvedl: warning: " line
/// without that prefix, in order, with the case folder `caseFolder` and its
/// "/" left out of the paths named (so a case reads "list.edl:7: ..."); an
/// empty `caseFolder` leaves them as printed.
std::vector<std::string> WarningsPrinted(const std::string& errors, const std::filesystem::path& caseFolder);

/// The warnings a case folder's `warnings` file states, one a line (an
/// empty file: none). Every case has one; a missing file reads as the line
/// "<no warnings file>", which no run prints.
std::vector<std::string> WarningsExpected(const std::filesystem::path& caseFolder);

/// Where two warning lists first part: empty when they are the same, else
/// the place and both lists in full.
std::string WarningsDiffer(const std::vector<std::string>& expected, const std::vector<std::string>& printed);
