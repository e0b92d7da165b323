#pragma once
// The project loader's quick way: the document read once, front to back,
// each chunk made as its value is read, and no tree of the whole document
// kept. It vouches only for a document it takes whole; on any fault, and
// on an order of fields it cannot follow in one pass, it says nothing, and
// the tree loader, which words every refusal, reads the document again.

#include <simdjson.h>

#include <optional>
#include <string>

#include "app/project/ProjectLoader.h"

/// The project of `text`, named after `fileName` when it has no name of its
/// own; nothing when the pass cannot vouch for it. Running out of memory
/// throws std::bad_alloc.
std::optional<LoadedProject> LoadInOnePass(const simdjson::padded_string& text, const std::string& fileName);
