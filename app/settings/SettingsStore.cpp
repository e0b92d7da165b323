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

#include "app/files/StagedFile.h"
#include "app/settings/EdlOutputChoices.h"
#include "app/text/Charset.h"

namespace {

using json = nlohmann::ordered_json;

/// A damaged settings file: where in it, and what is wrong there.
struct Damage {
  std::string place;
  std::string what;
};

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

/// The whole file at `path`; nothing when it does not exist, or, with
/// *error set, when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno != ENOENT) *error = FileFailure("cannot read", path, errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(descriptor, buffer, sizeof buffer)) != 0) {
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      *error = FileFailure("cannot read", path, errno);
      break;
    }
  }
  ::close(descriptor);
  if (!error->empty()) return std::nullopt;
  return text;
}

/// The JSON of a settings file's text.
json ParseSettingsFile(const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    size_t prefix = what.find("] ");
    throw Damage{"", prefix == std::string::npos ? what : what.substr(prefix + 2)};
  }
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

const json& Field(const json& entry, const std::string& place, const char* name) {
  auto found = entry.find(name);
  if (found == entry.end()) throw Damage{place, std::string("\"") + name + "\" is missing"};
  return *found;
}

uint32_t CodeFromJson(const json& entry, const std::string& place, const char* name) {
  const json& value = Field(entry, place, name);
  if (value.is_number_unsigned() && value.get<uint64_t>() <= 0xFFFFFFFFu) return value.get<uint32_t>();
  if (value.is_string() && value.get_ref<const std::string&>().size() == 4) {
    uint32_t code = 0;
    bool printable = true;
    for (char c : value.get_ref<const std::string&>()) {
      printable = printable && c >= 0x20 && c <= 0x7E;
      code = (code << 8) | static_cast<unsigned char>(c);
    }
    if (printable) return code;
  }
  throw Damage{place + "." + name, "expected four printable characters or a number"};
}

int32_t NumberFromJson(const json& entry, const std::string& place) {
  const json& value = Field(entry, place, "number");
  if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) {
    throw Damage{place + ".number", "expected a whole number of 32 bits"};
  }
  return value.get<int32_t>();
}

std::vector<uint8_t> BytesFromJson(const json& entry, const std::string& place) {
  const json& value = Field(entry, place, "bytes");
  if (!value.is_array()) throw Damage{place + ".bytes", "expected a list of bytes"};
  std::vector<uint8_t> bytes;
  for (const json& byte : value) {
    if (!byte.is_number_unsigned() || byte.get<uint64_t>() > 255) {
      throw Damage{place + ".bytes[" + std::to_string(bytes.size()) + "]", "expected a byte, 0 to 255"};
    }
    bytes.push_back(byte.get<uint8_t>());
  }
  return bytes;
}

using Records = SettingsStore::Records;
using RecordKey = Records::key_type;

constexpr RecordKey kChoicesKey{kChoicesCode, kChoicesType, kChoicesNumber};

/// The list of records, each with its code, type, number and bytes: the
/// whole file in its first form, and the records other than the choices now.
Records RecordListFromJson(const json& document, const std::string& at) {
  if (!document.is_array()) throw Damage{at, "expected a list of records"};
  Records records;
  for (size_t i = 0; i < document.size(); ++i) {
    std::string place = at + "[" + std::to_string(i) + "]";
    const json& entry = document[i];
    if (!entry.is_object()) throw Damage{place, "expected a record with code, type, number and bytes"};
    uint32_t code = CodeFromJson(entry, place, "code");
    uint32_t type = CodeFromJson(entry, place, "type");
    records[{code, type, NumberFromJson(entry, place)}] = BytesFromJson(entry, place);
  }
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
std::optional<EdlOutputChoices> ChoicesFromJson(const json& named, std::string* why) {
  auto word = [&](const char* name, std::span<const ChoiceWord> words) -> int16_t {
    auto found = named.find(name);
    std::optional<int> value;
    if (found != named.end() && found->is_string()) value = ValueOf(words, found->get<std::string>());
    if (!value && why->empty())
      *why = std::string("\"") + name + "\" must be one of " + JoinWords(words, ", ");
    return static_cast<int16_t>(value.value_or(0));
  };
  auto flag = [&](const char* name) -> int16_t {
    auto found = named.find(name);
    if (found != named.end() && found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (why->empty()) *why = std::string("\"") + name + "\" must be true or false";
    return 0;
  };
  if (!named.is_object()) {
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

RecordsFile RecordsFromJson(const json& document) {
  RecordsFile file;
  if (document.is_array()) {
    // The first form: every record as a list of bytes.
    file.records = RecordListFromJson(document, "");
    auto found = file.records.find(kChoicesKey);
    if (found != file.records.end()) {
      file.choices = DecodeChoices(found->second, &file.why);
      file.records.erase(found);
    }
    return file;
  }
  if (!document.is_object()) throw Damage{"", "expected the remembered choices"};
  auto others = document.find(kOtherRecordsMember);
  if (others != document.end()) file.records = RecordListFromJson(*others, kOtherRecordsMember);
  file.records.erase(kChoicesKey);
  auto named = document.find(kChoicesMember);
  if (named != document.end()) file.choices = ChoicesFromJson(*named, &file.why);
  return file;
}

json RecordsToJson(const RecordsFile& file) {
  json document = json::object();
  if (file.choices) document[kChoicesMember] = ChoicesToJson(*file.choices);
  if (!file.records.empty()) document[kOtherRecordsMember] = RecordListToJson(file.records);
  return document;
}

// --- wipe codes -------------------------------------------------------------------

WipeCodeTable WipeCodesFromJson(const json& document) {
  if (!document.is_array() || document.size() != WipeCodeTable::kEntries) {
    throw Damage{"", "expected a list of " + std::to_string(WipeCodeTable::kEntries) + " codes"};
  }
  WipeCodeTable table;
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    const json& value = document[static_cast<size_t>(i)];
    bool lossy = true;
    auto code = value.is_string() ? Utf8To1252(value.get<std::string>(), &lossy) : std::nullopt;
    if (!code || lossy || !table.SetCode(i, *code)) {
      throw Damage{"[" + std::to_string(i) + "]", "expected a code of at most 4 printable characters"};
    }
  }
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
  std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) return fallback;
  try {
    return convert(ParseSettingsFile(*text));
  } catch (const Damage& damage) {
    *error = path + " is damaged" + (damage.place.empty() ? "" : " at " + damage.place) + ": " + damage.what +
             " (" + recovery + " starts it afresh)";
    return fallback;
  }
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

SettingsStore::SettingsStore(std::string folder) { SetFolder(folder); }

bool SettingsStore::SetFolder(const std::string& folder) {
  warning_.clear();
  std::string error;
  RecordsFile records;
  WipeCodeTable table;
  if (!folder.empty()) {
    std::string path = PathIn(folder, kRecordsFile);
    records = LoadFile(path, RecordsFile{}, RecordsFromJson, "gvedl settings --reset", &error);
    if (error.empty()) {
      table = LoadFile(PathIn(folder, kWipeCodesFile), table, WipeCodesFromJson, "gvedl wipe-codes --reset",
                       &error);
    }
    if (!records.why.empty()) {
      warning_ = path + ": the remembered choices are ignored (" + records.why + "); the defaults apply";
    }
  }
  if (!error.empty()) {
    error_ = error;
    return false;
  }
  folder_ = folder;
  records_ = std::move(records.records);
  if (records.choices) records_[kChoicesKey] = EncodeChoices(*records.choices);
  wipeCodes_ = table;
  error_.clear();
  choicesRead_.reset();
  return true;
}

std::optional<EdlOutputChoices> SettingsStore::RememberedChoices() const {
  auto found = records_.find(kChoicesKey);
  std::string why;
  return found == records_.end() ? std::nullopt : DecodeChoices(found->second, &why);
}

bool SettingsStore::Save(const char* file, const std::string& text) {
  if (folder_.empty()) return true;
  std::error_code failed;
  std::filesystem::create_directories(folder_, failed);
  if (failed) {
    error_ = "cannot create the settings folder " + folder_ + ": " + failed.message();
    return false;
  }
  // Through a new file beside the old one, which keeps its place until the
  // new one is whole. The new file's name is this run's own, so runs at once
  // never trip over each other: the last rename wins, and each file there
  // is whole.
  Result<size_t> written = ReplaceFile(PathIn(folder_, file), text);
  if (Succeeded(written)) return true;
  error_ = FailureOf(written).message;
  return false;
}

bool SettingsStore::SaveWipeCodes() {
  return Save(kWipeCodesFile, WipeCodesToJson(wipeCodes_).dump(2) + "\n");
}

bool SettingsStore::SaveRecords() {
  RecordsFile file{records_, RememberedChoices(), ""};
  // The choices go by name; a record of the choices' key that does not
  // decode stays with the others, as bytes.
  if (file.choices) file.records.erase(kChoicesKey);
  return Save(kRecordsFile, RecordsToJson(file).dump(2) + "\n");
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
  records_[{code, type, number}] = std::vector<uint8_t>(bytes, bytes + size);
  return SaveRecords();
}
