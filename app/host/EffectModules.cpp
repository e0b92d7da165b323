#include "app/host/EffectModules.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "module/host/HostConstants.h"

namespace fs = std::filesystem;

namespace {

/// Our own effects, found when no folder has a description of that name.
struct BuiltInEffect {
  const char* fileName;
  const char* menuName;  // 8-bit, with its accelerator mark
};
constexpr BuiltInEffect kBuiltInEffects[] = {
    {"Dissolve.fx", "&Dissolve"}, {"Wipe.fx", "&Wipe"}, {"Fade.fx", "&Fade Through Black"},
    {"Push.fx", "&Push"},         {"Iris.fx", "&Iris"}, {"Slide.fx", "S&lide"},
};

/// A description is a few lines of JSON; anything larger is not one.
constexpr std::streamsize kMaxDescriptionBytes = 64 * 1024;

/// The resource number of a module's menu name.
constexpr int16_t kMenuNameResource = 1000;

/// The part of `path` after its last "/" or "\".
std::string FileNameOf(const char* path) {
  std::string text(path);
  size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

/// True for a name that can only be a file of the folder itself, and that
/// an EDL line can carry.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && !HasControlByte(name);
}

/// The regular files of `folder` called `name` (8-bit) with case ignored: an
/// exact match first, then the others in byte order, so that the choice never
/// depends on the order the folder lists them in.
std::vector<fs::path> FilesNamed(const std::string& folder, const std::string& name) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    bool lossy = false;
    auto entryName = Utf8To1252(it->path().filename().string(), &lossy);
    // A name the 8-bit set cannot hold would match unrelated names.
    if (!entryName || lossy || CompareIgnoringCase1252(entryName->c_str(), name.c_str()) != 0) continue;
    std::error_code typeError;
    if (it->is_regular_file(typeError)) found.emplace_back(*entryName, it->path());
  }
  std::sort(found.begin(), found.end(), [&name](const auto& a, const auto& b) {
    if ((a.first == name) != (b.first == name)) return a.first == name;
    return a.first < b.first;
  });
  std::vector<fs::path> files;
  files.reserve(found.size());
  for (auto& [entryName, path] : found) files.push_back(std::move(path));
  return files;
}

/// A menu name goes into one EDL note line.
bool IsMenuText(const std::string& text) { return !text.empty() && !HasControlByte(text); }

/// The 8-bit menu name of the description in `file`, or nothing when the
/// file is not a description.
std::optional<std::string> ReadMenuName(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(kMaxDescriptionBytes) + 1, '\0');
  in.read(text.data(), kMaxDescriptionBytes + 1);
  if (in.gcount() > kMaxDescriptionBytes) return std::nullopt;
  text.resize(static_cast<size_t>(in.gcount()));
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto menuName = json.find("menuName");
  if (menuName == json.end() || !menuName->is_string()) return std::nullopt;
  auto converted = Utf8To1252(menuName->get<std::string>());
  if (!converted || !IsMenuText(*converted)) return std::nullopt;
  return converted;
}

/// The built-in effect called `name` (8-bit) with case ignored, or null.
const BuiltInEffect* FindBuiltIn(const std::string& name) {
  for (const BuiltInEffect& effect : kBuiltInEffects) {
    if (CompareIgnoringCase1252(effect.fileName, name.c_str()) == 0) return &effect;
  }
  return nullptr;
}

}  // namespace

/// One resolved description, served as a module with the single resource TEXT 1000.
struct EffectModules::Description {
  std::string text;             // a 16-bit zero word, the menu name, a NUL
  ResourceEntry entry{};        // points into text
  ResourceTable table{};        // points at entry
  ModuleInstance instance = 0;  // 0 until first used
};

/// A resource copy the module may cut in place.
struct EffectModules::LentText {
  std::vector<char> bytes;
  ResourceData data{};
};

EffectModules::EffectModules() = default;

EffectModules::~EffectModules() = default;

EffectModules::Description* EffectModules::Keep(const SourceKey& key, const std::string& menuName) {
  std::unique_ptr<Description>& kept = descriptions_[key];
  if (kept == nullptr) kept = std::make_unique<Description>();
  kept->text.assign(2, '\0');
  kept->text += menuName;
  kept->text += '\0';
  kept->entry = {kCodeTEXT, kMenuNameResource, kept->text.data(), static_cast<int32_t>(kept->text.size())};
  kept->table = {&kept->entry, 1};
  return kept.get();
}

EffectModules::Description* EffectModules::Resolve(const std::string& name) {
  if (!IsPlainFileName(name)) return nullptr;
  for (const std::string& folder : folders_) {
    for (const fs::path& file : FilesNamed(folder, name)) {
      if (auto menuName = ReadMenuName(file)) return Keep({false, file.string()}, *menuName);
    }
  }
  const BuiltInEffect* builtIn = FindBuiltIn(name);
  return builtIn == nullptr ? nullptr : Keep({true, builtIn->fileName}, builtIn->menuName);
}

ModuleFileRef EffectModules::Open(const char* path) {
  Description* description = Resolve(FileNameOf(path));
  if (description == nullptr) return -1;
  // The lowest free handle: modules are closed after use, so handles stay small.
  ModuleFileRef file = 1;
  while (open_.count(file) != 0) {
    if (file == INT16_MAX) return -1;
    ++file;
  }
  open_[file] = description;
  return file;
}

std::optional<std::string> EffectModules::MenuNameOf(const char* path) {
  const Description* description = Resolve(FileNameOf(path));
  if (description == nullptr) return std::nullopt;
  // The text past its leading word, up to its NUL.
  return std::string(description->text.c_str() + 2);
}

ModuleInstance EffectModules::Use(ModuleFileRef file,
                                  const std::function<ModuleInstance(const ResourceTable*)>& load) {
  auto found = open_.find(file);
  if (found == open_.end()) return -1;
  Description* description = found->second;
  // One instance per description, however often it is opened.
  if (description->instance == 0) description->instance = load(&description->table);
  return description->instance;
}

void EffectModules::Close(ModuleFileRef file) { open_.erase(file); }

ResourceData* EffectModules::Lend(const ResourceEntry& entry) {
  if (entry.data == nullptr || entry.size < 2) return nullptr;
  auto copy = std::make_unique<LentText>();
  const auto* bytes = static_cast<const char*>(entry.data);
  copy->bytes.assign(bytes + 2, bytes + entry.size);
  copy->bytes.push_back('\0');
  copy->data.text = copy->bytes.data();
  ResourceData* data = &copy->data;
  lent_[data] = std::move(copy);
  return data;
}

void EffectModules::Return(ResourceData* data) { lent_.erase(data); }
