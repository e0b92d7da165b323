/*
 * Writes a key's type as one note line, its text looked up in a host string list.
 */
#include "module/edl/Notes.h"
#include "module/edl/TextOutput.h"
#include "module/host/HostServices.h"

namespace {
constexpr char kPrefix[] = "* KEY TYPE IS ";
constexpr int16_t kKeyTypeList = 4003;  // entry keyType + 1
constexpr int32_t kListStringBytes = 256;
}  // namespace

void WriteKeyTypeNote(const EditEvent* key, FileRef file) {
  HostServices& host = Host();
  char type[kListStringBytes];
  host.GetListString(type, kKeyTypeList, static_cast<int16_t>(key->keyType + 1));
  // The size of the prefix counts its NUL, which must stay out of the file.
  WriteText(file, sizeof kPrefix - 1, kPrefix);
  WriteText(file, host.lstrlen(type), type);
  WriteLineEnd(file);
}
