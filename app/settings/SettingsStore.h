#pragma once
// The settings folder: the records the host keeps for modules (the five
// remembered dialog choices, by name) and the wipe-code table. Each lives in
// a small JSON file of the folder, read and checked when the folder is set
// and rewritten whole on every change, so the folder always holds the latest
// choices.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/settings/EdlOutputChoices.h"
#include "app/settings/WipeCodeTable.h"

/// The settings folder: `option` when given, else $GVEDL_SETTINGS, else
/// $XDG_CONFIG_HOME/gvedl, else $HOME/.config/gvedl; empty when none of these
/// is set (empty variables and a relative XDG_CONFIG_HOME count as not set).
std::string ResolveSettingsFolder(const std::optional<std::string>& option);

/// Forgets the remembered choices of `folder` (its records file goes, even a
/// damaged one); the failure, or empty.
std::string ForgetRememberedChoices(const std::string& folder);

class SettingsStore {
 public:
  /// File of the folder that holds the kept records.
  static constexpr const char* kRecordsFile = "records.json";
  /// File of the folder that holds the wipe-code table; without it, the defaults.
  static constexpr const char* kWipeCodesFile = "wipe-codes.json";

  /// A store in `folder` (see SetFolder); an empty folder keeps everything in memory only.
  explicit SettingsStore(const std::string& folder = "");

  /// Uses `folder` from now on and loads what it holds (a missing folder or
  /// file means nothing kept and the default table). False, with Error()
  /// saying why and the store left as it was, when a file there cannot be
  /// read or is damaged.
  bool SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }

  /// The table the module reads; after changing it, SaveWipeCodes() keeps the change.
  WipeCodeTable& WipeCodes() { return wipeCodes_; }
  const WipeCodeTable& WipeCodes() const { return wipeCodes_; }
  /// Writes the table to the folder, creating the folder if needed; false
  /// (see Error()) when it could not be written.
  bool SaveWipeCodes();

  /// Copies a kept record into `buffer`; false when none of that size is kept.
  bool ReadRecord(uint32_t code, uint32_t type, int32_t number, void* buffer, int32_t size);
  /// Keeps a record and writes all records to the folder, creating the folder
  /// if needed; false (see Error()) when it could not be stored.
  bool WriteRecord(uint32_t code, uint32_t type, int32_t number, const void* buffer, int32_t size);

  /// The latest failure to read or write the folder, one line naming the
  /// file; empty when there was none since the folder was set.
  const std::string& Error() const { return error_; }
  /// Remembered choices that were set aside when the folder was read (out of
  /// their values, or not the record the module writes), one line naming the
  /// file; empty when none were.
  const std::string& Warning() const { return warning_; }

  /// The EDL Output choices remembered now; nothing when none are.
  std::optional<EdlOutputChoices> RememberedChoices() const;
  /// Whether the EDL Output dialog will start from remembered choices rather
  /// than from its defaults.
  bool HasRememberedChoices() const { return RememberedChoices().has_value(); }
  /// The remembered choices the module read, as it read them; nothing when
  /// it has not read any (the dialog then starts from its defaults).
  const std::optional<EdlOutputChoices>& ChoicesRead() const { return choicesRead_; }

  /// The kept records by code, type and number.
  using Records = std::map<std::tuple<uint32_t, uint32_t, int32_t>, std::vector<uint8_t>>;

 private:
  bool Save(const char* file, const std::string& text);
  bool SaveRecords();

  std::string folder_;
  WipeCodeTable wipeCodes_;
  Records records_;
  std::string error_;
  std::string warning_;
  std::optional<EdlOutputChoices> choicesRead_;
};
