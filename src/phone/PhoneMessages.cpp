/*
 * Applies the phone program's messages to the shared phone state. OnPhoneMessage lets one message
 * through at a time and queues what arrives meanwhile; HandleOneMessage scans and loads the text,
 * and RunPhoneElementTests offers the document to the element handlers in a fixed order. A handler
 * answers true when its element shows the phone program alive, and one such answer marks the link
 * up and resets the silence counter. List requests marked as wanted go out once the phone program
 * is ready, the phone's contacts only when its books are known too.
 */
#include "phone/PhoneMessages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "phone/CallsLog.h"
#include "phone/CallsMixer.h"
#include "phone/PhoneLink.h"
#include "phone/PhoneLinkControl.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneMessageFramer.h"
#include "phone/PhoneMessageDocument.h"
#include "phone/PhoneMessageElements.h"
#include "phone/PhonePlayback.h"
#include "phone/PhoneSend.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr int32_t kMessagePhoneReady = 3;
// In the list states 1 is a request still to be sent; PhoneBooksState goes to 3 once the phone's
// books came in.
constexpr int32_t kMessageWanted = 1;
constexpr int32_t kMessageKnown = 3;
// CallState is 0 while there is no call; CallEnded takes any value above 0 as a call to close
// down.
constexpr int16_t kCallAnnounced = 1;
constexpr int16_t kCallRinging = 2;
constexpr int16_t kCallDialling = 3;
constexpr int16_t kCallTalking = 4;
// The caption of a call under way.
constexpr size_t kInCallCaption = 3;

PhoneState& MessagePhone() { return app().phone; }

// With no runtime the time stands still at the clock's zero: the first warning is still written,
// later ones are only counted.
platform::SteadyTime MessageNow() {
  return app().runtime ? app().runtime->Loop().Now() : platform::SteadyTime{};
}

void WarnRefused(const std::string& what) { MessagePhone().Link.MessageWarning.Raise(MessageNow(), what); }

// ---- the elements, in the order they are tested

void HandleError(const PhoneMessageDocument& m) {
  // The send awaiting its answer failed: reported after this message.
  if (m.Has(PhoneElement::Error) && MessagePhone().SmsAwaitingResult) OnPhoneMessage("<SMSSent>False</SMSSent>");
}

// The version is kept for as long as the program runs, the device's name
// for as long as the link is up: a message of megabytes of text must not
// stay with them.
constexpr size_t kKeptNameBytes = 256;

// The first text that is not empty stays for good; an empty one leaves the field open for a later
// message.
void HandleRoot(const PhoneMessageDocument& m) {
  PhoneState& phone = MessagePhone();
  if (!phone.PhoneProgramVersion.empty() || !m.Has(PhoneElement::Root)) return;
  std::string text = XmlElementTextUpTo(m.First(PhoneElement::Root), kKeptNameBytes);
  if (!text.empty()) phone.PhoneProgramVersion = std::move(text);
}

bool HandleOperator(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::Operator)) return false;
  MessagePhone().PhoneOperator = XmlElementText(m.First(PhoneElement::Operator));
  return true;
}

// The first paired device of class "cellular-phone", in any case of letters, gives the name. An
// isPaired that cannot be read counts as not paired.
bool HandleBtDevices(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::BTDevices)) return false;
  PhoneState& phone = MessagePhone();
  // A name already held is kept, but the message still counts as a sign of life.
  if (!phone.PhoneDeviceName.empty()) return true;
  for (const pugi::xml_node& device : m.All(PhoneElement::BTDevice)) {
    const bool paired = ReadPhoneSwitch(GetXmlAttr("isPaired", device)).value_or(false);
    if (paired && text::ToLower(GetXmlAttr("class", device)) == "cellular-phone") {
      phone.PhoneDeviceName = XmlElementTextUpTo(device, kKeptNameBytes);
      break;
    }
  }
  return true;
}

// Only the "HSP" service changes the state, and an unreadable "connected" leaves HSPConnected as
// it was. A service of another type still counts as a sign of life.
bool HandleBtService(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::BTService)) return false;
  const pugi::xml_node service = m.First(PhoneElement::BTService);
  if (GetXmlAttr("type", service) == "HSP")
    if (const auto connected = ReadPhoneSwitch(GetXmlAttr("connected", service))) MessagePhone().HSPConnected = *connected;
  return true;
}

// The phone program is ready: the lists wanted meanwhile are asked for.
void PhoneProgramNowReady() {
  PhoneState& phone = MessagePhone();
  phone.PhoneInitState = kMessagePhoneReady;
  phone.PhoneLinkUp = true;
  if (phone.PhoneBooksState == kMessageWanted) Step("RequestPhoneBooks", RequestPhoneBooks);
  // The phone's contacts need its books first. While those are not known the reload stays wanted,
  // and HandlePhoneBooks sends it when they arrive; the SIM contacts, calls and text messages do
  // not wait for them.
  if (phone.PhoneBookRefreshState == kMessageWanted && phone.PhoneBooksState == kMessageKnown)
    Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kPhoneContacts); });
  if (phone.SimBookRefreshState == kMessageWanted)
    Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kSimContacts); });
  if (phone.CallsRefreshState == kMessageWanted) Step("ReloadCalls", ReloadCalls);
  if (phone.SmsRefreshState == kMessageWanted) Step("ReloadSms", ReloadSms);
}

// Stage 1 only notes whether the start timed out; stage 2 makes the phone ready unless that note
// is set. A missing stage reads as 0 and is merely stored, while one beyond 16 bits, such as
// 70000, leaves PhoneInitStage untouched. Only a stage 2 that leads to readiness is a sign of
// life.
bool HandleInitDone(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::InitDone)) return false;
  PhoneState& phone = MessagePhone();
  const pugi::xml_node init = m.First(PhoneElement::InitDone);
  const auto stage = ReadPhoneInt16(GetXmlAttr("stage", init));
  if (!stage) return false;
  phone.PhoneInitStage = *stage;
  if (*stage == 1) {
    if (const auto timedOut = ReadPhoneSwitch(GetXmlAttr("timedOut", init))) phone.PhoneInitTimedOut = *timedOut;
    return false;
  }
  if (*stage != 2 || phone.PhoneInitTimedOut) return false;
  PhoneProgramNowReady();
  return true;
}

bool HandleIncomingCall(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::IncomingCall)) return false;
  PhoneState& phone = MessagePhone();
  const std::string number = GetXmlAttr("number", m.First(PhoneElement::IncomingCall));
  // A call without a number leaves CallNumber and CallName as they were.
  if (!number.empty()) {
    phone.CallNumber = number;
    Step("LookupNameByNumber", [&] { phone.CallName = LookupNameByNumber(phone.CallNumber); });
  }
  // Makes HandleInCall pass over one report that is not "True", so a late end of an earlier call
  // does not end this one.
  phone.CallEndGuard = true;
  // Tones are dropped only when no call was under way, so a repeated announcement does not lose
  // those already collected.
  if (phone.CallState == 0) phone.CallTones.clear();
  // A repeat for a call that already rings must not set it back to announced, restart its ring
  // count or pause the player again.
  if (phone.CallState != kCallRinging) {
    phone.CallState = kCallAnnounced;
    phone.RingTicks = 0;
    Step("PausePlayerForCall", PausePlayerForCall);
    phone.IncomingCallFlag = true;
    Step("ApplyCallMixerPreset", ApplyCallMixerPreset);
  }
  return true;
}

void CallTalking() {
  PhoneState& phone = MessagePhone();
  // Set again by each "True" report, also when the call is already known to be talking.
  phone.CallEndGuard = true;
  // With this setting on, the report only moves a dialled call on to talking; the player, the call
  // screen and the headset are left alone.
  if (app().shell.phoconoincallevent) {
    // The call accepted here was moved on by AcceptCall already.
    if (phone.CallState == kCallDialling) {
      phone.CallState = kCallTalking;
      phone.CallStateText = phone.CallCaptions[kInCallCaption];
    }
    return;
  }
  // The report can come repeatedly during a call; the steps below run only on the change to
  // talking.
  if (phone.CallState == kCallTalking) return;
  phone.CallState = kCallTalking;
  phone.CallStateText = phone.CallCaptions[kInCallCaption];
  Step("PausePlayerForCall", PausePlayerForCall);
  Step("PlayPhoneSound", [] { PlayPhoneSound(""); });
  StepCall("ShowCallScreen", phone.Link.Hooks.ShowCallScreen, std::string("callout"));
  if (app().shell.connecthsp) Step("ConnectHeadsetProfile", ConnectHeadsetProfile);
}

void CallEnded() {
  PhoneState& phone = MessagePhone();
  // A call rang and was never answered.
  if (phone.CallState == kCallRinging && !phone.CallList.empty() && phone.CallList.back().kind == "in") {
    // Only the last entry is touched, and only while it is still marked "in", so an outgoing call
    // is never turned into a missed one.
    phone.CallList.back().kind = "missed";
    phone.MissedCallFlag = true;
    MarkPhoneListChanged(phonelist::kAllCalls);
  }
  // Must come before CallState is reset below. When no call is under way, an end report closes no
  // screens and leaves mixer and player alone.
  if (phone.CallState > 0) {
    if (app().shell.connecthsp) Step("DisconnectHeadsetProfile", DisconnectHeadsetProfile);
    const PhoneLinkHooks& hooks = phone.Link.Hooks;
    StepCall("CloseCallScreens", hooks.CloseCallScreens);
    StepCall("RestoreCallMixerPreset", hooks.RestoreCallMixerPreset);
    StepCall("ResumePlayerAfterCall", hooks.ResumePlayerAfterCall);
  }
  phone.CallState = 0;
  phone.CallStateText.clear();
  phone.CallTones.clear();
  phone.CallEndGuard = false;
}

// Only the exact text "True" means talking; anything else is an end report. The guard makes the
// end take two of them: "True", "False", "False" runs CallTalking, then clears the guard, then
// runs CallEnded.
bool HandleInCall(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::InCall)) return false;
  PhoneState& phone = MessagePhone();
  // The link state from before the handling is the answer, so this report keeps a live link alive
  // but does not by itself bring up one that is down.
  const bool alive = phone.PhoneLinkUp;
  if (XmlElementText(m.First(PhoneElement::InCall)) == "True") {
    CallTalking();
  } else if (phone.CallEndGuard) {
    // The first report after a call began may be the old call's end.
    phone.CallEndGuard = false;
  } else {
    CallEnded();
  }
  return alive;
}

// Signal and battery are percentages: whatever the phone sends, the sliders
// get 0..100, and a number beyond 16 bits changes nothing.
int16_t PhonePercent(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, 0, 100)); }

// A value of 20 gives 20 * 100 / 25 = 80, and 30 gives 120, which is held to 100. The product is
// taken in 32 bits, as 16 would overflow from 328 on.
bool HandleSignalQuality(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::SignalQuality)) return false;
  PhoneState& phone = MessagePhone();
  const std::string value = GetXmlAttr("value", m.First(PhoneElement::SignalQuality));
  if (value.empty()) return false;
  // The phone reports 0..25 (or more).
  if (const auto quality = ReadPhoneInt16(value)) phone.PhoneSignal = PhonePercent(int32_t{*quality} * 100 / 25);
  // A signal of 0 is no sign of life. After a number that did not fit, the earlier signal decides.
  return phone.PhoneSignal > 0;
}

bool HandleBatteryStatus(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::BatteryStatus)) return false;
  PhoneState& phone = MessagePhone();
  const pugi::xml_node battery = m.First(PhoneElement::BatteryStatus);
  phone.BatteryCharging = false;
  const std::string value = GetXmlAttr("value", battery);
  if (!value.empty())
    if (const auto level = ReadPhoneInt16(value)) phone.BatteryLevel = PhonePercent(*level);
  // Any number above 0 means charging; a missing attribute reads 0 and means not charging. This is
  // updated even when the message has no level.
  phone.BatteryCharging = num::LeadingNumber(GetXmlAttr("charging", battery)) > 0;
  // The sign of life needs a "value" in the message and a level above 0; the charging mark alone
  // is not enough.
  return !value.empty() && phone.BatteryLevel > 0;
}

// Gives no answer about life, so a loss reported alone does not mark the link up again after the
// status was cleared.
void HandleConnectionLost(const PhoneMessageDocument& m) {
  if (m.Has(PhoneElement::ConnectionLost)) Step("ClearPhoneStatus", ClearPhoneStatus);
}

bool HandleConnectionRecovered(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::ConnectionRecovered)) return false;
  PhoneState& phone = MessagePhone();
  // Read before the requests go out; as with InCall, the recovery alone does not mark a link up
  // that was down.
  const bool alive = phone.PhoneLinkUp;
  // Every list asked for afresh, from no request out.
  phone.PhoneBooksState = 0;
  phone.IntListRefreshState = 0;
  phone.PhoneBookRefreshState = 0;
  phone.SimBookRefreshState = 0;
  phone.CallsRefreshState = 0;
  phone.SmsRefreshState = 0;
  Step("RequestPhoneBooks", RequestPhoneBooks);
  Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kPhoneContacts); });
  Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kSimContacts); });
  Step("ReloadCalls", ReloadCalls);
  Step("ReloadSms", ReloadSms);
  // A configured name stays, since HandleBtDevices fills only an empty one; an empty setting lets
  // the next device report name the phone.
  phone.PhoneDeviceName = app().shell.btdevicename;
  return alive;
}

bool HandlePhoneBooks(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::PhoneBooks)) return false;
  PhoneState& phone = MessagePhone();
  // The new report replaces the old ids as a whole. Books without an id are left out, and a report
  // with no books still makes the state known.
  phone.PhoneBookIds.clear();
  for (const pugi::xml_node& book : m.All(PhoneElement::PhoneBook)) {
    std::string id = GetXmlAttr("id", book);
    if (!id.empty()) phone.PhoneBookIds.push_back(std::move(id));
  }
  phone.PhoneBooksState = kMessageKnown;
  // A contact reload that had to wait for the books goes out now, after the ids and the state are
  // in place.
  if (phone.PhoneBookRefreshState == kMessageWanted)
    Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kPhoneContacts); });
  return true;
}

// Each test under its own guard: one that fails costs only itself.
bool RunPhoneElementTests(const PhoneMessageDocument& m) {
  bool alive = false;
  auto test = [&](std::string_view name, bool (*handler)(const PhoneMessageDocument&)) {
    // The handler stands left of the "||" so that it runs even when an earlier element already
    // answered true; with the sides swapped, later elements would be skipped.
    Step(name, [&] { alive = handler(m) || alive; });
  };
  // A failed send that HandleError reports through OnPhoneMessage is queued, because the busy mark
  // is set while this runs.
  Step("Error", [&] { HandleError(m); });
  Step("PhoneControl.NET", [&] { HandleRoot(m); });
  test("Operator", HandleOperator);
  test("BTDevices", HandleBtDevices);
  test("BTService", HandleBtService);
  test("InitDone", HandleInitDone);
  test("IncomingCall", HandleIncomingCall);
  test("SMSSent", HandleSmsSentElement);
  test("IncomingSMS", HandleIncomingSmsElement);
  test("AllSMS", HandleAllSmsElement);
  test("InCall", HandleInCall);
  test("SignalQuality", HandleSignalQuality);
  test("BatteryStatus", HandleBatteryStatus);
  // Tested before ConnectionRecovered, so a message holding both clears the status first and then
  // asks for the lists again.
  Step("ConnectionLost", [&] { HandleConnectionLost(m); });
  test("ConnectionRecovered", HandleConnectionRecovered);
  test("PhoneBooks", HandlePhoneBooks);
  test("PhoneBookEntry", HandlePhoneBookEntries);
  return alive;
}

// The caller asks only for a real refusal, so the default covers the remaining kinds and not None.
const char* RefusalReason(PhoneMessageDocument::Refusal refusal) {
  switch (refusal) {
    case PhoneMessageDocument::Refusal::Doctype: return "message with a DOCTYPE refused";
    case PhoneMessageDocument::Refusal::TooManyElements: return "message of too many elements dropped";
    case PhoneMessageDocument::Refusal::TooDeep: return "message nested too deep dropped";
    default: return "message not understood";
  }
}

// With "<PhoneControl.NET><InCall><PhoneControl.NET>" at the front, the second opening tag stands
// at 26, and the 26 bytes before it are removed.
void HandleOneMessage(std::string_view raw) {
  // A phone program never declares a DOCTYPE: one anywhere in the text,
  // also in what is cut off in front, refuses the message.
  const PhoneMessageScan scan = ScanPhoneMessage(raw, kPhoneOpenTag);
  // A message cut off in front of a whole one: the whole one counts.
  if (scan.lastOpen != std::string_view::npos) raw.remove_prefix(scan.lastOpen);
  PhoneMessageDocument message;
  // The link hands on UTF-8; a text from elsewhere is read as the link reads.
  // The document's entries may read from the text: it stays as long as
  // the message is handled.
  std::string decoded;
  // Starts out as refused: a text with a DOCTYPE takes neither branch below and is never loaded.
  auto refusal = PhoneMessageDocument::Refusal::Doctype;
  if (!scan.doctype && scan.utf8) {
    refusal = message.Load(raw, scan);
  } else if (!scan.doctype) {
    // The scan describes the raw bytes, so the decoded text is loaded without it.
    decoded = text::DecodeBytes(raw);
    refusal = message.Load(decoded);
  }
  if (refusal != PhoneMessageDocument::Refusal::None) {
    // The size is counted after the cut-off front was removed.
    WarnRefused(std::string(RefusalReason(refusal)) + " (" + std::to_string(raw.size()) + " bytes)");
    return;
  }
  // A message in which no element shows life, like a refused one, leaves the silence counter
  // running.
  if (!RunPhoneElementTests(message)) return;
  PhoneState& phone = MessagePhone();
  phone.PhoneLinkUp = true;
  phone.PhoneSilentTicks = 0;
}

}  // namespace

void OnPhoneMessage(const std::string& text) {
  PhoneState& phone = MessagePhone();
  // True when the call comes from inside the handling of another message; handling it here would
  // change the state under the outer handler.
  if (phone.PhoneMessageBusy) {
    // At the cap the newcomer is dropped and those already waiting keep their places.
    if (phone.PhoneMessageQueue.size() >= kPhoneMessageQueueCap) {
      WarnRefused("message queue full, message dropped (" + std::to_string(text.size()) + " bytes)");
      return;
    }
    phone.PhoneMessageQueue.push_back(text);
    return;
  }
  phone.PhoneMessageBusy = true;
  // Step keeps a failure inside, so the busy mark below is cleared in any case; left set, it would
  // make every later message wait in the queue.
  Step("OnPhoneMessage", [&] { HandleOneMessage(text); });
  // Also takes messages that are added while the waiting ones are handled, and ends only when none
  // is left.
  while (!phone.PhoneMessageQueue.empty()) {
    // Moved out and removed before it is handled: the handling may append to the queue, and the
    // document may read from this text until it is done.
    const std::string next = std::move(phone.PhoneMessageQueue.front());
    phone.PhoneMessageQueue.pop_front();
    Step("OnPhoneMessage", [&] { HandleOneMessage(next); });
  }
  phone.PhoneMessageBusy = false;
}

int32_t FindContactIndexByName(const std::string& name, const std::vector<Contact>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (text::IEquals(list[i].Name, name)) return static_cast<int32_t>(i);
  return -1;
}

// Refills only what is on screen: with no current screen, or one showing another list, nothing
// happens. With phoneBookOnly the screen must also have ShowPB set.
void RefillShownPhoneList(int16_t list, bool phoneBookOnly) {
  const ScreenHandle screen = CurrentScreenHandle();
  if (!screen || screen->CurInList != list || (phoneBookOnly && !screen->ShowPB)) return;
  StepCall("FillPhoneList", app().player.ScreenChange.FillPhoneList, list);
}

// The handler captures nothing, so it depends on no object's lifetime, and installing it again
// merely replaces it.
void InstallPhoneMessages() {
  app().phone.Link.Hooks.OnPhoneMessage = [](const std::string& text) { OnPhoneMessage(text); };
}

}  // namespace dw
