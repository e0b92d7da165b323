/*
 * Judges the start time code typed in an open dialog and works out how the shown one should read,
 * without changing any control. Both depend on the frame rate and the drop-frame choice, which are
 * read from the dialog's controls on each call, so no state is kept here. EdlOutputRules wraps the
 * two as callbacks: one can refuse a press of OK, the other replaces the text shown for a single
 * control.
 */
#include "app/dialogs/EdlOutputRules.h"

#include "app/dialogs/DialogManager.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"
#include "module/host/EdlOutputDialog.h"

namespace {

constexpr int kDefaultRate = 30;
constexpr size_t kFrameSeparator = 8;  // HH:MM:SS?FF

std::string TextOf(const ModalDialog& dialog, int16_t id) {
  const DialogControl* control = dialog.Control(id);
  return control != nullptr ? control->text : "";
}

/// The rate the dialog shows ("25fps"); 30 for one it does not know.
int RateShown(const ModalDialog& dialog) {
  std::string text = TextOf(dialog, kFrameRateText);
  for (int rate : {24, 25, 30}) {
    if (text == std::to_string(rate) + "fps") return rate;
  }
  return kDefaultRate;
}

// A box that is checked but disabled does not count, nor does one checked at 24 or 25. Since
// RateShown falls back to 30, an unknown rate text still permits drop frame.
bool DropFrameChosen(const ModalDialog& dialog) {
  const DialogControl* box = dialog.Control(kDropFrameBox);
  return box != nullptr && box->enabled && box->check != 0 && RateShown(dialog) == 30;
}

/// What is out of range in `fields` at the dialog's rate; empty when nothing.
std::string RangeProblem(const TimecodeFields& fields, const ModalDialog& dialog) {
  // The first problem found is the one reported: hours 24 with minutes 60 names only the hours.
  // Frames are judged last because their range depends on the rate and on drop frame.
  if (fields.hours > 23) return "the hours must be 00 to 23";
  if (fields.minutes > 59) return "the minutes must be 00 to 59";
  if (fields.seconds > 59) return "the seconds must be 00 to 59";
  return TimecodeProblem(fields, RateShown(dialog), DropFrameChosen(dialog));
}

}  // namespace

std::optional<std::string> StartTimeRefusal(const ModalDialog& dialog) {
  std::string typed = TextOf(dialog, kStartTimeEdit);
  std::string quoted = QuoteForMessage(Utf8From1252(typed));
  std::optional<TimecodeFields> fields = ParseTimecode(typed);
  if (!fields) {
    return "The start time code " + quoted +
           " is no time code: type hours, minutes, seconds and frames, "
           "such as 01:00:00:00.";
  }
  std::string problem = RangeProblem(*fields, dialog);
  if (problem.empty()) return std::nullopt;
  return "The start time code " + quoted + " cannot start the list: " + problem + ".";
}

std::string StartTimeShown(const ModalDialog& dialog) {
  std::string shown = TextOf(dialog, kStartTimeShown);
  // The size test guards the index. Text that is too short, or has another character there, is
  // returned unchanged; with drop frame chosen, 01:00:00:00 becomes 01:00:00;00.
  if (shown.size() > kFrameSeparator && (shown[kFrameSeparator] == ':' || shown[kFrameSeparator] == ';')) {
    shown[kFrameSeparator] = DropFrameChosen(dialog) ? ';' : ':';
  }
  return shown;
}

DialogRules EdlOutputRules() {
  DialogRules rules;
  rules.beforePress = [](const ModalDialog& dialog, int16_t id) -> std::optional<DialogRules::Refusal> {
    // Without the null test, a dialog lacking the edit would be judged on text it does not have.
    if (id != kOkButton || dialog.Control(kStartTimeEdit) == nullptr) return std::nullopt;
    std::optional<std::string> why = StartTimeRefusal(dialog);
    if (!why) return std::nullopt;
    return DialogRules::Refusal{*why, kStartTimeEdit};
  };
  rules.shownText = [](const ModalDialog& dialog,
                       const DialogControl& control) -> std::optional<std::string> {
    if (control.id != kStartTimeShown) return std::nullopt;
    return StartTimeShown(dialog);
  };
  return rules;
}
