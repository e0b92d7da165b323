/*
 * Checks how the host turns the effect path a module asks for into a menu name: from descriptions
 * in the folders added to the host, taken in the order they were added, and then from a built-in
 * list. The tests write small JSON descriptions below a fresh folder and read names back through
 * the calls of a module: open, use, read the TEXT resource, release, close, and set the earlier
 * module current again. That order matters, because a used file becomes the current module and
 * resource reads go to whichever module is current.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "module/export/ExportEntry.h"
#include "module/host/HostConstants.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own host. The effects
// folder made here stays unknown to that host until a test calls AddFolder, which is why the
// built-in names can be tested alone.
class EffectModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTestFolder("effects");
    fs::create_directory(root / "effects");
  }

  void TearDown() override {
    // These counts run after each test body, so a test that forgets to close a file or release
    // lent data fails here even when its own expectations hold.
    EXPECT_EQ(host.Effects().OpenCount(), 0);
    EXPECT_EQ(host.Effects().LentCount(), 0);
    fs::remove_all(root);
  }

  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }

  /// The menu name the module would read for `path`, going through the
  /// host's calls in the module's order; nothing when the module falls back
  /// to the path.
  std::optional<std::string> MenuNameOf(const std::string& path) {
    ModuleInstance noted = host.GetResourceModule();
    ModuleFileRef file = host.OpenModuleFile(path.c_str(), 0, 0, 0, 0, 0);
    ModuleInstance instance = host.UseModuleFile(file);
    // Zero and -1 both mean that there is no module to read from. This return skips
    // CloseModuleFile, so the zero count in TearDown also checks that a failed lookup leaves no
    // file open.
    if (instance == 0 || instance == -1) {
      EXPECT_EQ(host.GetResourceModule(), noted) << "a failed use changes nothing";
      return std::nullopt;
    }
    EXPECT_EQ(host.GetResourceModule(), instance);
    std::optional<std::string> name;
    if (ResourceData* data = host.GetResourceData(kCodeTEXT, 1000);
        data != nullptr && data->text != nullptr) {
      // The text is copied into the string before the data goes back to the host, since the lent
      // buffer may not be read after its release.
      name = data->text;
      host.ReleaseResourceData(data);
    }
    host.CloseModuleFile(file);
    host.SetResourceModule(noted);
    return name;
  }

  AppHost host;
  fs::path root;
};

// No folder is added here, so the built-in list alone answers. The name is what follows the last
// slash or backslash, in any mix, and its case is ignored: D:\fx/sub\Slide.fx is looked up as
// Slide.fx. Without the extension, or with nothing after the last separator, there is no match.
TEST_F(EffectModulesTest, ResolvesBuiltInEffectsByFileName) {
  const struct {
    const char* path;
    std::optional<std::string> menuName;
  } kCases[] = {
      {"Dissolve.fx", "&Dissolve"},
      {"dISSOLVE.FX", "&Dissolve"},
      {"C:\\PROGRAMS\\FX\\wipe.fx", "&Wipe"},
      {"/usr/share/fx/Fade.fx", "&Fade Through Black"},
      {"D:\\fx/sub\\Slide.fx", "S&lide"},
      {"Unknown.fx", std::nullopt},
      {"Dissolve", std::nullopt},
      {"C:\\FX\\", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(MenuNameOf(c.path), c.menuName) << c.path;
}

// Ripple exists in both folders and the first one added wins. Push has no menuName and Iris has a
// line break in it, so both fall through to the built-in names, while Bad has an empty name and no
// built-in entry and so gives nothing. A missing folder between the two does not stop the search.
TEST_F(EffectModulesTest, FolderDescriptionsComeFirstInOrder) {
  Write("effects/Ripple.fx", R"({"menuName": "Welle &Über"})");
  Write("effects/dissolve.FX", "\xEF\xBB\xBF{\"menuName\": \"Soft Dissolve\", \"note\": 1}");
  Write("effects/Wipe.fx", "MZ\x90 not a description");
  Write("effects/Push.fx", R"({"name": "Push"})");
  Write("effects/Iris.fx", "{\"menuName\": \"Iris\\r\\n* forged note\"}");
  Write("effects/Bad.fx", R"({"menuName": ""})");
  Write("more/WIPE.fx", R"({"menuName": "Soft &Wipe"})");
  Write("more/Ripple.fx", R"({"menuName": "Shadowed"})");
  host.Effects().AddFolder((root / "effects").string());
  host.Effects().AddFolder((root / "missing").string());
  host.Effects().AddFolder((root / "more").string());

  // The UTF-8 name comes back in a single-byte encoding, where Ü is the byte DC. The literal is
  // split because the b and e that follow would otherwise be read as more digits of the hex
  // escape.
  EXPECT_EQ(MenuNameOf("C:\\FX\\RIPPLE.FX"),
            "Welle &\xDC"
            "ber");
  EXPECT_EQ(MenuNameOf("Dissolve.fx"), "Soft Dissolve");
  // A file that is no description is passed over: the next folder, then the built-in list.
  EXPECT_EQ(MenuNameOf("Wipe.fx"), "Soft &Wipe");
  EXPECT_EQ(MenuNameOf("Push.fx"), "&Push");
  EXPECT_EQ(MenuNameOf("Iris.fx"), "&Iris");
  EXPECT_EQ(MenuNameOf("Bad.fx"), std::nullopt);
}

// Only a regular file directly inside an added folder may answer. The paths try parent steps, an
// absolute path, a subfolder, a directory named like an effect and a link to a directory. None of
// these names is built in, so any answer would have to come from the disk.
TEST_F(EffectModulesTest, NeverOpensAnythingOutsideItsFolders) {
  const std::string secret = R"({"menuName": "Secret"})";
  Write("Secret.fx", secret);
  Write("effects/inner/Deep.fx", secret);
  fs::create_directory(root / "effects" / "Dir.fx");
  fs::create_symlink(root / "effects", root / "effects" / "Loop.fx");
  host.Effects().AddFolder((root / "effects").string());

  const std::string paths[] = {"../Secret.fx",
                               (root / "Secret.fx").string(),
                               "Secret.fx",
                               "inner/Deep.fx",
                               "inner\\..\\..\\Secret.fx",
                               "..",
                               ".",
                               "C:\\fx\\..",
                               "effects/.",
                               "Dir.fx",
                               "Loop.fx"};
  for (const std::string& path : paths) {
    EXPECT_EQ(host.OpenModuleFile(path.c_str(), 0, 0, 0, 0, 0), -1) << path;
    EXPECT_EQ(MenuNameOf(path), std::nullopt) << path;
  }
}

TEST_F(EffectModulesTest, LendsACopyTheModuleMayCut) {
  Write("effects/Long.fx", "{\"menuName\": \"" + std::string(300, 'L') + "\"}");
  host.Effects().AddFolder((root / "effects").string());
  ModuleInstance own = host.LoadModule(&ModuleResources());
  host.SetResourceModule(own);

  ModuleFileRef file = host.OpenModuleFile("Long.fx", 0, 0, 0, 0, 0);
  ModuleInstance instance = host.UseModuleFile(file);
  ASSERT_GT(instance, 0);
  EXPECT_NE(instance, own);
  EXPECT_EQ(host.GetResourceData(FourCharCode("TYPE"), 1000), nullptr);
  ResourceData* data = host.GetResourceData(kCodeTEXT, 1000);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data->text).size(), 300u);
  // Cuts the lent text to 259 characters. The full 300 read back further down show that the cut
  // reached neither the host's description nor a later loan.
  data->text[259] = '\0';
  host.ReleaseResourceData(data);
  host.CloseModuleFile(file);
  EXPECT_EQ(host.UseModuleFile(file), -1) << "a closed file";
  EXPECT_EQ(host.UseModuleFile(-1), -1);
  host.SetResourceModule(own);

  EXPECT_EQ(MenuNameOf("Long.fx"), std::string(300, 'L'));
  // The host's answer follows whichever module is current, our own included.
  EXPECT_EQ(MenuNameOf("Unknown.fx"), std::nullopt);
  ResourceData* ownName = host.GetResourceData(kCodeTEXT, 1000);
  ASSERT_NE(ownName, nullptr);
  EXPECT_STREQ(ownName->text, "Grass &Valley EDL");
  host.ReleaseResourceData(ownName);
}

// The description is read again at a later open, so the changed name shows, yet the file keeps the
// instance it was first given, also when asked for in another case.
TEST_F(EffectModulesTest, RereadsADescriptionWithoutNewInstances) {
  host.Effects().AddFolder((root / "effects").string());
  Write("effects/Ripple.fx", R"({"menuName": "One"})");
  ModuleFileRef file = host.OpenModuleFile("Ripple.fx", 0, 0, 0, 0, 0);
  ModuleInstance first = host.UseModuleFile(file);
  host.CloseModuleFile(file);
  Write("effects/Ripple.fx", R"({"menuName": "Two"})");
  EXPECT_EQ(MenuNameOf("ripple.fx"), "Two");
  file = host.OpenModuleFile("Ripple.fx", 0, 0, 0, 0, 0);
  EXPECT_EQ(host.UseModuleFile(file), first);
  host.CloseModuleFile(file);
}

}  // namespace

// Evil has no built-in entry to fall back on, unlike Iris above, so its name with a line break
// gives nothing. The second file has a fine description but a line break in its own file name, and
// is refused already at the open.
TEST_F(EffectModulesTest, NamesThatWouldBreakAnEdlLineResolveToNothing) {
  host.Effects().AddFolder((root / "effects").string());
  Write("effects/Evil.fx", "{\"menuName\": \"Evil\\r\\n0999 HACK\"}");
  Write("effects/Bad\nName.fx", "{\"menuName\": \"Fine\"}");
  EXPECT_EQ(MenuNameOf("Evil.fx"), std::nullopt);
  EXPECT_EQ(host.OpenModuleFile("Bad\nName.fx", 0, 0, 0, 0, 0), -1);
}
