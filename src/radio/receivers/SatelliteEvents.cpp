// What the system does with each event of the XM and Sirius controls: the
// power-up, the port's answer, the radio's state, the signal levels, and on
// Sirius the antenna, subscription and channel-map reports. Texts from the
// control are made valid UTF-8 on arrival (bytes that are not read as
// Windows-1252) and line breaks become blanks; no handler throws out.
#include <cmath>
#include <optional>

#include "draw/DimmerWindow.h"
#include "media/TagText.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/receivers/SatelliteSide.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr const char* kSatelliteNotFoundTitle = "DOV Idodevi";
constexpr const char* kSiriusMapTitle = "Sirius Radio";
constexpr int16_t kSiriusNoticeSeconds = 5;
// The byte of the power-up call: which reports XM sends; the Sirius ones
// around the preview request and after a normal power-up.
constexpr uint8_t kXMPowerUpReports = 30;
constexpr uint8_t kSiriusPreviewReports = 2;
constexpr uint8_t kSiriusPowerUpReports = 14;
// A channel-map percentage is shown with at most this many characters.
constexpr size_t kSiriusMapTextLimit = 64;
constexpr int32_t kSatelliteSignalTop = 3;

std::string_view SatelliteEventText(SatelliteEvent event) {
  // Names stand in the order of SatelliteEvent, which indexes them; a new event needs its name at
  // the same position. A value outside the enum, negative ones included since the cast makes them
  // huge, gives "?".
  static constexpr std::string_view kNames[kSatelliteEventCount] = {
      "DebugMessage",  "CommError",       "ErrorRadioNotFound", "PortOpened",    "RadioNotActivated",
      "RadioReady",    "RadioPoweredOff", "ChannelActive",      "VBChannelChanged", "VBChannelData",
      "VBSongChanged", "SignalStrength",  "SID",                "ChannelInvalid", "FindRadioProgress",
      "AntennaStatus", "DateTime",        "ChannelMapUpdate",   "SubscriptionChange"};
  const auto i = static_cast<size_t>(event);
  return i < kSatelliteEventCount ? kNames[i] : std::string_view("?");
}

// Valid UTF-8 without line breaks.
std::string CleanControlText(std::string_view raw) {
  std::string text = tagtext::Utf8OrWindows1252(raw);
  // Replaced one for one, so "\r\n" becomes two blanks. Both are single-byte characters, so no
  // multi-byte sequence is damaged.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The first limit characters of a UTF-8 text.
std::string FirstCharacters(std::string_view text, size_t limit) {
  size_t at = 0;
  // Moves on by whole characters, so the cut never falls inside a multi-byte one; a text shorter
  // than the limit comes back complete.
  for (size_t n = 0; n < limit && at < text.size(); ++n) text::DecodeUtf8At(text, at);
  return std::string(text.substr(0, at));
}

// The channel number as the line-up keeps it (16 bits); none, told once,
// for one that does not fit.
std::optional<int32_t> SixteenBitChannel(const SatelliteSide& side, const SatelliteEventArgs& args) {
  // 32767 passes and 32768 does not; on an empty result the callers leave the whole event
  // unhandled.
  if (args.Channel >= INT16_MIN && args.Channel <= INT16_MAX) return args.Channel;
  WriteDebugLog("WARNING! " + std::string(side.Code) + " receiver: " + std::string(SatelliteEventText(args.Event)) +
                " for channel " + std::to_string(args.Channel) + ", which no line-up holds; dropped");
  return std::nullopt;
}

// Keeps both levels as the radio sent them; the range check after that only logs, so a level of 4
// is stored and reported.
void StoreSignal(const SatelliteSide& side, const SatelliteEventArgs& args) {
  RadioState& r = app().radio;
  r.*side.SatelliteSignal = args.SatelliteSignal;
  r.*side.TerrestrialSignal = args.TerrestrialSignal;
  for (int32_t level : {args.SatelliteSignal, args.TerrestrialSignal})
    if (level < 0 || level > kSatelliteSignalTop) {
      WriteDebugLog("WARNING! " + std::string(side.Code) + " receiver: signal level " + std::to_string(level) +
                    " outside 0 to 3");
    }
}

// One of the two answers to Open. PowerOn is answered later by RadioReady or RadioNotActivated,
// which continues in PowerUpReport.
void PortOpened(const SatelliteSide& side) {
  app().radio.*side.PortOpening = false;
  SideLog(side, std::string(side.EventStem) + "PortOpened: .PowerOn");
  if (SatelliteControl* control = SideControl(side)) control->PowerOn();
}

void RadioNotFound(const SatelliteSide& side) {
  RadioState& r = app().radio;
  r.*side.RadioNotFound = true;
  // Not finding the radio also ends the opening, just as PortOpened does; otherwise the side would
  // still count as waiting for its port.
  r.*side.PortOpening = false;
  SideLog(side, "Radio not found");
  app().draw.Dimmer.ErrorScr(kSatelliteNotFoundTitle, std::string(side.NotFoundSubject),
                             std::string(side.NotFoundMessage), -1);
}

void PowerUpReport(const SatelliteSide& side, bool activated) {
  if (side.Sirius) {
    // Must be set before SatellitePoweredOn, which reads it to choose between the preview channel
    // and the full line-up fetch. On XM the activation changes only the log line.
    app().radio.SRNotActivated = !activated;
    SideLog(side, activated ? std::string(side.EventStem) + "RadioReady:" : "Sirius Radio Not Activated");
  } else {
    SideLog(side, std::string(side.EventStem) + (activated ? "RadioReady:" : "RadioNotActivated:"));
  }
  SatellitePoweredOn(side);
}

void ChannelActive(const SatelliteSide& side, const SatelliteEventArgs& args) {
  const std::optional<int32_t> channel = SixteenBitChannel(side, args);
  if (!channel) return;
  SideLog(side, "Radio channel active = " + std::to_string(*channel));
  // The hook sees the new channel first. On Sirius the channel's data is then requested and comes
  // back as a separate VBChannelData event through ChannelText.
  if (SideHooks(side).OnChannelActive) SideHooks(side).OnChannelActive(*channel);
  if (side.Sirius)
    if (SiriusControl* sirius = SiriusRadio()) sirius->RequestChannel(*channel);
}

void ChannelText(const SatelliteSide& side, const SatelliteEventArgs& args) {
  const std::optional<int32_t> channel = SixteenBitChannel(side, args);
  if (!channel) return;
  SatelliteSideHooks& hooks = SideHooks(side);
  // Dispatch sends just three events here, so the last branch is VBSongChanged. Each hook is
  // tested first, because calling an empty std::function throws.
  if (args.Event == SatelliteEvent::VBChannelChanged) {
    SideLog(side, std::string(side.EventStem) + (side.Sirius ? "VBChannelChanged:" : "ChannelChanged:"));
    if (hooks.OnChannelChanged) hooks.OnChannelChanged(*channel, args.Text);
  } else if (args.Event == SatelliteEvent::VBChannelData) {
    if (hooks.OnChannelData) hooks.OnChannelData(*channel, args.Text);
  } else if (hooks.OnSongChanged) {
    hooks.OnSongChanged(*channel, args.Text);
  }
}

// ---- Sirius only ----

void AntennaStatus(const SatelliteSide& side, const SatelliteEventArgs& args) {
  RadioState& r = app().radio;
  SideLog(side, std::string(side.EventStem) + "AntennaStatus");
  // The order of the tests decides: a missing antenna outranks both signal flags, and acquiring
  // outranks acquired. With none of the flags but the connection set, the plain connected text
  // remains.
  if (!args.AntennaConnected) {
    r.SRAntennaStatus = "Antenna Disconnected";
  } else if (args.AcquiringSignal) {
    r.SRAntennaStatus = "Acquiring Signal...";
    // The fetch stays marked as running and is only held; the pause is set only if there is a
    // fetch to resume later.
    if (r.SRFetchRunning) r.SRFetchPaused = true;
  } else if (args.AcquiredSignal) {
    r.SRAntennaStatus = "Antenna Connected\r\nSignal Acquired";
    if (r.SRFetchPaused) {
      r.SRFetchPaused = false;
      // Picks up after the channel the fetch had reached: with SRFetchChannel at 40 it asks for
      // the one following 40 in the line-up. The pause is cleared first, so a second "acquired"
      // report does not ask again.
      if (SiriusControl* sirius = SiriusRadio()) sirius->RequestNextChannel(r.SRFetchChannel, 1);
    }
  } else {
    r.SRAntennaStatus = "Antenna Connected";
  }
}

void RefreshSiriusLineup() {
  if (SiriusControl* sirius = SiriusRadio()) sirius->RefreshLineup();
}

void SubscriptionChange() {
  app().draw.Dimmer.ErrorScr(kSatelliteNotFoundTitle, kSiriusMapTitle, "Sirius Subscription Updated",
                             kSiriusNoticeSeconds);
  RefreshSiriusLineup();
}

// The current screen's play list, when it shows one.
void ClearCurrentPlayList() {
  SkinForm* screen = CurrentScreen();
  if (screen && screen->PL) screen->PL->Clear();
}

// Shows progress until the text reads 100, and only then discards the stored line-up and asks for
// a new one. "57" shows "57%" and stops at the return, leaving the channels as they are.
void ChannelMapUpdate(const std::string& text) {
  // A text that is no number reads 0, which is still updating.
  const std::optional<int32_t> percent = num::ToInt32(num::LeadingNumber(text));
  if (percent.value_or(0) != 100) {
    app().draw.Dimmer.ErrorScr(kSiriusMapTitle, "",
                               "Sirius Channel Map Updating\r" + FirstCharacters(text, kSiriusMapTextLimit) + "%",
                               kSiriusNoticeSeconds);
    return;
  }
  app().draw.Dimmer.ErrorScr(kSiriusMapTitle, "", "Sirius Channel Map Updated", kSiriusNoticeSeconds);
  RadioState& r = app().radio;
  // The old channels no longer match the new map, so the line-up restarts from a single default
  // record before the refresh.
  r.SRChannels = {ChannelInfo{}};
  // The play list on screen is cleared only while Sirius is the active source; the list of another
  // source is left alone.
  if (r.SRIsActive) ClearCurrentPlayList();
  RefreshSiriusLineup();
}

void HandleSiriusOnly(const SatelliteSide& side, const SatelliteEventArgs& args) {
  switch (args.Event) {
    case SatelliteEvent::FindRadioProgress:
      SideLog(side, "FindRadioProgress:" + args.Text);
      break;
    case SatelliteEvent::DateTime:
      SideLog(side, std::string(side.EventStem) + "DateTime: " + args.Text);
      break;
    case SatelliteEvent::AntennaStatus:
      AntennaStatus(side, args);
      break;
    case SatelliteEvent::SubscriptionChange:
      SubscriptionChange();
      break;
    case SatelliteEvent::ChannelMapUpdate:
      ChannelMapUpdate(args.Text);
      break;
    // Dispatch has already handled the shared events, so only a value outside the enum ends here,
    // without a log line.
    default:
      break;
  }
}

// Routes one event to its handler. Events both controls raise are handled here by side; what is
// left goes to HandleSiriusOnly on Sirius, while on XM it is logged and ignored.
void Dispatch(const SatelliteSide& side, const SatelliteEventArgs& args) {
  switch (args.Event) {
    case SatelliteEvent::DebugMessage:
      SideLog(side, "Radio debug: " + args.Text);
      break;
    case SatelliteEvent::CommError:
      SideLog(side, "Comm Error:" + args.Text);
      break;
    case SatelliteEvent::ErrorRadioNotFound:
      RadioNotFound(side);
      break;
    case SatelliteEvent::PortOpened:
      PortOpened(side);
      break;
    case SatelliteEvent::RadioNotActivated:
    case SatelliteEvent::RadioReady:
      PowerUpReport(side, args.Event == SatelliteEvent::RadioReady);
      break;
    case SatelliteEvent::RadioPoweredOff:
      SideLog(side, std::string(side.EventStem) + "RadioPoweredOff:");
      side.Sirius ? SROnPoweredOff() : XMOnPoweredOff();
      break;
    case SatelliteEvent::ChannelActive:
      ChannelActive(side, args);
      break;
    case SatelliteEvent::VBChannelChanged:
    case SatelliteEvent::VBChannelData:
    case SatelliteEvent::VBSongChanged:
      ChannelText(side, args);
      break;
    case SatelliteEvent::SignalStrength:
      StoreSignal(side, args);
      break;
    // Needs no action, but has its own case so that on XM it does not fall into the default branch
    // and log a warning.
    case SatelliteEvent::SID:
      break;
    case SatelliteEvent::ChannelInvalid:
      SideLog(side, "Invalid Channel Requested");
      break;
    default:
      if (side.Sirius)
        HandleSiriusOnly(side, args);
      else
        WriteDebugLog("WARNING! XM receiver: the event " + std::string(SatelliteEventText(args.Event)) +
                      " is none of the XM control's; ignored");
      break;
  }
}

}  // namespace

// Runs after either power-up answer, activated or not. Without a held control the requests are
// skipped, but the log line and the hand-over at the end still run. A ControlError from one of the
// requests leaves the function at once, so the hand-over is then not reached.
void SatellitePoweredOn(const SatelliteSide& side) {
  RadioState& r = app().radio;
  if (side.Sirius) {
    if (SiriusControl* sirius = SiriusRadio()) {
      sirius->RequestRadioInfo();
      sirius->RequestSignalInfo();
      // The fetch state is reset before the branch, so a repeated power-up does not continue from
      // the channel an earlier fetch had reached.
      r.SRLineupComplete = false;
      r.SRFetchRunning = false;
      r.SRFetchChannel = 0;
      // A radio that is not activated gets only the preview channel, and SRFetchRunning stays
      // false, so AntennaStatus has nothing to pause.
      if (r.SRNotActivated) {
        sirius->SetReports(kSiriusPreviewReports);
        sirius->RequestChannel(kSiriusPreviewChannel);
        sirius->SetReports(kSiriusPreviewReports);
      } else {
        // Marked as running before the first request; from then on a lost signal can pause the
        // fetch and a regained one resume it.
        r.SRFetchRunning = true;
        sirius->RequestChannel(sirius->PowerUpChannel());
        sirius->SetReports(kSiriusPowerUpReports);
      }
    }
  } else if (XMControl* xm = XMRadio()) {
    xm->SetReports(kXMPowerUpReports);
    // Cleared before the request, since the line-up about to arrive replaces what was complete.
    r.XMLineupComplete = false;
    xm->RequestLineup();
  }
  const std::string code(side.Code);
  SideLog(side, code + "PoweredON: " + code + "ON=" + std::string(SideBool(r.*side.IsActive)) + "," + code +
                    "TuneTo=" + std::to_string(r.*side.TuneTo));
  // Completes a hand-over that waited for the radio. It takes both the active source and a channel
  // to tune: with IsActive true and TuneTo 0 the radio is powered up and nothing more happens.
  if (r.*side.IsActive && r.*side.TuneTo != 0 && SideHooks(side).Active) SideHooks(side).Active();
}

void HandleSatelliteEvent(const SatelliteSide& side, const SatelliteEventArgs& arrived) {
  // Works on a copy because the text is cleaned before any handler, hook or log line reads it,
  // while the caller's arguments stay unchanged.
  SatelliteEventArgs args = arrived;
  args.Text = CleanControlText(arrived.Text);
  try {
    Dispatch(side, args);
  } catch (const ControlError& e) {
    WriteDebugLog("WARNING! " + std::string(side.Code) + " receiver: handling " +
                  std::string(SatelliteEventText(args.Event)) + " failed: " + std::to_string(e.Number) + " " +
                  e.Description);
  } catch (const std::exception& e) {
    WriteDebugLog("WARNING! " + std::string(side.Code) + " receiver: handling " +
                  std::string(SatelliteEventText(args.Event)) + " failed: " + e.what());
  }
}

// The two entry points differ only in the side they pass; it supplies the state fields, names and
// hooks that the shared handlers work with.
void HandleXMEvent(const SatelliteEventArgs& args) { HandleSatelliteEvent(XMSide(), args); }
void HandleSiriusEvent(const SatelliteEventArgs& args) { HandleSatelliteEvent(SRSide(), args); }

}  // namespace dw
