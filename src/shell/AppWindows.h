#pragma once
// Other programs' windows as the system drives them: the window finder and
// its text syntax, embedding a program's window over a screen, showing,
// hiding and closing, stacking, opacity, keys and captions. All of it works
// on the window registry's handles; a handle of a window that has gone makes
// each operation do nothing.
//
// Window spec: "iguidance" (any case) is the navigation program's window
// by its exact class and caption; "!" & class finds the first window whose
// class holds the text; "!" & class & "!" & caption needs both; any other
// text is looked for in captions. Texts are compared without regard to case.
#include <cstdint>
#include <string>

#include "platform/windows/WindowHandle.h"

namespace dw {

namespace platform {
class WindowRegistry;
}

// Their own namespace: the dispatcher has functions of these names that
// call its hooks, which InstallAppWindowServices points here.
namespace appwindows {

// The registry: our forms, the X server's windows when one answers on
// $DISPLAY, and the bus's announced windows.
platform::WindowRegistry& WindowList();

platform::WindowHandle FindAppWindow(const std::string& spec);
// One window of the finder's walk: false ends the walk.
bool EnumWindowsProc(platform::WindowHandle window);

// Places the program window of spec over (X, Y, W, H) of the display; X, Y
// and H may be changed in the caller's variables.
void EmbedAppWindow(const std::string& spec, int32_t& X, int32_t& Y, int32_t& W, int32_t& H,
                    platform::WindowHandle parent);
void ShowAppWindow(const std::string& spec, bool hide);
void CloseAppWindow(const std::string& spec);

void SetTopMost(platform::WindowHandle window);
void SetNotTopMost(platform::WindowHandle window);
void BringToTop(platform::WindowHandle window);
void SendToBottom(platform::WindowHandle window);
void PlaceBehindApp(platform::WindowHandle window, const std::string& spec);
// Only the frame bits (thick frame, dialog frame, caption, border) mean
// anything for another program's window: they switch its frame.
void SetStyleBits(platform::WindowHandle window, uint32_t bits, bool set);
void ClipWindowEdges(platform::WindowHandle window, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);
void SetWindowOpacity(platform::WindowHandle window, int32_t percent, bool clickThrough);
void SetForeground(platform::WindowHandle window);
void PressKey(int virtualKey);
// The key alone going down (or up), as a modifier held around PressKey.
void KeyEvent(int virtualKey, bool down);
void PostKey(platform::WindowHandle window, int virtualKey);
// Types keys in the send-keys notation into the window, without bringing it
// forward; a part of the notation that means nothing is skipped with one line.
void TypeKeys(platform::WindowHandle window, const std::string& keys);

std::string GetWindowCaption(platform::WindowHandle window);
std::string GetTopLevelCaption(platform::WindowHandle window);
// Sets IGuidanceFound when the window or one below it (at most 64 levels
// down) has that class and caption; answers whether it did.
bool FindChildWindow(platform::WindowHandle window, const std::string& className, const std::string& caption);

// Stores the foreground window in ExtAppWnd unless it is one of ours.
void RememberForegroundApp();
// The right and bottom edges of the work area: the X screen's, else the
// display's size.
void WorkAreaEdges(int32_t& right, int32_t& bottom);

// Puts these into the hooks and services of the screens, the dispatcher
// and the start-up.
void InstallAppWindowServices();

}  // namespace appwindows
}  // namespace dw
