// Any bytes as an FCP 7 XML (xmeml) timeline: the reader and the layout
// into our project take whatever they are given, never crash, hang or read
// past the text, and whatever they lay out the loader accepts or refuses
// cleanly.
#include "app/import/Fcp7XmlReader.h"
#include "fuzz/XmlReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzXmlReader(ReadFcp7Xml, data, size);
}
