#pragma once
// The settings folder: the records the host keeps for modules (the five
// remembered dialog choices, by name) and the wipe-code table. Each lives in
// a small JSON file of the folder, read and checked when the folder is set
// and rewritten whole on every change, so the folder always holds the latest
// choices.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/settings/EdlOutputChoices.h"
#include "app/settings/WipeCodeTable.h"
#include "app/text/Result.h"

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

  /// File of the folder whose advisory lock every change of the folder
  /// holds, so that runs at once take turns and every change lands.
  static constexpr const char* kLockFile = "settings.lock";

  /// A file of the folder that SetFolder starts afresh instead of reading:
  /// what --reset does, so that a damaged or foreign file is no obstacle.
  enum class Afresh { kNone, kRecords, kWipeCodes };

  /// A store in `folder` (see SetFolder), or in none when it cannot be read
  /// (Folder() is then empty); an empty folder keeps everything in memory only.
  explicit SettingsStore(const std::string& folder = "");

  /// Uses `folder` from now on and loads what it holds (a missing folder or
  /// file means nothing kept and the default table; the `afresh` file is not
  /// read). Each file is read as an input is: a regular file of at most a
  /// megabyte, never waited on. Done; or, when a file there cannot be read
  /// or is damaged, why (naming the file and the command that starts it
  /// afresh), the store left as it was.
  Result<Done> SetFolder(const std::string& folder, Afresh afresh = Afresh::kNone);
  const std::string& Folder() const { return folder_; }

  /// The table the module reads; after changing it, SaveWipeCodes() keeps the change.
  WipeCodeTable& WipeCodes() { return wipeCodes_; }
  const WipeCodeTable& WipeCodes() const { return wipeCodes_; }
  /// Writes the table to the folder, creating the folder if needed; done,
  /// or why it could not be written.
  Result<Done> SaveWipeCodes();
  /// Changes the folder's table under the folder's lock: `change` is made to
  /// the table as the folder holds it now (the defaults when `fromDefaults`,
  /// which does not read the file), and the result written and used from
  /// now on. Runs that change different codes at once all keep theirs.
  Result<Done> ChangeWipeCodes(bool fromDefaults, const std::function<void(WipeCodeTable&)>& change);

  /// Copies a kept record into `buffer`; false when none of that size is kept.
  bool ReadRecord(uint32_t code, uint32_t type, int32_t number, void* buffer, int32_t size);
  /// Keeps a record in memory until KeepRecords(); false when `size` is negative.
  bool WriteRecord(uint32_t code, uint32_t type, int32_t number, const void* buffer, int32_t size);
  /// Writes the records kept since the folder was set into the folder's
  /// records file, under the folder's lock and over what the file holds
  /// now (so that another run's records stay), creating the folder if
  /// needed. Only a run that ended well calls it: a failed run leaves the
  /// remembered choices as they were.
  Result<Done> KeepRecords();

  /// Remembered choices that were set aside when the folder was read (out of
  /// their values, or not the record the module writes), one line naming the
  /// file; empty when none were.
  const std::string& Warning() const { return warning_; }

  /// For the rest of this run, the remembered EDL Output choices are neither
  /// read (the dialog shows its defaults) nor kept; the wipe codes still are.
  void SetChoicesAside();
  /// Makes `choices` the EDL Output choices that KeepRecords() keeps, with
  /// the kChosen* bits of those a user chose; nothing keeps none (the
  /// folder's stay as they are).
  void KeepChoicesAs(const std::optional<EdlOutputChoices>& choices, uint8_t chosen = kChosenAll);
  /// The kChosen* bits of the remembered choices; all of them for choices
  /// remembered without that record (every choice was kept then), none
  /// when nothing is remembered.
  uint8_t ChosenOfRemembered() const;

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
  /// Runs `change` holding the folder's lock, the folder made first.
  Result<Done> UnderLock(const std::function<Result<Done>()>& change) const;
  Result<Done> Save(const char* file, const std::string& text) const;

  std::string folder_;
  WipeCodeTable wipeCodes_;
  Records records_;
  std::set<Records::key_type> written_;  // the records written since the folder was set
  std::string warning_;
  std::optional<EdlOutputChoices> choicesRead_;
  bool choicesAside_ = false;  // SetChoicesAside(): the choices are neither read nor kept
};
