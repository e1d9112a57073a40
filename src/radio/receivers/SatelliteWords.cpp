// The satellite receivers' words: "xmmute"/"srmute" with or without a
// switch, "xmchan"/"srchan" with a channel, and "xmreload", "xmreset",
// "srreload", "srreset", which are taken and do nothing.
#include "radio/RadioWords.h"
#include "command/CommandFields.h"
#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

StageResult SatelliteMuteVerb(std::string& Cmd, bool sirius) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  const std::optional<bool> mute = num::ParseSwitch(fields[1], app().shell.DecimalComma);
  if (!mute) {
    WriteDebugLog(std::string("WARNING! ") + (sirius ? "srmute" : "xmmute") + ": \"" + fields[1] +
                  "\" is neither True, False nor a number");
    return StageResult::None;
  }
  Step("Exec", [&] { sirius ? SRMute(*mute) : XMMute(*mute); });
  return StageResult::None;
}

// Both words tune whichever satellite source is active (both, when both
// flags are set).
StageResult SatelliteChannelVerb(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  const std::optional<double> number = num::StrictNumber(fields[1], app().shell.DecimalComma);
  // A channel is a 16-bit number: one beyond that tunes nothing.
  const std::optional<int16_t> channel = number ? num::ToInt16(*number) : std::nullopt;
  if (!channel) {
    WriteDebugLog("WARNING! " + fields[0] + ": no channel number in \"" + fields[1] + "\"");
    return StageResult::None;
  }
  const RadioState& r = app().radio;
  if (r.XMIsActive) Step("Exec", [&] { XMTune(*channel); });
  if (r.SRIsActive) Step("Exec", [&] { SRTune(*channel); });
  return StageResult::None;
}

StageResult NothingToDo(std::string&, ScreenHandle, bool&) { return StageResult::Done; }

}  // namespace

void RegisterSatelliteWords(WordTable& words) {
  words.Add("xmmute", [](std::string&, ScreenHandle, bool&) {
    Step("Exec", [] { XMToggleMute(); });
    return StageResult::Done;
  });
  words.Add("srmute", [](std::string&, ScreenHandle, bool&) {
    Step("Exec", [] { SRToggleMute(); });
    return StageResult::Done;
  });
  for (const char* word : {"xmreload", "xmreset", "srreload", "srreset"}) words.Add(word, NothingToDo);
}

void RegisterSatelliteArgsWords(WordTable& verbs) {
  verbs.Add("xmmute", [](std::string& Cmd, ScreenHandle, bool&) { return SatelliteMuteVerb(Cmd, false); });
  verbs.Add("srmute", [](std::string& Cmd, ScreenHandle, bool&) { return SatelliteMuteVerb(Cmd, true); });
  verbs.Add("xmchan", SatelliteChannelVerb);
  verbs.Add("srchan", SatelliteChannelVerb);
}

}  // namespace dw
