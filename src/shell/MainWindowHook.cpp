/*
 * Texts and power notices reach their handlers through one gate: the delivery functions test
 * Hooked, count themselves in HookNesting, then run OnCopyData or PowerBroadcast. Incoming bus
 * packets are sorted by target title into our own window, a registered route or a logged drop.
 * Outgoing texts take the same gate when the title is ours and the bus otherwise. The state lives
 * in app().com, so HookWindow must run before a delivery has any effect.
 */
#include "shell/MainWindowHook.h"

#include "command/COMReceive.h"
#include "platform/bus/BusPacket.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"
#include "startup/MainWindow.h"

namespace dw {
namespace {

// Counts one delivery for as long as it runs, however it ends.
class NestingScope {
 public:
  NestingScope() { ++app().com.HookNesting; }
  ~NestingScope() { --app().com.HookNesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

void PowerBroadcast(uint64_t wParam) {
  MainWindowState& com = app().com;
  switch (wParam) {
    case kSuspendNotice:
      WriteDebugLog("WM_POWERBROADCAST: wParam=PBT_APMSUSPEND");
      if (com.PrepareForHibernate) com.PrepareForHibernate();
      break;
    case kResumeSuspendNotice:
      WriteDebugLog("WM_POWERBROADCAST: wParam=PBT_APMRESUMESUSPEND");
      if (com.ResumeFromHibernate) com.ResumeFromHibernate();
      break;
    // Passes back through the gate, so Hooked is tested again and HookNesting counts this inner
    // delivery on top of the outer one.
    case kResumeAutomaticNotice:
      WriteDebugLog("WM_POWERBROADCAST: wParam=PBT_APMRESUMEAUTOMATIC");
      // The notice "resumed" reaches our own window too, at once: the
      // resume steps run after an automatic wake as well.
      DeliverPowerNotice(kResumeSuspendNotice);
      break;
    default: WriteDebugLog("WM_POWERBROADCAST: wParam=" + std::to_string(wParam)); break;
  }
}

// The text without its last character (a whole UTF-8 character).
std::string DropLastCharacter(std::string text) {
  if (text.empty()) return text;
  // Steps back over UTF-8 continuation bytes to the lead byte: for the bytes 61 C3 A9, cut goes
  // from 2 to 1 and only 61 remains.
  std::size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.erase(cut);
  return text;
}

}  // namespace

void HookWindow() { app().com.Hooked = true; }

void UnhookWindow() { app().com.Hooked = false; }

void DeliverText(const CopyDataStruct& message) {
  if (!app().com.Hooked) return;
  NestingScope nesting;
  OnCopyData(message);
}

void DeliverPowerNotice(uint64_t notice) {
  if (!app().com.Hooked) return;
  NestingScope nesting;
  PowerBroadcast(notice);
}

void OnCopyData(const CopyDataStruct& header) {
  const CopyDataStruct copy = header;
  if (copy.dwData != 1 || copy.bytes.empty()) return;
  std::string text = DropLastCharacter(text::DecodeBytes(copy.bytes));
  COMReceive(text);
}

bool IsOwnTitle(std::string_view title) {
  return text::IEquals(title, kMainWindowCaption) || (app().com.RelayMade && text::IEquals(title, kRelayCaption));
}

void SendCopyData(const std::string& title, const std::string& text) {
  if (text.empty()) return;
  CopyDataStruct message{1, text};
  if (IsOwnTitle(title)) {
    DeliverText(message);
    return;
  }
  platform::BusServer* bus = app().com.Bus.get();
  if (!bus) return;
  if (const uint64_t peer = bus->FindWindow(title)) bus->SendCopyData(peer, title, 1, text);
}

void RouteTitle(std::string_view title, TitleHandler handler) {
  // A second registration under the same title, in whatever letter case, replaces the first.
  app().com.TitleRoutes[text::ToLower(std::string(title))] = std::move(handler);
}

void ReceiveBusCopyData(const platform::BusPacket& packet, uint64_t peer) {
  CopyDataStruct message{packet.number, packet.bytes};
  const auto& routes = app().com.TitleRoutes;
  if (IsOwnTitle(packet.title)) {
    // To the main window or the relay, which hands every text on to it.
    DeliverText(message);
  } else if (const auto route = routes.find(text::ToLower(packet.title)); route != routes.end()) {
    // A routed packet with another number or without bytes ends here with no log line.
    if (packet.number == 1 && !packet.bytes.empty()) {
      // Copied out of the map because the handler may call RouteTitle for its own title, which
      // would replace the function while it runs.
      const TitleHandler handler = route->second;
      handler(peer, DropLastCharacter(text::DecodeBytes(packet.bytes)));
    }
  } else {
    WriteDebugLog("Bus: a text for the window \"" + platform::QuotedForLog(packet.title) +
                  "\" reached no window of ours; dropped");
  }
}

}  // namespace dw
