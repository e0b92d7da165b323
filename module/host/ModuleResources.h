#pragma once
// How a module's resources are laid out for its host: a table of typed,
// numbered entries, and the dialog template that a host builds a dialog from.

#include <cstdint>

/// One resource of a module: its type code, number and bytes.
struct ResourceEntry {
  uint32_t type;  // four-character code, first character most significant
  int16_t id;
  const void* data;
  int32_t size;  // bytes of data
};

/// All resources of one module.
struct ResourceTable {
  const ResourceEntry* entries;
  int32_t count;
};

/// One control of a dialog template.
struct DialogItemTemplate {
  int16_t id;             // -1 for controls the procedure never addresses
  const char* className;  // "static", "gedit", "button" or "combobox"
  const char* text;
  int16_t x, y, width, height;  // dialog units
  uint32_t style;
};

/// A dialog resource: the window, its font and its controls in tab order.
struct DialogTemplate {
  const char* caption;
  uint32_t style;
  int16_t x, y, width, height;  // dialog units
  const char* fontName;
  int16_t fontSize;  // points
  const DialogItemTemplate* items;
  int16_t itemCount;
};

// Resource types a host looks up in a module.
inline constexpr uint32_t kResourceStringEntry = 0x53545220u;  // 'STR ': one string-table entry
inline constexpr uint32_t kResourceStringMap = 0x53545223u;    // 'STR#': list-to-block map
inline constexpr uint32_t kResourceDialog = 0x444C4F47u;       // 'DLOG': a DialogTemplate
