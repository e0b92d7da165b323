// The module's resources: the plug-in description the host recognises it by,
// the string-list map, the string lists and the settings dialog.
#include <array>
#include <cstddef>
#include <cstdint>

#include "module/export/ExportEntry.h"
#include "module/host/HostTypes.h"
#include "module/ui/SettingsDialog.h"

namespace {

// Plug-in description: each value follows a 16-bit zero word.
constexpr uint8_t kType[] = {0, 0, 'M', 'p', 'x', 'E'};
// The two escaped NULs are the leading zero word, so the size must come from sizeof, which gives
// 20 bytes here with the closing NUL; a search for the first NUL would stop at once.
constexpr char kMenuText[] = "\0\0Grass &Valley EDL";
constexpr uint8_t kFlag[] = {0, 0, 0x00, 0x20, 0x00, 0x00};
constexpr uint8_t kHelp[] = {0, 0, 0x20, 0x03, 0x65, 0x06};
constexpr uint8_t kVersion[] = {0, 0, 2, 0};

// String list number -> string-table block; list L entry i is 100 * block + i.
constexpr int16_t kStringMap[] = {0,    7,   3999, 100, 4000, 101, 4001, 102,
                                  4002, 103, 4003, 104, 4004, 105, 4005, 106};

// A text's position is its number, counted from 1, so new texts belong at the end: inserting one
// earlier renumbers all that follow.
constexpr const char* kList3999[] = {
    "Save EDL as:", ".EDL", "Save B-Reel EDL as:", ".BREEL", "01:00:00:00", "30fps", "25fps", "24fps",
    "Unknown",
    ("You have selected to place the B-Reel information in the main edit file. Many edit systems will not "
     "properly interpret a list formatted in this way."),
    // Our own: told when a section has more events than a controller can number.
    "The EDL stops at event 9999. Events left out: "};

// Entry i, from 0, labels a gain of i tenths: 20 * log10(i / 10). So i = 5 gives -6.0, i = 10
// gives 0 and i = 20 gives +6.0.
constexpr const char* kList4000[] = {"-INF",    "-20 DB",  "-14 DB",  "-10 DB",  "-8.0 DB", "-6.0 DB",
                                     "-4.4 DB", "-3.1 DB", "-1.9 DB", "-0.9 DB", "0 DB",    "+0.8 DB",
                                     "+1.6 DB", "+2.3 DB", "+2.9 DB", "+3.5 DB", "+4.1 DB", "+4.6 DB",
                                     "+5.1 DB", "+5.6 DB", "+6.0 DB"};

// Steps of ten percent, padded with blanks to four characters so that the texts have equal width.
constexpr const char* kList4001[] = {"  0%", " 10%", " 20%", " 30%", " 40%", " 50%",
                                     " 60%", " 70%", " 80%", " 90%", "100%"};

// Channel texts, one per mask 0 to 31: audio channels 1 to 4 in bits 0 to 3, video in bit 4.
constexpr const char* kList4002[] = {"NONE", "A1",   "A2",   "A12",   "A3",   "A13",   "A23",   "A123",
                                     "A4",   "A14",  "A24",  "A124",  "A34",  "A134",  "A234",  "A1234",
                                     "V",    "A1V",  "A2V",  "A12V",  "A3V",  "A13V",  "A23V",  "A123V",
                                     "A4V",  "A14V", "A24V", "A124V", "A34V", "A134V", "A234V", "A1234V"};

constexpr const char* kList4003[] = {"NONE",
                                     "CHROMA",
                                     "RGB DIFFERENCE",
                                     "LUMINANCE",
                                     "ALPHA CHANNEL",
                                     "BLACK ALPHA MATTE",
                                     "WHITE ALPHA MATTE",
                                     "IMAGE MATTE",
                                     "DIFFERENCE MATTE",
                                     "BLUE SCREEN",
                                     "GREEN SCREEN",
                                     "MULTIPLY",
                                     "SCREEN",
                                     "TRACK MATTE",
                                     "NON-RED"};

constexpr const char* kList4004[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08",
                                     "09", "10", "11", "12", "13", "14", "15", "16"};

constexpr const char* kList4005[] = {"Audio Follows Video", "Audio Separately", "Audio At End",  "None",
                                     "Audio Only",          "Keys Only",        "Audio and Keys"};

// Borrows a text array and its length; nothing is copied, so the array must have static storage.
struct StringList {
  int16_t block;
  const char* const* texts;
  int16_t count;
};

// Deduces N from the array itself, so a count can't drift from its list when texts are added.
template <std::size_t N>
constexpr StringList List(int16_t block, const char* const (&texts)[N]) {
  return StringList{block, texts, static_cast<int16_t>(N)};
}

// Each block number must match the one kStringMap pairs with that list, since the entry ids are
// built from it.
constexpr StringList kLists[] = {List(100, kList3999), List(101, kList4000), List(102, kList4001),
                                 List(103, kList4002), List(104, kList4003), List(105, kList4004),
                                 List(106, kList4005)};

// Must stay constexpr because it sizes the Entries array: 114 texts now, which with the fixed
// resources makes 121 entries.
constexpr std::size_t StringCount() {
  std::size_t n = 0;
  for (const auto& list : kLists) n += static_cast<std::size_t>(list.count);
  return n;
}

// Must equal the number of entries MakeEntries stores before its loop; a lower value would let the
// loop write past the array, a higher one would leave blank entries at the end.
constexpr std::size_t kFixedResources = 7;
using Entries = std::array<ResourceEntry, kFixedResources + StringCount()>;

// Size with the closing NUL, as sizeof gives for the fixed resources: "A12" counts 4.
int32_t TextBytes(const char* text) {
  int32_t n = 0;
  while (text[n] != '\0') ++n;
  return n + 1;
}

// Fills the array through one running index, fixed resources first, then the texts list by list.
// The entries hold pointers to the data, not copies.
Entries MakeEntries() {
  Entries entries{};
  std::size_t n = 0;
  entries[n++] = {FourCharCode("TYPE"), 1000, kType, sizeof kType};
  entries[n++] = {FourCharCode("TEXT"), 1000, kMenuText, sizeof kMenuText};
  entries[n++] = {kResourceStringMap, 1000, kStringMap, sizeof kStringMap};
  entries[n++] = {FourCharCode("FLAG"), 1000, kFlag, sizeof kFlag};
  entries[n++] = {FourCharCode("XHLP"), 1000, kHelp, sizeof kHelp};
  entries[n++] = {FourCharCode("EXVS"), 1000, kVersion, sizeof kVersion};
  entries[n++] = {kResourceDialog, 100, &SettingsDialogTemplate(), sizeof(DialogTemplate)};
  for (const auto& list : kLists) {
    for (int16_t i = 0; i < list.count; ++i) {
      // The id counts from 1 within its block: "CHROMA", i = 1 in block 104, becomes 10402. More
      // than 100 texts in a list would run into the next block's ids.
      entries[n++] = {kResourceStringEntry, static_cast<int16_t>(100 * list.block + i + 1), list.texts[i],
                      TextBytes(list.texts[i])};
    }
  }
  return entries;
}

}  // namespace

// Built on the first call and kept for the life of the module, so the returned reference and the
// pointers inside it stay valid.
const ResourceTable& ModuleResources() {
  static const Entries entries = MakeEntries();
  // Points into entries, which therefore has to be static too and initialised first.
  static const ResourceTable table{entries.data(), static_cast<int32_t>(entries.size())};
  return table;
}
