#pragma once
// One export of a project file's text with given choices, into a file, the
// same way for the product's module and for the reference build whose
// searches are the literal walks: the two files are compared byte for byte.

#include <cstdint>
#include <string>

struct ComparisonChoices {
  int16_t audioProcessing;  // 1 follows, 2 separately, 3 at end, 4 kept apart
  int16_t levelNotes;       // 1 to 4
  bool dropFrame;
  bool bRoll;  // the B-reel list, written after the main list
};

/// The choices as one line of text, and back; false for a line that is not one.
std::string ChoicesText(const ComparisonChoices& choices);
bool ParseChoices(const std::string& text, ComparisonChoices* choices);

/// Exports `json` into `edlPath`; "" when done, else what went wrong (a
/// project the loader refuses, or blocks left after the run). With
/// `moduleTexts` the module's own texts are loaded into the host as gvedl
/// loads them (channel names, key types, levels); without, those fields of
/// the list stay empty, which is all a comparison of two runs needs.
std::string ExportForComparison(const std::string& json, const ComparisonChoices& choices,
                                const std::string& edlPath, bool moduleTexts = false);
