#pragma once
// The one place where tests make their working folders.

#include <filesystem>
#include <string>

/// A new, empty folder for a test below the system's temporary folder,
/// "gvedl-NAME-PID" (one of that name left by an earlier run is removed
/// first). The test removes it when it is done.
std::filesystem::path FreshTestFolder(const std::string& name);
