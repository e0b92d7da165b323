#pragma once
// The EDL's title on its way into the list: the dialog takes the project's
// name (its first 63 bytes) unless --title gives one, and the list holds
// the first 70 characters of it, in capitals, with "*" for each character
// beyond ASCII. What is cut or changed is said before anything is written.

#include <optional>
#include <string>

#include "app/text/Warnings.h"

/// The title line the list will hold for `given` (--title, UTF-8) or else
/// the project's name; "UNTITLED" when it is empty.
std::string WrittenTitle(const std::optional<std::string>& given, const std::string& projectName);

/// Appends to `*warnings` a warning for a title that is cut, or whose
/// characters the list cannot hold.
void AddTitleWarnings(const std::optional<std::string>& given, const std::string& projectName,
                      Warnings* warnings);
