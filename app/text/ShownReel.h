#pragma once
// The reel a file shows in the EDL, as the export module makes it: its reel
// text up to the first blank, at most 15 bytes, in capitals, a default
// UND001-style name when that is empty; of which the list's reel field holds
// the first six characters, with 8-bit ones written as '*'. The project
// checks, the importers and the reel table all ask this one place.

#include <string>
#include <string_view>

/// How many bytes of a reel the module keeps: a 16-byte field with its NUL.
inline constexpr size_t kModuleReelBytes = 15;

/// How many characters of a reel the EDL's reel field shows.
inline constexpr size_t kShownReelWidth = 6;

/// The module's reel name of a file whose REEL holds `reel` (8-bit): up to
/// the first blank or NUL, at most 15 bytes, upper-cased. Empty when that
/// leaves nothing: the file then takes DefaultReelName.
std::string ModuleReelName(std::string_view reel);

/// The default name of the `number`th (from 1) file without a reel name:
/// UND001, UND002, ...; a number of more than six digits keeps its last six.
std::string DefaultReelName(int number);

/// What the EDL's reel field shows of a module reel name: its first six
/// characters, each 8-bit one as '*'.
std::string ShownReel(std::string_view moduleName);

/// True for a character the reel field can show as it is: printable 7-bit,
/// no blank (a blank ends the name, an 8-bit one is written '*').
bool IsReelCharacter(char c);
