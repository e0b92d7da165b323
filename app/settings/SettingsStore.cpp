#include "app/settings/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>

#include "app/files/FileLock.h"
#include "app/files/InputFile.h"
#include "app/files/StagedFile.h"
#include "app/json/JsonNode.h"
#include "app/json/JsonSyntax.h"
#include "app/settings/EdlOutputChoices.h"
#include "app/text/Charset.h"

namespace {

using json = nlohmann::ordered_json;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string PathIn(const std::string& folder, const char* file) {
  return (std::filesystem::path(folder) / file).string();
}

std::string FileFailure(const char* doing, const std::string& path, int error) {
  return std::string(doing) + " " + path + ": " + std::strerror(error);
}

// --- files ------------------------------------------------------------------

/// Every settings file is small: a file far larger is no settings file, and
/// is refused before it is read.
constexpr uint64_t kMaxSettingsFileBytes = uint64_t{1} << 20;

/// The whole file at `path`, read as inputs are (a regular file only, of at
/// most kMaxSettingsFileBytes, opened without waiting on a pipe); nothing
/// when it does not exist, or, with *error set to why (in words that follow
/// its path), when it cannot be read.
std::optional<std::string> ReadSettingsFile(const std::string& path, std::string* error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
  Result<std::string> text =
      ReadInputText(path, kMaxSettingsFileBytes, InputKind{"settings file", nullptr, true});
  if (Succeeded(text)) return std::move(std::get<std::string>(text));
  *error = FailureOf(text).message;
  return std::nullopt;
}

/// The JSON of a settings file's text, parsed by `parser`; text that is not
/// JSON is refused in the words of the parser that counts lines.
JsonValue ParseSettingsFile(simdjson::dom::parser& parser, const std::string& text) {
  JsonValue root;
  simdjson::error_code error = parser.parse(simdjson::padded_string(text)).get(root);
  if (error == simdjson::SUCCESS) return root;
  if (std::optional<JsonSyntaxError> syntax = FirstSyntaxError(text)) Refuse("", syntax->message);
  Refuse("", std::string("invalid JSON: ") + simdjson::error_message(error));
}

// --- records ------------------------------------------------------------------

/// A four-character code as its text when it is printable, else as its number.
json CodeToJson(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E) return code;
    text += static_cast<char>(c);
  }
  return text;
}

/// The field `name` of a record, which must be there.
JsonNode Present(const JsonNode& entry, const char* name) {
  std::optional<JsonNode> field = entry.Field(name);
  if (!field) entry.Refuse(std::string("\"") + name + "\" is missing");
  return *field;
}

/// A non-negative integer of 64 bits.
std::optional<uint64_t> UnsignedOf(const JsonNode& node) {
  uint64_t number = 0;
  if (!node.Value().is_uint64() || node.Value().get(number) != simdjson::SUCCESS) return std::nullopt;
  return number;
}

uint32_t CodeFromJson(const JsonNode& entry, const char* name) {
  JsonNode value = Present(entry, name);
  std::optional<uint64_t> number = UnsignedOf(value);
  if (number && *number <= 0xFFFFFFFFu) return static_cast<uint32_t>(*number);
  std::string_view text;
  if (value.Value().get(text) == simdjson::SUCCESS && text.size() == 4) {
    uint32_t code = 0;
    bool printable = true;
    for (char c : text) {
      printable = printable && c >= 0x20 && c <= 0x7E;
      code = (code << 8) | static_cast<unsigned char>(c);
    }
    if (printable) return code;
  }
  value.Refuse("expected four printable characters or a number");
}

int32_t NumberFromJson(const JsonNode& entry) {
  JsonNode value = Present(entry, "number");
  int64_t number = 0;
  if (value.Value().get(number) != simdjson::SUCCESS || number < INT32_MIN || number > INT32_MAX) {
    value.Refuse("expected a whole number of 32 bits");
  }
  return static_cast<int32_t>(number);
}

std::vector<uint8_t> BytesFromJson(const JsonNode& entry) {
  JsonNode value = Present(entry, "bytes");
  if (!value.Value().is_array()) value.Refuse("expected a list of bytes");
  std::vector<uint8_t> bytes;
  value.ForEachElement([&bytes](const JsonNode& byte, size_t) {
    std::optional<uint64_t> number = UnsignedOf(byte);
    if (!number || *number > 255) byte.Refuse("expected a byte, 0 to 255");
    bytes.push_back(static_cast<uint8_t>(*number));
  });
  return bytes;
}

using Records = SettingsStore::Records;
using RecordKey = Records::key_type;

constexpr RecordKey kChoicesKey{kChoicesCode, kChoicesType, kChoicesNumber};
constexpr RecordKey kChosenKey{kChosenCode, kChosenType, kChoicesNumber};

/// The list of records, each with its code, type, number and bytes: the
/// whole file in its first form, and the records other than the choices now.
Records RecordListFromJson(const JsonNode& list) {
  if (!list.Value().is_array()) list.Refuse("expected a list of records");
  Records records;
  list.ForEachElement([&records](const JsonNode& entry, size_t) {
    if (!entry.Value().is_object()) entry.Refuse("expected a record with code, type, number and bytes");
    uint32_t code = CodeFromJson(entry, "code");
    uint32_t type = CodeFromJson(entry, "type");
    std::vector<uint8_t> bytes = BytesFromJson(entry);  // checked before the number, as ever
    records[{code, type, NumberFromJson(entry)}] = std::move(bytes);
  });
  return records;
}

json RecordListToJson(const Records& records) {
  json document = json::array();
  for (const auto& [key, bytes] : records) {
    const auto& [code, type, number] = key;
    json entry = json::object();
    entry["code"] = CodeToJson(code);
    entry["type"] = CodeToJson(type);
    entry["number"] = number;
    entry["bytes"] = bytes;
    document.push_back(std::move(entry));
  }
  return document;
}

// The choices by name, with the words of the command line's options.
constexpr const char* kChoicesMember = "edl-output";
constexpr const char* kOtherRecordsMember = "other-records";

json ChoicesToJson(const EdlOutputChoices& c) {
  json named = json::object();
  named["audio"] = WordOf(kAudioWords, c.audioProcessing).value_or("");
  named["level-notes"] = WordOf(kLevelNoteWords, c.levelNotes).value_or("");
  named["drop-frame"] = c.dropFrame != 0;
  named["b-roll"] = c.createBRoll != 0;
  named["b-roll-file"] = c.bRollInSeparateFile != 0;
  return named;
}

/// The record of named choices; nothing, with *why, when one is missing or
/// not one of its words.
std::optional<EdlOutputChoices> ChoicesFromJson(const JsonNode& named, std::string* why) {
  auto word = [&](const char* name, std::span<const ChoiceWord> words) -> int16_t {
    std::optional<JsonNode> found = named.Field(name);
    std::optional<int> value;
    std::string_view text;
    if (found && found->Value().get(text) == simdjson::SUCCESS) value = ValueOf(words, std::string(text));
    if (!value && why->empty())
      *why = std::string("\"") + name + "\" must be one of " + JoinWords(words, ", ");
    return static_cast<int16_t>(value.value_or(0));
  };
  auto flag = [&](const char* name) -> int16_t {
    std::optional<JsonNode> found = named.Field(name);
    bool set = false;
    if (found && found->Value().get(set) == simdjson::SUCCESS) return set ? 1 : 0;
    if (why->empty()) *why = std::string("\"") + name + "\" must be true or false";
    return 0;
  };
  if (!named.Value().is_object()) {
    *why = "expected the choices by name";
    return std::nullopt;
  }
  EdlOutputChoices choices{word("audio", kAudioWords), word("level-notes", kLevelNoteWords),
                           flag("drop-frame"), flag("b-roll"), flag("b-roll-file")};
  if (!why->empty()) return std::nullopt;
  return choices;
}

/// What records.json holds. The remembered choices come apart, checked:
/// a record that is not one the module wrote is set aside, with *why.
struct RecordsFile {
  Records records;  // without the choices
  std::optional<EdlOutputChoices> choices;
  std::string why;  // why remembered choices were set aside
};

RecordsFile RecordsFromJson(const JsonNode& document) {
  RecordsFile file;
  if (document.Value().is_array()) {
    // The first form: every record as a list of bytes.
    file.records = RecordListFromJson(document);
    auto found = file.records.find(kChoicesKey);
    if (found != file.records.end()) {
      file.choices = DecodeChoices(found->second, &file.why);
      file.records.erase(found);
    }
    return file;
  }
  if (!document.Value().is_object()) document.Refuse("expected the remembered choices");
  if (auto others = document.Field(kOtherRecordsMember)) file.records = RecordListFromJson(*others);
  file.records.erase(kChoicesKey);
  if (auto named = document.Field(kChoicesMember)) file.choices = ChoicesFromJson(*named, &file.why);
  return file;
}

json RecordsToJson(const RecordsFile& file) {
  json document = json::object();
  if (file.choices) document[kChoicesMember] = ChoicesToJson(*file.choices);
  if (!file.records.empty()) document[kOtherRecordsMember] = RecordListToJson(file.records);
  return document;
}

// --- wipe codes -------------------------------------------------------------------

WipeCodeTable WipeCodesFromJson(const JsonNode& document) {
  if (!document.Value().is_array() ||
      document.Elements().size() != static_cast<size_t>(WipeCodeTable::kEntries)) {
    document.Refuse("expected a list of " + std::to_string(WipeCodeTable::kEntries) + " codes");
  }
  WipeCodeTable table;
  document.ForEachElement([&table](const JsonNode& value, size_t i) {
    bool lossy = true;
    std::string_view text;
    auto code =
        value.Value().get(text) == simdjson::SUCCESS ? Utf8To1252(std::string(text), &lossy) : std::nullopt;
    if (!code || lossy || !table.SetCode(static_cast<int>(i), *code)) {
      value.Refuse("expected a code of 1 to 4 characters of 7-bit ASCII, the first not a blank");
    }
  });
  return table;
}

json WipeCodesToJson(const WipeCodeTable& table) {
  json document = json::array();
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) document.push_back(Utf8From1252(table.Code(i)));
  return document;
}

/// What a settings file holds, read by `convert`; `fallback` when the file
/// does not exist. A damaged file's error ends with `recovery`, the command
/// that starts it afresh.
template <typename Value, typename Convert>
Value LoadFile(const std::string& path, Value fallback, Convert convert, const char* recovery,
               std::string* error) {
  std::optional<std::string> text = ReadSettingsFile(path, error);
  if (!error->empty()) *error = path + " " + *error + " (" + recovery + " starts it afresh)";
  if (!text) return fallback;
  Result<Value> read = CatchRefusal<Value>(
      [&] {
        simdjson::dom::parser parser;
        return convert(JsonNode::Top(ParseSettingsFile(parser, *text), ""));
      },
      [&](const Refusal& damage) {
        return path + " is damaged" + (damage.place.empty() ? "" : " at " + damage.place) + ": " +
               damage.what + " (" + recovery + " starts it afresh)";
      });
  if (auto* failure = std::get_if<::Failure>(&read)) {
    *error = failure->message;
    return fallback;
  }
  return std::move(std::get<Value>(read));
}

}  // namespace

std::string ResolveSettingsFolder(const std::optional<std::string>& option) {
  if (option) return *option;
  if (auto folder = Variable("GVEDL_SETTINGS")) return *folder;
  if (auto config = Variable("XDG_CONFIG_HOME"); config && config->front() == '/')
    return PathIn(*config, "gvedl");
  if (auto home = Variable("HOME")) return PathIn(*home, ".config/gvedl");
  return "";
}

std::string ForgetRememberedChoices(const std::string& folder) {
  std::string path = PathIn(folder, SettingsStore::kRecordsFile);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return "";
  return FileFailure("cannot remove", path, errno);
}

// A folder that cannot be read leaves the store without one; SetFolder says why.
SettingsStore::SettingsStore(const std::string& folder) { static_cast<void>(SetFolder(folder)); }

namespace {

constexpr const char* kRecordsRecovery = "gvedl settings --reset";
constexpr const char* kWipeCodesRecovery = "gvedl wipe-codes --reset";

RecordsFile LoadRecords(const std::string& folder, std::string* error) {
  return LoadFile(PathIn(folder, SettingsStore::kRecordsFile), RecordsFile{}, RecordsFromJson,
                  kRecordsRecovery, error);
}

WipeCodeTable LoadWipeCodes(const std::string& folder, std::string* error) {
  return LoadFile(PathIn(folder, SettingsStore::kWipeCodesFile), WipeCodeTable(), WipeCodesFromJson,
                  kWipeCodesRecovery, error);
}

/// All records of `file`, the remembered choices among them as bytes.
Records AllRecords(RecordsFile file) {
  if (file.choices) file.records[kChoicesKey] = EncodeChoices(*file.choices);
  return std::move(file.records);
}

std::string RecordsText(const Records& records) {
  RecordsFile file{records, std::nullopt, ""};
  auto found = file.records.find(kChoicesKey);
  std::string why;
  // The choices go by name; a record of the choices' key that does not
  // decode stays with the others, as bytes.
  if (found != file.records.end()) file.choices = DecodeChoices(found->second, &why);
  if (file.choices) file.records.erase(kChoicesKey);
  return RecordsToJson(file).dump(2) + "\n";
}

}  // namespace

Result<Done> SettingsStore::SetFolder(const std::string& folder, Afresh afresh) {
  warning_.clear();
  std::string error;
  RecordsFile records;
  WipeCodeTable table;
  if (!folder.empty()) {
    if (afresh != Afresh::kRecords) records = LoadRecords(folder, &error);
    if (error.empty() && afresh != Afresh::kWipeCodes) table = LoadWipeCodes(folder, &error);
    if (!records.why.empty()) {
      warning_ = PathIn(folder, kRecordsFile) + ": the remembered choices are ignored (" + records.why +
                 "); the defaults apply";
    }
  }
  if (!error.empty()) return InputFailure(error);
  folder_ = folder;
  records_ = AllRecords(std::move(records));
  if (choicesAside_) {
    records_.erase(kChoicesKey);
    records_.erase(kChosenKey);
  }
  written_.clear();
  wipeCodes_ = table;
  choicesRead_.reset();
  return Done{};
}

std::optional<EdlOutputChoices> SettingsStore::RememberedChoices() const {
  auto found = records_.find(kChoicesKey);
  std::string why;
  return found == records_.end() ? std::nullopt : DecodeChoices(found->second, &why);
}

Result<Done> SettingsStore::UnderLock(const std::function<Result<Done>()>& change) const {
  if (folder_.empty()) return change();
  std::error_code failed;
  std::filesystem::create_directories(folder_, failed);
  if (failed) return OutputFailure("cannot create the settings folder " + folder_ + ": " + failed.message());
  Result<FileLock> lock = FileLock::Take(PathIn(folder_, kLockFile));
  if (!Succeeded(lock)) return FailureOf(lock);
  return change();
}

Result<Done> SettingsStore::Save(const char* file, const std::string& text) const {
  if (folder_.empty()) return Done{};
  // Through a new file beside the old one, which keeps its place until the
  // new one is whole: a run killed while it writes leaves the old file.
  Result<size_t> written = ReplaceFile(PathIn(folder_, file), text);
  if (!Succeeded(written)) return FailureOf(written);
  return Done{};
}

Result<Done> SettingsStore::ChangeWipeCodes(bool fromDefaults,
                                            const std::function<void(WipeCodeTable&)>& change) {
  return UnderLock([&]() -> Result<Done> {
    std::string error;
    WipeCodeTable table = fromDefaults      ? WipeCodeTable()
                          : folder_.empty() ? wipeCodes_
                                            : LoadWipeCodes(folder_, &error);
    if (!error.empty()) return InputFailure(error);
    change(table);
    Result<Done> saved = Save(kWipeCodesFile, WipeCodesToJson(table).dump(2) + "\n");
    if (Succeeded(saved)) wipeCodes_ = table;
    return saved;
  });
}

Result<Done> SettingsStore::SaveWipeCodes() {
  WipeCodeTable edited = wipeCodes_;
  return ChangeWipeCodes(true, [&edited](WipeCodeTable& table) { table = edited; });
}

Result<Done> SettingsStore::KeepRecords() {
  if (written_.empty()) return Done{};
  Result<Done> kept = UnderLock([&]() -> Result<Done> {
    std::string error;
    Records records = folder_.empty() ? Records() : AllRecords(LoadRecords(folder_, &error));
    if (!error.empty()) return InputFailure(error);
    for (const auto& key : written_) records[key] = records_.at(key);
    return Save(kRecordsFile, RecordsText(records));
  });
  if (Succeeded(kept)) written_.clear();
  return kept;
}

void SettingsStore::SetChoicesAside() {
  // Choices neither read nor kept: a word that the stored ones are damaged is moot.
  warning_.clear();
  for (const RecordKey& key : {kChoicesKey, kChosenKey}) {
    records_.erase(key);
    written_.erase(key);
  }
  choicesAside_ = true;
}

void SettingsStore::KeepChoicesAs(const std::optional<EdlOutputChoices>& choices, uint8_t chosen) {
  if (!choices) {
    for (const RecordKey& key : {kChoicesKey, kChosenKey}) {
      records_.erase(key);
      written_.erase(key);
    }
    return;
  }
  std::vector<uint8_t> record = EncodeChoices(*choices);
  WriteRecord(kChoicesCode, kChoicesType, kChoicesNumber, record.data(), static_cast<int32_t>(record.size()));
  WriteRecord(kChosenCode, kChosenType, kChoicesNumber, &chosen, 1);
}

uint8_t SettingsStore::ChosenOfRemembered() const {
  if (!RememberedChoices()) return 0;
  auto found = records_.find(kChosenKey);
  if (found == records_.end() || found->second.size() != 1) return kChosenAll;
  return static_cast<uint8_t>(found->second[0] & kChosenAll);
}

bool SettingsStore::ReadRecord(uint32_t code, uint32_t type, int32_t number, void* buffer, int32_t size) {
  auto found = records_.find({code, type, number});
  if (found == records_.end() || found->second.size() != static_cast<size_t>(size)) return false;
  std::memcpy(buffer, found->second.data(), static_cast<size_t>(size));
  if (found->first == kChoicesKey) choicesRead_ = RememberedChoices();
  return true;
}

bool SettingsStore::WriteRecord(uint32_t code, uint32_t type, int32_t number, const void* buffer,
                                int32_t size) {
  if (size < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  RecordKey key{code, type, number};
  records_[key] = std::vector<uint8_t>(bytes, bytes + size);
  // Set aside, the choices live for this run only.
  if (!(choicesAside_ && (key == kChoicesKey || key == kChosenKey))) written_.insert(key);
  return true;
}
