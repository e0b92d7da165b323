#pragma once
// The output names our host offers: a project's name becomes a file name in
// the current folder, whatever characters it holds.

#include <string>

/// A bare file name made of `stem` (8-bit text): path separators, control
/// characters and the characters common file systems refuse (\ / : * ? " < >
/// |) become "_", leading dots and blanks go; "UNTITLED" when nothing is left.
std::string SafeFileStem(const std::string& stem);

/// The module's offered default (the project's name, upper-cased, with ".EDL"
/// and maybe ".BREEL" behind it), its name part made safe by SafeFileStem.
std::string SafeDefaultName(const std::string& offered);

/// The EDL's name when no name is given: `projectName` upper-cased, with
/// ".EDL", made safe by SafeDefaultName, as the module offers it.
std::string DefaultEdlName(const std::string& projectName);

/// Whether `name` (UTF-8) would be the file `input` on a file system that
/// ignores case: the same folder and the same name but for case, or the
/// same file by identity. `cut.edl` meets `CUT.EDL`.
bool NamesInputIgnoringCase(const std::string& name, const std::string& input);

/// A default output name kept apart from the run's input: `name` itself, or,
/// where it would be `input` (NamesInputIgnoringCase), ".GVG" put before its
/// ".EDL": WIPE.EDL becomes WIPE.GVG.EDL, WIPE.EDL.BREEL WIPE.GVG.EDL.BREEL.
/// A B-reel name moves with its EDL's. An empty `input` (standard input) is no file.
std::string DefaultApartFromInput(const std::string& name, const std::string& input);

/// `name` with ".GVG" before its first ".EDL" (at its end when it has none).
std::string GvgDefaultName(const std::string& name);
