#pragma once
// Copying host texts into the module's fixed buffers.

#include <cstdint>

/// Copies at most capacity - 1 characters of `source` and a NUL; a longer
/// text is cut, never written past the buffer.
void CopyTextWithin(char* destination, const char* source, int32_t capacity);
