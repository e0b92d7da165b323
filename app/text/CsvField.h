#pragma once
// Fields of the comma-separated tables gvedl writes (the reel tables).

#include <string>

/// `text` as one field: quoted, its quotes doubled, when it holds a comma,
/// a quote or a line break; else as it is.
std::string CsvField(const std::string& text);
