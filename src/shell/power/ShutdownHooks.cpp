/*
 * Gives every shutdown hook a default that can be called. Some pass straight on to a function of
 * this program, some look up another hook in app() at the time of the call and do nothing when it
 * is unset, and others are empty. ShutdownSequence calls through these members, so replacing one
 * changes what the shutdown does at that step.
 */
#include "shell/power/ShutdownHooks.h"

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "command/Exec.h"
#include "extensions/PluginManager.h"
#include "navigation/serial/DevicePorts.h"
#include "platform/Runtime.h"
#include "playback/Resume.h"
#include "playback/TagCache.h"
#include "playback/mixer/Loudness.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/Gamma.h"
#include "shell/power/Horm.h"
#include "startup/Startup.h"

namespace dw {

namespace {

// The process ends through _exit, which skips the leak check LeakSanitizer
// runs at a normal exit: in a build with AddressSanitizer it runs here
// instead, and a leak ends the process with the sanitizer's exit status.
void CheckLeaksBeforeExit() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

}  // namespace

ShutdownHooks::ShutdownHooks() {
  // The dw:: is needed: inside the constructor a plain Exec would name the member being set, not
  // the function.
  Exec = [](const std::string& command, ScreenHandle screen) { dw::Exec(command, screen); };
  SetActiveSourceVolume = [](int32_t volume) {
    bool wasRadio = false;
    // Looked up at each call, so a hook set after this constructor ran is still used; wasRadio
    // only fills the second argument and is not read afterwards.
    if (const auto& set = app().startup.Hooks.SetActiveSourceVolume) set(volume, wasRadio);
  };
  // An empty body, not an unset hook: calling a std::function without a target throws
  // std::bad_function_call.
  UnloadGestureWindow = [] {};
  BeforeScreenChange = [](ScreenHandle screen, const std::string& target) {
    if (const auto& leave = app().command.Hooks.BeforeScreenChange) leave(screen, target);
  };
  StopRadio = [](bool) {};
  SRInActive = [] {};
  SRPowerOFF = [] {};
  XMInActive = [] {};
  XMPowerOFF = [] {};
  HDRadioPowerOff = [] {};
  SaveResume = [](bool keepTrack, bool askPlayer) { dw::SaveResume(keepTrack, askPlayer); };
  SaveTagCache = [] { dw::SaveTagCache(); };
  UnloadPlugins = [](bool all) { dw::UnloadPlugins(all); };
  // The dimmer window has no unload of its own yet: it is hidden.
  UnloadDimmer = [] { app().draw.Dimmer.Unload(); };
  UnloadMapScreen = [] {};
  UnloadMapMonkey = [] {};
  CloseAppWindow = [](const std::string& name) {
    if (const auto& close = app().command.Hooks.CloseAppWindow) close(name);
  };
  UnloadScreen = [](ScreenHandle screen) { dw::UnloadScreen(screen); };
  UnloadVideoForm = [] { app().screen.frmMP.Unload(); };
  CloseBrowser = [] {
    if (const auto& close = app().command.Hooks.CloseBrowser) close();
  };
  CloseComPorts = [] { dw::CloseComPorts(); };
  ApplyLoudness = [](int32_t volume) { dw::ApplyLoudness(volume); };
  CloseMixer = [] { dw::CloseMixer(); };
  RestoreGamma = [] { dw::RestoreGamma(); };
  SetDisplayMode = [](int32_t width, int32_t height, int32_t bits, int32_t rate) {
    // Without a runtime the answer is false and no mode is set.
    return app().runtime && app().runtime->Modes().SetMode(width, height, bits, rate);
  };
  ShowAppWindow = [](const std::string& spec, bool show) {
    if (const auto& showWindow = app().startup.Hooks.ShowAppWindow) showWindow(spec, show);
  };
  ClosePhoneLink = [] {};
  CopyFiles = [](const std::string& drive) { dw::CopyFiles(drive); };
  LoadLoader = [] { dw::LoadLoader(); };
  EndProcess = [](int status) {
    // Must come first: _exit does not return, and it runs no destructors or atexit handlers.
    CheckLeaksBeforeExit();
    ::_exit(status);
  };
}

}  // namespace dw
