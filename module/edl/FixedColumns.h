#pragma once
// Filling fixed-column records: blank-filled buffers, texts left-aligned,
// numbers right-aligned into zero-filled fields. Columns count from 1.

#include <cstdint>

/// Copies at most `width` characters of the NUL-terminated `text` into
/// `line` from `column`; the rest of the field is left as it was.
void PutText(char* line, int32_t column, const char* text, int32_t width);

/// `value` in decimal, right-aligned over `width` zeros from `column`. A
/// text longer than the field keeps its last `width` characters, so a
/// number never spills into the next field.
void PutDigits(char* line, int32_t column, int32_t width, int32_t value);
