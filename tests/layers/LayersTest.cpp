#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/layers/LayerCheck.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A small table in the real one's manner: a bottom, a folder above it, one
// above that, and a host room that reaches the module through one header.
constexpr const char* kFixtureTable = R"(# bottom first
module/host
module/model   module/host
module/edl     module/model
module/export  module/edl
app/text       module/host
app/cli        app/text module/export/ExportEntry.h
)";

LayerTable Fixture() { return ParseLayerTable(kFixtureTable); }

// Checks one file that exists only in memory. The path matters as much as the text, since its
// folder decides what may be included.
std::vector<std::string> FaultsOf(const std::string& path, const std::string& text) {
  return IncludeFaults(Fixture(), {{path, text}});
}

}  // namespace

TEST(LayerCheck, ReadsTheTableInItsOrder) {
  LayerTable table = Fixture();
  ASSERT_EQ(table.entries.size(), 6u);
  EXPECT_EQ(table.entries[0].folder, "module/host");
  EXPECT_THAT(table.entries[0].uses, IsEmpty());
  EXPECT_EQ(table.entries[5].folder, "app/cli");
  EXPECT_THAT(table.entries[5].uses, ElementsAre("app/text", "module/export/ExportEntry.h"));
  EXPECT_EQ(table.entries[5].line, 7);
  EXPECT_THAT(TableFaults(table), IsEmpty());
}

TEST(LayerCheck, AllowsItsOwnFolderWhatItUsesAndWhatThoseUse) {
  // module/host is not listed for module/edl; it is reached through module/model. The <cstdint>
  // line is not looked at.
  EXPECT_THAT(FaultsOf("module/edl/WriteEdl.cpp",
                       "#include \"module/edl/WriteEdl.h\"\n"
                       "#include \"module/model/EventList.h\"\n"
                       "#include \"module/host/HostTypes.h\"\n"
                       "#include <cstdint>\n"),
              IsEmpty());
  // module/host is allowed through app/text, not through the header of module/export. The second
  // line also shows that spaces around '#' do not hide an include.
  EXPECT_THAT(FaultsOf("app/cli/main.cpp",
                       "#include \"module/export/ExportEntry.h\"\n"
                       "  #  include \"module/host/HostTypes.h\"\n"),
              IsEmpty());
}

// The two wrong-way includes a careless change could add: the list model
// calling the writer above it, and the module reaching into our host.
TEST(LayerCheck, CatchesAnIncludeOfALayerAbove) {
  EXPECT_THAT(
      FaultsOf("module/model/EventList.cpp",
               "#include \"module/model/EventList.h\"\n"
               "\n"
               "#include \"module/edl/WriteEdl.h\"\n"),
      ElementsAre("module/model/EventList.cpp:3: #include \"module/edl/WriteEdl.h\" crosses the layers: "
                  "module/model may use only module/host and what they use (cmake/layers.txt), not "
                  "module/edl"));
}

TEST(LayerCheck, CatchesTheModuleIncludingOurHost) {
  // The message is the fixed rule about app/, not the list of what module/host may use, because
  // that rule is tested first.
  EXPECT_THAT(FaultsOf("module/host/HostServices.h", "#pragma once\n#include \"app/text/Charset.h\"\n"),
              ElementsAre("module/host/HostServices.h:2: #include \"app/text/Charset.h\" crosses the layers: "
                          "module/ never includes app/ (cmake/layers.txt)"));
}

TEST(LayerCheck, AHeaderEntryAllowsThatHeaderAlone) {
  // Conversion.h shares its folder with the allowed header and is still refused. WriteEdl.h is
  // refused too: module/export uses module/edl, but a header entry does not pass that on.
  std::vector<std::string> faults = FaultsOf("app/cli/Command.cpp",
                                             "#include \"module/export/Conversion.h\"\n"
                                             "#include \"module/edl/WriteEdl.h\"\n");
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_THAT(faults[0], HasSubstr("app/cli/Command.cpp:1: #include \"module/export/Conversion.h\""));
  EXPECT_THAT(faults[1], HasSubstr("app/cli/Command.cpp:2: "));
  EXPECT_THAT(faults[1], HasSubstr("app/cli may use only app/text module/export/ExportEntry.h"));
}

TEST(LayerCheck, CatchesFoldersTheTableDoesNotKnow) {
  // An unknown folder is caught from both sides: here as the target of an include, and below as
  // the home of the file, where the include itself is not judged.
  EXPECT_THAT(
      FaultsOf("module/edl/A.cpp", "#include \"module/audio/BReel.h\"\n"),
      ElementsAre(HasSubstr("module/edl/A.cpp:1: #include \"module/audio/BReel.h\" crosses the layers: "
                            "module/audio is no folder of cmake/layers.txt")));
  EXPECT_THAT(FaultsOf("module/audio/B.cpp", "#include \"module/host/HostTypes.h\"\n"),
              ElementsAre("module/audio/B.cpp:1: its folder module/audio is no folder of cmake/layers.txt"));
}

TEST(LayerCheck, CatchesATableThatBreaksTheLayers) {
  // One fault for each rule on uses. app/text and module/model are listed above the lines that use
  // them, so those two pass the order rule and fail on the later ones; only app/import fails on
  // order.
  LayerTable table = ParseLayerTable(
      "module/host\n"
      "app/text      module/host\n"
      "module/model  module/host app/text\n"   // the module on our host
      "app/cli       app/text module/model\n"  // past the entry point
      "app/lists     app/import\n");           // a folder not listed above
  EXPECT_THAT(
      TableFaults(table),
      ElementsAre("cmake/layers.txt:3: module/model uses app/text: module/ never uses app/",
                  "cmake/layers.txt:4: app/cli uses module/model: app/ reaches the module only through "
                  "module/host and module/export/ExportEntry.h",
                  "cmake/layers.txt:5: app/lists uses app/import: app/import is no folder listed above "
                  "it"));
}

TEST(LayerCheck, TheRepositoryKeepsItsLayers) {
  // An unreadable table gives an empty text and so no entries. The table check would then pass,
  // but each source file would be reported as lying in an unknown folder.
  LayerTable table = ParseLayerTable(ReadText(GVEDL_SOURCE_DIR "/cmake/layers.txt"));
  EXPECT_THAT(TableFaults(table), IsEmpty());
  std::vector<SourceFile> files = ReadSources(GVEDL_SOURCE_DIR);
  // Read from the right place: the file the example fault would be in is there.
  ASSERT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const SourceFile& f) { return f.path == "module/model/EventList.cpp"; }));
  EXPECT_THAT(IncludeFaults(table, files), IsEmpty());
}

// The rooms of files and chunks stand below the host, so that the project
// loader needs neither dialogs nor settings: the table itself refuses an
// include back up.
TEST(LayerCheck, TheRepositoryTableRefusesTheLowerRoomsReachingUp) {
  LayerTable table = ParseLayerTable(ReadText(GVEDL_SOURCE_DIR "/cmake/layers.txt"));
  std::vector<std::string> faults =
      IncludeFaults(table, {{"app/project/Loader.cpp",
                             "#include \"app/chunks/ChunkStore.h\"\n"
                             "#include \"app/files/InputFile.h\"\n"
                             "#include \"app/host/AppHost.h\"\n"},
                            {"app/files/Output.cpp", "#include \"app/settings/SettingsStore.h\"\n"},
                            {"app/chunks/Tree.cpp", "#include \"app/files/StagedFile.h\"\n"}});
  EXPECT_THAT(faults,
              ElementsAre(HasSubstr("app/project/Loader.cpp:3: #include \"app/host/AppHost.h\" crosses"),
                          HasSubstr("app/files/Output.cpp:1: #include \"app/settings/SettingsStore.h\""),
                          HasSubstr("app/chunks/Tree.cpp:1: #include \"app/files/StagedFile.h\"")));
}

// The repository's own table keeps its rooms apart: the layout reaches the
// project format through that one header, and the reader toolkit stays
// below the readers that use it.
TEST(LayerCheck, TheRepositoryRefusesWrongWayIncludesOfItsRooms) {
  LayerTable table = ParseLayerTable(ReadText(GVEDL_SOURCE_DIR "/cmake/layers.txt"));
  struct Case {
    const char* file;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"app/import/TimelineLayout.cpp", "app/project/ProjectFormat.h", true},
      {"app/import/TimelineLayout.cpp", "app/project/ProjectLoader.h", false},
      {"app/import/OtioJson.cpp", "app/json/JsonNode.h", true},
      {"app/lists/ReadGvgList.cpp", "app/json/TextPosition.h", true},
      {"app/settings/SettingsStore.cpp", "app/json/JsonSyntax.h", true},
      {"app/json/JsonNode.cpp", "app/project/ProjectFormat.h", false},
      {"app/json/JsonNode.cpp", "app/import/OtioJson.h", false},
      {"app/text/MessageText.cpp", "app/json/TextPosition.h", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults =
        IncludeFaults(table, {{c.file, std::string("#include \"") + c.included + "\"\n"}});
    if (c.allowed) {
      EXPECT_THAT(faults, IsEmpty()) << c.file << " -> " << c.included;
    } else {
      EXPECT_THAT(faults, ElementsAre(HasSubstr("crosses the layers"))) << c.file << " -> " << c.included;
    }
  }
}
