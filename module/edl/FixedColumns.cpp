/*
 * Fills fields of a fixed-column line without writing a NUL, so the columns behind stay intact.
 */
#include "module/edl/FixedColumns.h"

#include "module/host/HostServices.h"

void PutText(char* line, int32_t column, const char* text, int32_t width) {
  char* field = line + column - 1;
  for (int32_t i = 0; i < width && text[i] != '\0'; ++i) field[i] = text[i];
}

void PutDigits(char* line, int32_t column, int32_t width, int32_t value) {
  HostServices& host = Host();
  // Holds the longest value, "-2147483648", and its NUL.
  char digits[12];
  host.NumberToText(value, digits);
  int32_t length = host.lstrlen(digits);
  char* field = line + column - 1;
  host.FillBytes(field, width, '0');
  // At width 4, 7 gives "0007" and 12345 gives "2345".
  int32_t kept = length < width ? length : width;
  host.CopyBytes(digits + length - kept, field + width - kept, kept);
}
