#pragma once
// The main window's door: every text from another program and every power
// notice enters through DeliverText or DeliverPowerNotice while the main
// window is ready (hooked); SendCopyData sends texts to other programs'
// windows (or to our own).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bus/BusPacket.h"
#include "shell/MainWindowState.h"

namespace dw {

// The power notices the main window takes, by the numbers its log lines
// and the power subsystem use: the machine is about to sleep, it woke as the
// user asked, it woke by itself.
inline constexpr uint64_t kSuspendNotice = 4;
inline constexpr uint64_t kResumeSuspendNotice = 7;
inline constexpr uint64_t kResumeAutomaticNotice = 18;

inline constexpr const char* kRelayCaption = "Trailhound";

// What another program sends: a number (1 for a text) and the bytes, the
// sender's terminating character last.
struct CopyDataStruct {
  int32_t dwData = 0;
  std::string bytes;
};

// Opens the main window's door (HookNesting starts at 0); UnhookWindow
// closes it, after which texts and power notices are dropped. The door is
// closed until the main window has loaded, so a text that comes earlier is
// dropped.
void HookWindow();
void UnhookWindow();

// A text for the main window (sent to its title, or to the relay's): taken
// out by OnCopyData while the door is open, dropped otherwise. Deliveries
// nest (a command that waits pumps the loop, and the next text arrives
// inside it); HookNesting counts those in progress, so the held shutdown
// waits for the outermost to return.
void DeliverText(const CopyDataStruct& message);
// A power notice (kSuspendNotice, ...) for the main window: the sleep and
// wake steps run while the door is open; counted like a text.
void DeliverPowerNotice(uint64_t notice);

// Takes the text out of what another program sent and hands it to
// COMReceive: dwData 1 and at least one byte, decoded as UTF-8 (else
// Windows-1252), its last character dropped. The sender was answered before
// this runs.
void OnCopyData(const CopyDataStruct& header);

// Sends text (no terminating zero) to the window with exactly that title,
// any letter case: our own main window (or the relay) directly, else the
// bus peer that announced that caption; nothing when text is empty or no
// window has the title.
void SendCopyData(const std::string& title, const std::string& text);

// A copy-data packet from the bus, already answered: to our main window or
// the relay by its target title, or to the object whose title the program
// learned (MainWindowState::TitleRoutes) with the text as OnCopyData takes
// it out and the sending peer; else dropped with one line.
void ReceiveBusCopyData(const platform::BusPacket& packet, uint64_t peer = 0);

// Texts sent to title reach handler from now on (the title in any case).
void RouteTitle(std::string_view title, TitleHandler handler);

// "Dashwright", or "Trailhound" while the relay exists (any letter case):
// the titles whose texts reach the main window.
bool IsOwnTitle(std::string_view title);

// The bus socket of this user: RuntimeFolder() & "bus"; "" without a
// private runtime folder.
std::string BusSocketPath();

}  // namespace dw
