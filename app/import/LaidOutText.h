#pragma once
// The compact text of a laid-out project document for the project loader.
// The document keeps its keys in the order of their names, so its own dump
// has a track's items before its id and type and the clips before the files,
// which the loader's one pass cannot follow; this text has every object's
// keys in the project format's order instead, and is otherwise the dump.

#include <nlohmann/json.hpp>
#include <string>

/// `document` as compact JSON, each object's keys in the project format's
/// order, keys the format does not name after those, in their own order.
std::string LaidOutText(const nlohmann::json& document);
