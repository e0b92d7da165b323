/*
 * Turns one project's JSON text into an EDL file under fixed settings, so that two builds given
 * the same input can be compared byte for byte. The text is loaded into a project, a local host is
 * bound around the conversion, and the output is committed only after the run has released its
 * memory blocks. The choices also travel as a line of four integers, so {2, 4, true, false}
 * becomes "2 4 1 0".
 */
#include "tests/differential/ExportForComparison.h"

#include <cstring>
#include <sstream>
#include <variant>

#include "app/host/AppHost.h"
#include "app/project/ProjectLoader.h"
#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"
#include "module/settings/ExportSettings.h"

std::string ChoicesText(const ComparisonChoices& choices) {
  std::ostringstream text;
  text << choices.audioProcessing << ' ' << choices.levelNotes << ' ' << (choices.dropFrame ? 1 : 0) << ' '
       << (choices.bRoll ? 1 : 0);
  return text.str();
}

bool ParseChoices(const std::string& text, ComparisonChoices* choices) {
  std::istringstream in(text);
  int audio = 0, notes = 0, drop = 0, bRoll = 0;
  // Fewer than four readable integers fail here, before `*choices` is touched.
  if (!(in >> audio >> notes >> drop >> bRoll)) return false;
  *choices =
      ComparisonChoices{static_cast<int16_t>(audio), static_cast<int16_t>(notes), drop != 0, bRoll != 0};
  return true;
}

std::string ExportForComparison(const std::string& json, const ComparisonChoices& choices,
                                const std::string& edlPath, bool moduleTexts) {
  Result<LoadedProject> load = LoadProjectText(json, "case.json");
  if (auto* message = std::get_if<Failure>(&load)) return message->message;
  LoadedProject& project = std::get<LoadedProject>(load);
  AppHost host;
  // The host gets a bare pointer to the store; `load`, declared earlier, outlives it.
  host.SetProject(project.store.get(), project.frameRate, project.name, "case.json");
  BindHost(&host);
  if (moduleTexts) host.SetResourceModule(host.LoadModule(&ModuleResources()));
  ExportSettings settings{};
  settings.hostReference = project.name.c_str();
  settings.startTime = TimeRecord{108000, static_cast<uint8_t>(choices.dropFrame ? 1 : 0),
                                  static_cast<uint8_t>(project.frameRate)};
  std::strcpy(settings.title, "COMPARED");
  settings.levelNotes = choices.levelNotes;
  settings.audioProcessing = choices.audioProcessing;
  settings.timebase = TimebaseOf(static_cast<int16_t>(project.frameRate));
  settings.createBRoll = choices.bRoll ? 1 : 0;
  settings.edlFile = host.Files().Create(edlPath);
  RunConversion(project.store->Root(), &settings);
  host.Files().Close(settings.edlFile);
  // Unbound before the returns below, since `host` is destroyed when the function ends.
  BindHost(nullptr);
  // Returning here skips the commit, so a run that leaves blocks yields no EDL.
  if (host.Memory().LiveBlocks() != 0) return std::to_string(host.Memory().LiveBlocks()) + " blocks left";
  // Outputs are staged: without the commit the host removes them when it
  // goes, and the comparison would see no EDL on either side.
  if (Result<size_t> committed = host.Files().Commit(); !Succeeded(committed))
    return FailureOf(committed).message;
  return "";
}
