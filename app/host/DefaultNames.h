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
