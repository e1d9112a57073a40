#pragma once
// The main window's message hook: every text from another program and every
// power notice enters through ComWindowProc while the hook is installed;
// SendCopyData sends texts to other programs' windows (or to our own).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bus/BusPacket.h"
#include "shell/MainWindowState.h"

namespace dw {

inline constexpr uint32_t WM_COPYDATA = 74;
inline constexpr uint32_t WM_POWERBROADCAST = 536;
inline constexpr uint64_t PBT_APMSUSPEND = 4;
inline constexpr uint64_t PBT_APMRESUMESUSPEND = 7;
inline constexpr uint64_t PBT_APMRESUMEAUTOMATIC = 18;

inline constexpr const char* kRelayCaption = "Trailhound";

// What a copy-data message carries: dwData and the bytes (cbData is their
// count).
struct CopyDataStruct {
  int32_t dwData = 0;
  std::string bytes;
};

// Installs ComWindowProc (HookNesting starts at 0); UnhookWindow puts the
// plain window procedure back, after which messages are answered 0 and
// dropped.
void HookWindow();
void UnhookWindow();

// The hooked procedure: copy-data goes to OnCopyData, power notices to the
// power steps; the answer is the plain procedure's (0).
int64_t ComWindowProc(uint32_t message, uint64_t wParam, const CopyDataStruct* lParam);
// A message sent to the main window: through the hook while it is installed.
int64_t SendMainWindowMessage(uint32_t message, uint64_t wParam, const CopyDataStruct* lParam);
// The relay window's procedure: the same message to the main window.
int64_t ForwardWndProc(uint32_t message, uint64_t wParam, const CopyDataStruct* lParam);

// Takes the text out of a copy-data message and hands it to COMReceive:
// dwData 1 and at least one byte, decoded as UTF-8 (else Windows-1252), its
// last character dropped. The sender was answered before this runs.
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

// The bus socket of this user: RuntimeFolder() & "bus"; "" without a
// private runtime folder.
std::string BusSocketPath();

}  // namespace dw
