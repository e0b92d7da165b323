#include "module/edl/TransitionField.h"

#include "module/edl/EventLineLayout.h"
#include "module/edl/FixedColumns.h"
#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/video/TransitionInfo.h"

namespace {

// The host's wipe-code table: 20 codes of 4 characters.
constexpr int32_t kCodeBytes = 4;
constexpr int32_t kTableEntries = 20;
constexpr int32_t kDissolveEntry = 0;
constexpr int32_t kCutEntry = 1;
constexpr int32_t kFirstWipeEntry = 2;  // wipe 0; wipe n is entry 2 + n
constexpr int32_t kLastWipe = kTableEntries - kFirstWipeEntry - 1;

/// The table as the host has it now. Blank first, so that a host that cannot
/// supply it leaves blank codes rather than undefined bytes.
void ReadWipeCodes(char* table) {
  HostServices& host = Host();
  host.FillBytes(table, kTableEntries * kCodeBytes, ' ');
  HostTableRequest request{kWipeTableSelector, table};
  host.ReadHostTable(kCodeWIPS, 0, &request);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDissolve(const char* code) {
  return code[0] == 'D' && code[1] == 'I' && code[2] == 'S' && code[3] == 'S';
}

/// The table entry of a transition's code. A wipe is "WI" and a two-digit
/// number; one the table has no code for (a number above 17, or characters
/// that are not two digits) is written with the dissolve code: it stays a
/// timed transition of the same duration, and no entry outside the table is read.
int32_t EntryOf(const TransitionInfo* transition) {
  const char* code = transition->code;
  if (IsDissolve(code)) return kDissolveEntry;
  if (!IsDigit(code[2]) || !IsDigit(code[3])) return kDissolveEntry;
  const char number[3] = {code[2], code[3], '\0'};
  int32_t wipe = Host().TextToNumber(number);
  if (wipe > kLastWipe) return kDissolveEntry;
  return kFirstWipeEntry + wipe;
}

void PutCode(char* line, const char* table, int32_t entry) {
  Host().CopyBytes(table + entry * kCodeBytes, line + kCodeColumn - 1, kCodeBytes);
}

}  // namespace

int32_t LimitedDuration(int32_t frames) { return frames > kMaxDuration ? kMaxDuration : frames; }

void PutTransitionField(char* line, const EditEvent* event) {
  char table[kTableEntries * kCodeBytes];
  ReadWipeCodes(table);
  const TransitionInfo* transition = event->transition;
  if (transition != nullptr) {
    PutCode(line, table, EntryOf(transition));
    PutDigits(line, kDurationColumn, kDurationDigits, LimitedDuration(transition->end - transition->start));
  } else if (event->keyEvent != nullptr) {
    line[kCodeColumn - 1] = 'K';
    line[kKeyMarkColumn - 1] = 'B';
  } else {
    PutCode(line, table, kCutEntry);
  }
}
