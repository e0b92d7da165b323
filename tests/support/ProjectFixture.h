#pragma once
// Projects for tests, written as the JSON of our project files.

#include <string>

#include "app/project/ProjectLoader.h"
#include "module/settings/ExportSettings.h"
#include "tests/support/TestHost.h"

/// The project of `json` (named "test" unless it says otherwise); fails the
/// current test with the loader's message, and gives an empty tree, when it
/// does not load.
LoadedProject LoadTestProject(const std::string& json);

/// Makes `project` the host's open project, as loaded from "test.json".
void AttachProject(TestHost& host, LoadedProject& project);

/// The EDL that the module's conversion writes for `project` with
/// `settings` (their edlFile is the host's), through a folder named
/// `folderName` that is removed afterwards.
std::string ConvertedEdl(TestHost& host, LoadedProject& project, ExportSettings settings,
                         const std::string& folderName);
