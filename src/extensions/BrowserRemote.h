#pragma once
// The web browser remote: an outside web browser laid over the web screen's
// program rectangle and driven by keystrokes. The browser is a program of
// its own; it is found by its window (class and caption) at every call.
#include <cstdint>
#include <optional>
#include <string>

#include "command/BrowserKey.h"

namespace dw {

// The window spec for the browser settings: `browserwindow` when set, else
// Firefox's (browsertype 0) or Internet Explorer's (1); nullopt for any
// other type (the name then stays as it was).
std::optional<std::string> BrowserWindowNameFor(int16_t browsertype, const std::string& browserwindow);

// Why an address may not be handed to the browser ("" when it may): one
// starting with "-" (it would be read as an option), holding a control
// character, naming a scheme other than http, https or file, or a script or
// data address.
std::string BrowserAddressRefusal(const std::string& address);
// Whether the browser may be started at the address; a refused one gets one
// WARNING line naming it and why.
bool BrowserAddressAllowed(const std::string& address);

// Starts the browser (unless its window is there and no address is given),
// waits up to 15 s for its window, then lays it over the current screen's
// program rectangle, on top and in front.
void LaunchBrowser(const std::string& address);
// Asks the browser's window to close until it has gone, at most 5 s.
void CloseBrowser();

// The keys of an operation in the send-keys notation; "" when the browser
// type has none for it.
std::string BrowserKeyText(BrowserKey key, int16_t browsertype);
// Brings the browser forward and types the operation's keys into it.
void SendBrowserKeys(BrowserKey key);

// Puts the browser remote into the dispatcher's and the shutdown's hooks.
void InstallBrowser();

}  // namespace dw
