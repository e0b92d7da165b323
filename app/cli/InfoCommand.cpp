/*
 * Describes an input, whether a GVG list, a project or a timeline, as lines or as one JSON
 * document. RunInfo lets GvgListInfo try the input as a list first; failing that, it is read as
 * export input, and bytes already taken from standard input are handed on. Describe builds a JSON
 * object, CountEvents adds the event count, and PrintLines draws its text from that same object,
 * so the three must run in this order. Warnings from the steps gather in one collection, which
 * ends in the JSON or on the error stream.
 */
#include "app/cli/InfoCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "app/cli/AudioChoice.h"
#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ListEvents.h"
#include "app/cli/ListInfo.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/StandardInput.h"
#include "app/cli/WarningReport.h"
#include "app/convert/GvgTimeline.h"
#include "app/files/InputFile.h"
#include "app/project/ProjectOutline.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "app/text/ShownReel.h"
#include "app/text/TimeCodes.h"

using nlohmann::json;

namespace {

/// The module's start of a list when neither the timeline nor --start gives one.
constexpr int64_t kDefaultStartHours = 1;

/// The clips of the project: the CLIP chunks of its clip block.
int32_t CountClips(const ChunkStore& store) {
  ChunkRef clpb = store.Find(MakeTag("CLPB"), 0, -1, store.Root());
  return store.Count(MakeTag("CLIP"), clpb);
}

/// The clips of the project at each speed other than none, by percent.
json SpeedsOf(const ChunkStore& store) {
  // Keyed by number here, but the JSON object sorts its keys as text, so 100 is listed before 50.
  std::map<int, int> clips;
  ChunkRef clpb = store.Find(MakeTag("CLPB"), 0, -1, store.Root());
  for (int32_t i = 0; i < store.Count(MakeTag("CLIP"), clpb); ++i) {
    ChunkRef rate = store.Find(MakeTag("RATE"), 0, -1, store.Find(MakeTag("CLIP"), -1, i, clpb));
    // A clip without a RATE chunk is left out, so these counts can add up to less than the number
    // of clips.
    if (rate == 0) continue;
    // Zeroed first, so a byte that Read does not fill counts as 0.
    uint8_t bytes[2] = {};
    int32_t length = sizeof bytes;
    store.Read(rate, bytes, &length);
    // The percent is a signed 16-bit number, low byte first: bytes 9C FF make 0xFF9C, which the
    // cast turns into -100. Without the cast it would be 65436.
    ++clips[static_cast<int16_t>(bytes[0] | (bytes[1] << 8))];
  }
  json speeds = json::object();
  for (const auto& [percent, count] : clips) speeds[std::to_string(percent)] = count;
  return speeds;
}

/// What the list makes of a track of `role`.
const char* RoleName(OutlineTrackRole role) {
  // kIgnored, and any value without a case of its own, gets the text after the switch.
  switch (role) {
    case OutlineTrackRole::kVideoA:
      return "video A";
    case OutlineTrackRole::kVideoB:
      return "video B";
    case OutlineTrackRole::kTransitions:
      return "transitions";
    case OutlineTrackRole::kSuperimpose:
      return "keys";
    case OutlineTrackRole::kAudio:
      return "audio";
    case OutlineTrackRole::kIgnored:
      break;
  }
  return "left out: the list reads no track of this id and type";
}

/// The audio channels of a mask, "1 2"; bits 0 to 3 are channels 1 to 4.
std::string ChannelsOf(int16_t mask) {
  // A mask of 5 has bits 0 and 2 set and gives "1 3". Higher bits are not looked at, so 16 gives
  // "none".
  std::string channels;
  for (int bit = 0; bit < 4; ++bit) {
    if ((mask & (1 << bit)) != 0) channels += (channels.empty() ? "" : " ") + std::to_string(bit + 1);
  }
  return channels.empty() ? "none" : channels;
}

/// Everything `gvedl info` tells, as one JSON document; the lines are drawn from it.
json Describe(const ExportInput& input) {
  ProjectOutline outline = ReadProjectOutline(*input.project.store);
  int rate = input.project.frameRate;
  // The start the list takes: the timeline's own, counted as its source counts, else the module's.
  const std::optional<TimelineDefaults>& defaults = input.defaults;
  // The fallback is counted in frames at the project's rate: at 25 it is 1 * 3600 * 25 = 90000.
  std::string start = defaults && defaults->startFrame
                          ? StartText(*defaults, defaults->dropFrame.value_or(false))
                          : FormatFrames(kDefaultStartHours * 3600 * rate, rate, false);
  // Can only grow from here: with a timeline end of 300 and an item ending at 450, the duration
  // becomes 450 frames.
  int64_t end = outline.timelineEnd;
  json tracks = json::array();
  std::map<std::string, int> codes;
  int transitions = 0;
  for (const OutlineTrack& track : outline.tracks) {
    json t = {{"id", track.id}, {"becomes", RoleName(track.role)}, {"items", track.items.size()}};
    if (track.role == OutlineTrackRole::kAudio) t["channels"] = ChannelsOf(track.channels);
    tracks.push_back(t);
    // An ignored track is still listed with its item count, but its items neither lengthen the
    // duration nor count as transitions.
    if (track.role == OutlineTrackRole::kIgnored) continue;
    for (const OutlineItem& item : track.items) {
      end = std::max<int64_t>(end, item.end);
      if (track.role != OutlineTrackRole::kTransitions) continue;
      ++transitions;
      // A transition without a code is tallied under "none", so the codes add up to the transition
      // count.
      ++codes[item.code.value_or("none")];
    }
  }
  // Reels of the clips played that the EDL shows alike but are not one tape.
  std::map<std::string, std::set<std::string>> reelsByText;
  // A set, so two used files of the same reel count once and do not collide. Two different reels
  // shown with the same text make a set of two, and the used files of both are marked.
  for (const OutlineFile& file : outline.files) {
    if (file.used) reelsByText[ShownReel(file.reel)].insert(file.reel);
  }
  json reels = json::array();
  // Needs a second pass, since a collision is known only once the used files have all been
  // grouped. The text is converted to UTF-8 because the plain dump in RunInfo throws on anything
  // else.
  for (const OutlineFile& file : outline.files) {
    std::string shown = ShownReel(file.reel);
    reels.push_back({{"file", file.id},
                     {"source", Utf8From1252(file.source)},
                     {"shown", Utf8From1252(shown)},
                     {"used", file.used},
                     {"collision", file.used && reelsByText[shown].size() > 1}});
  }
  json byCode = json::object();
  for (const auto& [code, count] : codes) byCode[code] = count;
  return {{"format", FormatWord(input.format)},
          {"formatNote", input.formatNote},
          {"frameRate", rate},
          {"rateNote", input.rateNote},
          {"start", start},
          {"duration", FormatFrames(end, rate, false)},
          {"durationFrames", end},
          {"tracks", tracks},
          {"reels", reels},
          {"clips", CountClips(*input.project.store)},
          {"speeds", SpeedsOf(*input.project.store)},
          {"transitions", {{"count", transitions}, {"codes", byCode}}}};
}

/// The document as lines a person reads.
void PrintLines(const json& info, std::ostream& out) {
  // The keys and types here must match what Describe and CountEvents store: get throws on a wrong
  // type, and reading a missing key of a const object is undefined.
  out << "format: " << info["format"].get<std::string>();
  if (!info["formatNote"].get<std::string>().empty())
    out << " (" << info["formatNote"].get<std::string>() << ")";
  out << "\n";
  out << "frame rate: " << info["frameRate"].get<int>();
  if (!info["rateNote"].get<std::string>().empty()) out << " (" << info["rateNote"].get<std::string>() << ")";
  out << "\nstart: " << info["start"].get<std::string>() << "\n";
  out << "duration: " << info["duration"].get<std::string>() << " (" << info["durationFrames"].get<int64_t>()
      << " frames)\n";
  out << "tracks:\n";
  for (const json& track : info["tracks"]) {
    out << "  track " << track["id"].get<int32_t>() << ": " << track["becomes"].get<std::string>();
    if (track.contains("channels")) out << " (channels " << track["channels"].get<std::string>() << ")";
    size_t items = track["items"].get<size_t>();
    out << ", " << items << (items == 1 ? " item\n" : " items\n");
  }
  out << "reels:\n";
  for (const json& reel : info["reels"]) {
    std::string source = reel["source"].get<std::string>();
    out << "  file " << reel["file"].get<int>() << ": " << (source.empty() ? "(no reel)" : source) << " -> "
        << reel["shown"].get<std::string>();
    if (!reel["used"].get<bool>()) out << " (unused)";
    if (reel["collision"].get<bool>()) out << " (collision)";
    out << "\n";
  }
  out << "clips: " << info["clips"].get<int32_t>() << "\n";
  out << "transitions: " << info["transitions"]["count"].get<int>();
  std::string codes;
  for (const auto& [code, count] : info["transitions"]["codes"].items()) {
    codes += (codes.empty() ? "" : ", ") + code + " " + std::to_string(count.get<int>());
  }
  out << (codes.empty() ? "" : " (" + codes + ")") << "\n";
  std::string speeds;
  // One clip at -100 and three at 50 print as "-100% 1 clip, 50% 3 clips".
  for (const auto& [percent, count] : info["speeds"].items()) {
    speeds += (speeds.empty() ? "" : ", ") + percent + "% " + std::to_string(count.get<int>()) +
              (count.get<int>() == 1 ? " clip" : " clips");
  }
  out << "speeds: " << (speeds.empty() ? "none" : speeds) << "\n";
  out << "events: ";
  // Null means the count failed and eventsNote holds the reason; a list without events is the
  // number 0.
  if (info["events"].is_null()) {
    out << "unknown (" << info["eventsNote"].get<std::string>() << ")\n";
  } else {
    int events = info["events"].get<int>();
    out << events;
    if (events > kMostListEvents) out << " (more than a list numbers: --split writes it as numbered lists)";
    out << "\n";
  }
}

/// The events the list of `input` will have, as an export with no other
/// option makes it, into `info`; what the export's choice of audio says is
/// added to `*found`.
void CountEvents(const ExportInput& input, const std::optional<std::string>& settingsFolder, json* info,
                 Warnings* found) {
  ExportOptions counting;
  // Only the audio answers differ from default options, and only when the input brings defaults of
  // its own.
  if (input.defaults) ChooseAudio(&counting.answers, *input.defaults, found);
  // A failed count does not fail the command: the rest of the description is still printed, with
  // the message in place of the number.
  Result<int> events = CountListEvents(input.project, counting, ResolveSettingsFolder(settingsFolder));
  (*info)["events"] = Succeeded(events) ? json(std::get<int>(events)) : json(nullptr);
  (*info)["eventsNote"] = Succeeded(events) ? "" : FailureOf(events).message;
}

/// A GVG list told by its heading: its document; nothing for any other input.
/// The bytes of standard input, read to tell, are kept in `*stdinText`.
std::optional<json> GvgListInfo(const InfoOptions& options, std::optional<std::string>* stdinText,
                                Result<Done>* failed) {
  // A format given by the user skips the test for a list, and standard input is then still unread.
  if (options.read.from) return std::nullopt;
  bool piped = options.input == kStandardInputName;
  Result<std::string> bytes =
      piped ? ReadBoundedInput(std::cin, options.maxProjectSize.value_or(kDefaultMaxProjectBytes),
                               "--max-project-size")
            : ReadListFile(options.input);
  // A file that is no list to read is left to the readers of timelines, which say why.
  if (!Succeeded(bytes)) {
    // A pipe cannot be read again, so its failure must reach the caller; a file can simply be
    // tried again by the next reader.
    if (piped) *failed = FailureOf(bytes);
    return std::nullopt;
  }
  std::string& text = std::get<std::string>(bytes);
  if (LooksLikeGvgList(text)) {
    // The frame rate is taken as 30 when none is given.
    return DescribeGvgList(text, options.read.frameRate.value_or(30),
                           piped ? kStandardInputLabel : options.input);
  }
  // Moved only once the text is known to be no list. Bytes of a file are dropped instead, since it
  // is opened again by its path.
  if (piped) *stdinText = std::move(text);
  return std::nullopt;
}

}  // namespace

void AddInfoOptions(CLI::App& command, InfoOptions& o) {
  command
      .add_option("INPUT", o.input, "the project (.json) or a timeline (.otio, .edl); - reads standard input")
      ->required()
      ->type_name("FILE");
  AddInputOptions(command, o.read);
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--json", o.json, "one JSON document instead of lines");
  // With false, KB and MB count in steps of 1024, so 2KB is 2048 bytes. Left unset, the readers
  // fall back to kDefaultMaxProjectBytes.
  command.add_option("--max-project-size", o.maxProjectSize, "largest input file read (default 256MB)")
      ->transform(CLI::AsSizeValue(false))
      ->type_name("SIZE");
}

int RunInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<std::string> piped;
  // Starts as success and turns into a failure only when GvgListInfo could not read standard
  // input, which tells that case from "not a list".
  Result<Done> failed = Done{};
  if (std::optional<json> list = GvgListInfo(options, &piped, &failed)) {
    if (options.json) {
      // A string that is not valid UTF-8 would make dump throw; with replace, the bad bytes come
      // out as the replacement character.
      out << list->dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    } else {
      PrintGvgListLines(*list, out);
    }
    return kWritten;
  }
  if (!Succeeded(failed)) return Fail(err, FailureOf(failed));
  Warnings found;
  // `piped` is empty for a file, and also for standard input when a format was given;
  // ReadExportInput then gets the "-" itself.
  Result<ExportInput> read =
      piped ? ReadStandardExportText(std::move(*piped), options.read, &found)
            : ReadExportInput(options.input, options.read,
                              options.maxProjectSize.value_or(kDefaultMaxProjectBytes), &found);
  if (!Succeeded(read)) return Fail(err, FailureOf(read));
  const ExportInput& input = std::get<ExportInput>(read);
  json info = Describe(input);
  CountEvents(input, options.settingsFolder, &info, &found);
  // Both this and CountEvents add to `found`, so they have to run before the warnings are put into
  // the JSON or reported.
  AddProjectWarnings(input, &found);
  if (options.json) {
    json warnings = json::array();
    for (const Warning& warning : found) warnings.push_back({{"kind", warning.kind}, {"text", warning.text}});
    info["warnings"] = warnings;
    out << info.dump(2) << "\n";
    return kWritten;
  }
  PrintLines(info, out);
  // Reported as plain warnings with the result unused, so they do not change the exit status.
  ReportWarnings(found, false, err);
  return kWritten;
}
