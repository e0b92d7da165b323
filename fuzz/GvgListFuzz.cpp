// Any bytes as a GVG list: the reader, the checker and the picture take
// whatever they are given, never crash, hang or read past the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/lists/CheckGvgList.h"
#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The last byte picks the rate the list's times are read at, so that a
  // list file as seed is read from its first byte.
  constexpr int kRates[] = {24, 25, 30};
  int rate = kRates[data[size - 1] % 3];
  GvgRead read = ReadGvgList(std::string_view(reinterpret_cast<const char*>(data), size - 1), rate);
  GvgProblems problems = CheckGvgList(read.list);
  (void)problems;
  (void)DrawListPicture(read.list);
  return 0;
}
