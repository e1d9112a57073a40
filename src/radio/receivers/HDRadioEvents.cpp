// What the system does with each event of the HD Radio control: the shared
// radio state (RadioFreq, the RDS texts, the programme type) and the HD
// state. Numbers in log lines are plain decimal.
#include <algorithm>
#include <cctype>

#include "radio/PresetScan.h"
#include "radio/receivers/HDRadio.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kHDEventStep = "oHD_HDRadioEvent";
constexpr int32_t kHDVolumeDefault = 75;
// The digital level runs 0 to 15; the analogue one counts from 1200.
constexpr int32_t kHDDigitalTop = 15;
// 15 * 4370 is 65550, just over the top, so full digital level is capped to 65535; level 14 gives
// 61180.
constexpr int32_t kHDDigitalFactor = 4370;
constexpr int32_t kHDAnalogueFloor = 1200;
constexpr int32_t kHDAnalogueFactor = 66;
constexpr int64_t kHDSignalTop = 65535;

RadioState& HDState() { return app().radio; }

void HDLog(std::string_view text) { WriteDebugLog(text); }

// The volume handed to the receiver: "hdvolume" when it reads as a 16-bit
// whole number, else 75.
int16_t HDVolume() {
  // Read anew at each power-on, so a changed setting reaches the receiver the next time it powers
  // on.
  const std::optional<std::string> value = app().shell.Variables.Get("hdvolume");
  if (!value) return kHDVolumeDefault;
  const std::optional<double> number = num::StrictNumber(*value, app().shell.DecimalComma);
  const std::optional<int16_t> volume = number ? num::ToInt16(*number) : std::nullopt;
  return volume.value_or(kHDVolumeDefault);
}

// A text that begins with a number (blanks before it allowed).
bool HDTextStartsWithNumber(std::string_view text) {
  // The trimming and sign skipping work on a local view; the caller's text keeps its blanks and
  // sign.
  text = text::TrimSpaces(text);
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (!text.empty() && text[0] == '.') text.remove_prefix(1);
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// The text from its third character on.
std::string HDTextFromThirdCharacter(std::string_view text) {
  // Steps over whole UTF-8 characters, not bytes, so the cut never lands inside a multi-byte
  // character. A text shorter than two characters gives an empty string.
  size_t at = 0;
  for (int n = 0; n < 2 && at < text.size(); ++n) text::DecodeUtf8At(text, at);
  return std::string(text.substr(at));
}

// "n text": the entry of sub-channel n (0 to 6) gets the text; any other
// start is told and passed over.
void StoreHDSubChannelText(std::array<std::string, 7>& entries, std::string_view logPrefix, const std::string& text) {
  HDLog(std::string(logPrefix) + text);
  // "3 Title" selects entry 3 and stores "Title": the cut drops one digit and one separator. "10
  // Title" names entry 10, beyond the seven entries, and changes nothing.
  const std::optional<int32_t> sub =
      HDTextStartsWithNumber(text) ? num::ToInt32(num::LeadingNumber(text)) : std::nullopt;
  if (!sub || *sub < 0 || static_cast<size_t>(*sub) >= entries.size()) {
    HDLog(std::string(logPrefix) + " no sub-channel 0 to 6 at the start of the text: ignored");
    return;
  }
  entries[static_cast<size_t>(*sub)] = HDTextFromThirdCharacter(text);
}

// A Long from the control that must fit the Integer it is kept in.
std::optional<int16_t> HDInteger(int32_t state, std::string_view what) {
  // 40000, for example, is logged and gives no value, so the callers keep the number they had.
  if (state >= INT16_MIN && state <= INT16_MAX) return static_cast<int16_t>(state);
  HDLog("HD---> " + std::string(what) + std::to_string(state) + " does not fit: ignored");
  return std::nullopt;
}

// The frequency of a TunerTuned or TunerSeeking text into RadioFreq; a
// text without one leaves it.
bool TakeHDEventFrequency(const std::string& text) {
  const std::optional<int16_t> freq = HDEventFrequency(text);
  if (!freq) {
    HDLog("HD---> no frequency in the text \"" + text + "\": the frequency is kept");
    return false;
  }
  HDState().RadioFreq = *freq;
  return true;
}

// Reached after SysPortOpened has asked for power. The volume is set in any case, but tuning and
// unmuting happen only while this receiver is the active radio.
void OnHDPoweredOn() {
  RadioState& r = HDState();
  HDLog("HD---> oHD_HDRadioEventHWPoweredOn");
  Step(kHDEventStep, [] {
    if (HDRadioControl* hd = HDRadio()) hd->SetVolume(HDVolume());
  });
  // Cleared before the tune request below; only a TunerTuned event sets it again.
  r.HDRadioTuned = false;
  if (!r.HDRadioActive) return;
  // A RadioFreq of 0 means no station is known yet, so the bottom of the FM band is used instead.
  // Tuning is requested before the mute is lifted.
  Step(kHDEventStep, [&r] { r.Hooks.RadioTune(r.RadioFreq != 0 ? r.RadioFreq : r.FMMinFreq, true); });
  Step(kHDEventStep, [] {
    if (HDRadioControl* hd = HDRadio()) hd->MuteOff();
  });
  HDLog("HD---> oHD_HDRadioEventHWPoweredOn: HDRadioActive = True, frmCOM.oHD.MuteOff");
  HDLog("HD---> oHD_HDRadioEventHWPoweredOn: HDRadioActive = True, tune to " + std::to_string(r.RadioFreq));
}

void OnHDTuned(const std::string& text) {
  RadioState& r = HDState();
  HDLog("HD---> oHD_HDRadioEventTunerTuned: TUNED to " + text);
  // Set even when the text holds no usable frequency; RadioFreq then keeps its old value and the
  // search check below is skipped.
  r.HDRadioTuned = true;
  // A search that finds the tuner below the last station has come round the band.
  if (TakeHDEventFrequency(text) && app().command.PresetSearch && r.RadioFreq < r.HDLastTunedFreq)
    Step(kHDEventStep, [] { FinishPresetSearch(); });
  // Must follow the comparison above, which needs the previous station. With 10790 as the last and
  // 8790 as the new frequency, the search ends; had this line run first, the two would be equal
  // and it would never end here.
  r.HDLastTunedFreq = r.RadioFreq;
  // The texts belong to the station just left, so they are dropped until the new one sends its
  // own.
  r.RDSText.clear();
  r.RDSName.clear();
}

// HDActiveState, set at the end, is what lets HDSelectSubChannel pass a request on to the
// receiver.
void OnHDActive(int32_t n) {
  RadioState& r = HDState();
  HDLog("HD---> HD Radio HDActive:" + std::to_string(n));
  if (n != 0) {
    // Digital reception starts out on sub-channel 1; a later HDSubChannel event may replace this.
    r.HDSubChannel = 1;
  } else {
    // Entry 0 is kept on purpose by starting at begin() + 1; only the entries for sub-channels 1
    // to 6 are emptied.
    std::fill(r.HDArtists.begin() + 1, r.HDArtists.end(), std::string());
    std::fill(r.HDTitles.begin() + 1, r.HDTitles.end(), std::string());
    r.RDSText.clear();
    r.RDSName.clear();
  }
  r.HDActiveState = n != 0;
}

int32_t HDDigitalSignal(int32_t n) {
  // A level outside 0 to 15 counts as no signal rather than being clamped, so 16 gives 0, not full
  // strength.
  if (n > kHDDigitalTop || n < 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{n} * kHDDigitalFactor, kHDSignalTop));
}

int32_t HDAnalogueSignal(int32_t n) {
  if (n <= kHDAnalogueFloor) return 0;
  // Widened to 64 bits because a large n times 66 would overflow 32 bits before the cap applies.
  // 1201 gives 66, 2192 gives 65472, and from 2193 on the result is 65535.
  return static_cast<int32_t>(std::min<int64_t>((int64_t{n} - kHDAnalogueFloor) * kHDAnalogueFactor, kHDSignalTop));
}

}  // namespace

// "101.5 FM" becomes 10150, in steps of 10 kHz, while "1010 AM" stays 1010. Both share one 16-bit
// field, so the ending alone decides the scale.
std::optional<int16_t> HDEventFrequency(std::string_view text) {
  const bool fm = text.size() >= 2 && text.substr(text.size() - 2) == "FM";
  const double number = num::LeadingNumber(text) * (fm ? 100.0 : 1.0);
  const std::optional<int16_t> freq = num::ToInt16(number);
  // Zero and negative numbers are refused too, as a RadioFreq of 0 stands for no station at
  // power-on.
  if (!freq || *freq <= 0) return std::nullopt;
  return freq;
}

// Drives the power-up as a chain: the opened port asks for power, power asks for the tune, and the
// tuned event records the station. The remaining events mostly copy their argument into the shared
// radio state.
void HandleHDRadioEvent(const HDRadioEventArgs& e) {
  RadioState& r = HDState();
  const std::string& text = e.Message;
  const int32_t n = e.State;
  switch (e.Event) {
    case HDRadioEvent::CommError: HDLog("HD---> oHD_HDRadioEventCommError: Error= " + text); break;
    case HDRadioEvent::SysErrorRadioNotFound:
      // Set before the error screen, and read by CheckHDRadioDevice, which then reports the
      // missing radio whenever it is asked.
      r.HDRadioNotFound = true;
      HDLog("HD---> oHD_HDRadioEventSysErrorRadioNotFound");
      Step(kHDEventStep, [] {
        app().draw.Dimmer.ErrorScr("DOV Idodevi", "HD Radio Error",
                                   "Sorry, The HD Radio could not be found. Check comport settings", -1);
      });
      break;
    case HDRadioEvent::SysPortOpened:
      HDLog("HD---> oHD_HDRadioEventSysPortOpened: .PowerOn");
      Step(kHDEventStep, [] {
        if (HDRadioControl* hd = HDRadio()) hd->PowerOn();
      });
      break;
    case HDRadioEvent::HWPoweredOn: OnHDPoweredOn(); break;
    case HDRadioEvent::HWPoweredOff: HDLog("HD---> oHD_HDRadioEventHWPoweredOff"); break;
    case HDRadioEvent::TunerTuned: OnHDTuned(text); break;
    case HDRadioEvent::HDStreamLock:
      HDLog(std::string("HD---> HD Radio Stream Lock:") + (n == 1 ? "True" : "False"));
      break;
    case HDRadioEvent::HDCallSign:
      HDLog("HD---> HD Radio Call Sign:" + text);
      // The call sign and the RDS station name share RDSName, so the later event wins. RDSText is
      // shared in the same way by the HD station text and the RDS text.
      r.RDSName = text;
      break;
    case HDRadioEvent::HDSubChannelCount:
      HDLog("HD---> HD Radio Sub Count:" + std::to_string(n));
      if (const auto count = HDInteger(n, "HD Radio Sub Count:")) r.HDSubCount = *count;
      break;
    case HDRadioEvent::HDSubChannel:
      HDLog("HD---> HD Radio Sub Chan:" + std::to_string(n));
      if (const auto sub = HDInteger(n, "HD Radio Sub Chan:")) r.HDSubChannel = *sub;
      break;
    case HDRadioEvent::HDStationName:
      HDLog("HD---> HD Radio Station text:" + text);
      r.RDSText = text;
      break;
    case HDRadioEvent::HDArtist: StoreHDSubChannelText(r.HDArtists, "HD---> HD Radio Artist:", text); break;
    case HDRadioEvent::HDTitle: StoreHDSubChannelText(r.HDTitles, "HD---> HD Radio Title:", text); break;
    case HDRadioEvent::HDActive: OnHDActive(n); break;
    case HDRadioEvent::RDSEnble:
      HDLog("HD---> HD Radio RDS Enabled:" + std::to_string(n));
      if (n == 0) {
        r.RDSName.clear();
        r.RDSText.clear();
      }
      break;
    case HDRadioEvent::RDSProgramService:
      HDLog("HD---> HD RDS Station Name:" + text);
      r.RDSName = text;
      break;
    case HDRadioEvent::RDSRadioText:
      HDLog("HD---> HD RDS Text:" + text);
      r.RDSText = text;
      break;
    case HDRadioEvent::RDSGenre: r.RadioPTYText = text; break;
    // Digital and analogue levels end in the same field, both scaled to 0 to 65535, so readers
    // need not know which kind came last.
    case HDRadioEvent::HDSignalStrength: r.HDSignal = HDDigitalSignal(n); break;
    case HDRadioEvent::TunerSignalStrength: r.HDSignal = HDAnalogueSignal(n); break;
    case HDRadioEvent::TunerSeeking:
      HDLog("HD---> HD Radio Seeking:" + text);
      // Only RadioFreq follows the seek. The last tuned station and the RDS texts stay until
      // TunerTuned, so the wrap-round check compares stations, not passing frequencies.
      TakeHDEventFrequency(text);
      break;
  }
}

std::string_view HDRadioEventName(HDRadioEvent event) {
  // Indexed by the enum's value, so the order must match HDRadioEvent exactly. A new event needs
  // its name here and a higher kHDRadioEventCount.
  static constexpr std::string_view kNames[kHDRadioEventCount] = {
      "CommError",         "SysErrorRadioNotFound", "SysPortOpened",     "HWPoweredOn",    "HWPoweredOff",
      "TunerTuned",        "HDStreamLock",          "HDCallSign",        "HDSubChannelCount", "HDSubChannel",
      "HDStationName",     "HDArtist",              "HDTitle",           "HDActive",       "RDSEnble",
      "RDSProgramService", "RDSRadioText",          "RDSGenre",          "HDSignalStrength", "TunerSignalStrength",
      "TunerSeeking"};
  const auto index = static_cast<size_t>(event);
  // A negative value turns into a huge size_t, so this one comparison catches both ends.
  return index < std::size(kNames) ? kNames[index] : std::string_view("Unknown");
}

}  // namespace dw
