#include "startup/MainWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "draw/Flash.h"
#include "extensions/SdkCalls.h"
#include "platform/system/StartupTrace.h"
#include "platform/pictures/PngWriter.h"
#include "platform/Runtime.h"
#include "platform/system/SimulatedMoviePlayer.h"
#include "screen/SkinForm.h"
#include "shell/AppWindows.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/MainWindowHook.h"
#include "shell/Paths.h"
#include "shell/ProgramStarts.h"
#include "skin/ScreenList.h"
#include "startup/MainWindowEvents.h"

namespace dw {
namespace {

// Unknown until the process entry says.
std::optional<bool>& BusOwner() {
  static std::optional<bool> owner;
  return owner;
}

// 4740 x 600 twips at 15 twips a pixel.
constexpr int kWidth = 316;
constexpr int kHeight = 40;

void CallShutdown(int reason) {
  if (const auto& shutdown = app().command.Hooks.Shutdown) shutdown(reason);
}

bool EnvIsOne(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string(v) == "1";
}

// A command as if movie p.x of the current screen had sent it: the bus
// drives the simulated movie player as tests do.
void MovieCommand(const platform::BusPacket& p) {
  platform::EventLoop::Scope scope(app().runtime->Loop());
  SkinForm* screen = CurrentScreen();
  Flash* movie = screen && p.x >= 1 && static_cast<size_t>(p.x) < screen->SF.size() ? screen->SF[static_cast<size_t>(p.x)] : nullptr;
  auto* player = movie ? dynamic_cast<platform::SimulatedMoviePlayer*>(movie->Player()) : nullptr;
  if (!player) {
    WriteDebugLog("Bus: the current screen has no movie " + std::to_string(p.x) + " that takes commands from the bus");
    return;
  }
  player->SendCommand(p.title, p.bytes);
}

// Test input from the bus: pointer and keys as the display would give them,
// and the composed frame written to $DW_FRAME_FILE (a path the starter
// chose, never one from the socket).
void BusInput(const platform::BusPacket& p) {
  platform::Runtime* runtime = app().runtime;
  if (!runtime) return;
  platform::InputRouter& input = runtime->Input();
  const auto x = static_cast<float>(p.x), y = static_cast<float>(p.y);
  const int button = p.button ? p.button : platform::kLeftButton;
  switch (p.action) {
    case platform::BusInputAction::PointerDown: input.PointerDown(x, y, button, p.shift); break;
    case platform::BusInputAction::PointerMove:
      // A move that names no button reports the ones held, as a real
      // pointer's motion does while a press lasts.
      input.PointerMove(x, y, p.button ? p.button : input.ButtonsDown(), p.shift);
      break;
    case platform::BusInputAction::PointerUp: input.PointerUp(x, y, button, p.shift); break;
    case platform::BusInputAction::KeyDown: input.KeyDown(p.x, p.shift); break;
    case platform::BusInputAction::KeyUp: input.KeyUp(p.x, p.shift); break;
    case platform::BusInputAction::KeyPress: input.KeyPress(p.x); break;
    case platform::BusInputAction::MovieCommand: MovieCommand(p); break;
    case platform::BusInputAction::Frame: {
      const char* file = std::getenv("DW_FRAME_FILE");
      if (!file || !*file) {
        WriteDebugLog("Bus: a frame was asked for, but DW_FRAME_FILE is not set");
        break;
      }
      runtime->GetPresenter().PresentNow();
      if (!platform::WritePng(runtime->GetPresenter().Frame(), file))
        WriteDebugLog(std::string("Bus: the frame could not be written to ") + file);
      break;
    }
  }
}

// The bus while the main window is loaded: only the lock holder binds.
void OpenBus() {
  if (!BusOwner().has_value() || !app().runtime) return;
  if (!*BusOwner()) {
    WriteDebugLog("WARNING! Bus: another copy holds the instance lock (started with /2); other programs cannot reach this one");
    return;
  }
  const std::string path = BusSocketPath();
  if (path.empty()) {
    WriteDebugLog("WARNING! Bus: no private runtime folder ($XDG_RUNTIME_DIR/dashwright or /tmp/dashwright-<uid>, "
                  "this user's with mode 0700); other programs cannot reach this copy");
    return;
  }
  platform::BusServer::Handlers handlers;
  handlers.CopyData = [](uint64_t peer, const platform::BusPacket& packet) { ReceiveBusCopyData(packet, peer); };
  handlers.Close = [] { CloseMainWindow(); };
  handlers.Input = BusInput;
  // The automation object: the reply goes back on this copy's bus, if it is
  // still open when the call returns.
  handlers.Call = [](uint64_t peer, const platform::BusPacket& packet) {
    platform::EventLoop::Scope scope(app().runtime->Loop());
    ServeSdkCall(packet, [peer](const platform::BusPacket& reply) {
      if (app().com.Bus) app().com.Bus->SendReply(peer, reply);
    });
  };
  handlers.Log = [](const std::string& line) { WriteDebugLog(line); };
  platform::BusServer::Options options;
  options.allowInput = EnvIsOne("DW_BUS_INPUT");
  std::string why;
  app().com.Bus = platform::BusServer::Open(app().runtime->Loop(), path, std::move(handlers), options, &why);
  if (!app().com.Bus) WriteDebugLog("ERROR: Bus: " + why + "; other programs cannot reach this copy");
  // Connections are taken from here on; they are answered once the loop runs.
  else platform::StartupTrace::Mark("bus listens");
}

// A window with that title: one of our forms or an announced bus window.
bool WindowExists(const std::string& title) {
  if (app().runtime && app().runtime->GetDesktop().Find("", title)) return true;
  return app().com.Bus && app().com.Bus->FindWindow(title) != 0;
}

// Steps 3 and 4: the earlier product's program, else our own relay window.
void RelayForEarlierName() {
  MainWindowState& com = app().com;
  if (WindowExists(kRelayCaption)) return;
  const std::optional<std::string> program = paths::Resolve(AppPath("Trailhound.exe"));
  if (program && paths::FileExists(*program)) {
    std::string why;
    if (StartProgramLine(ProgramFile(*program), &why) < 0)
      // The load goes on: the hook matters more than the relay.
      WriteDebugLog("ERROR: frmCOM: " + *program + " could not be started (" + why + "); no relay window is made");
    return;
  }
  platform::Form& relay = app().runtime->GetDesktop().CreateForm("STATIC", kRelayCaption);
  com.Relay = relay.Handle();
  com.RelayMade = true;
}

// The window's objects go with it: the hook, the bus and the timers.
void UnloadMainWindowObjects() {
  MainWindowState& com = app().com;
  UnhookWindow();
  com.Bus.reset();
  com.TimerOut.reset();
  com.PhoneTimeOut.reset();
}

}  // namespace

void SetBusOwner(std::optional<bool> holdsInstanceLock) { BusOwner() = holdsInstanceLock; }

void LoadMainWindow() {
  if (!app().runtime) return;
  platform::Desktop& desktop = app().runtime->GetDesktop();
  if (desktop.Get(app().startup.MainWindow)) return;
  MainWindowState& com = app().com;
  com.ShuttingDown = false;
  com.HeldCloseReason = 0;

  // Never on the display: above and left of it, its window state normal.
  platform::Form& form = desktop.CreateForm(kMainWindowClass, kMainWindowCaption);
  form.OnUnload = UnloadMainWindowObjects;
  app().startup.MainWindow = form.Handle();
  PlaceMainWindowOffDesktop();
  app().screen.Services.shell.MainWindowState = 0;
  com.HiddenScreens.clear();
  WatchDisplayWindowState();

  platform::EventLoop& loop = app().runtime->Loop();
  com.TimerOut = std::make_unique<platform::Timer>(loop, 10, false);
  com.TimerOut->SetOnTimer(HeldShutdownTick);
  com.PhoneTimeOut = std::make_unique<platform::Timer>(loop, 10000, true);
  com.PhoneTimeOut->SetOnTimer(PhoneTimeOutTick);
  app().screen.Services.shell.SendCopyData = SendCopyData;
  app().screen.Services.shell.SetForeground = [](platform::FormHandle window) { appwindows::SetForeground(window.id); };
  OpenBus();

  RelayForEarlierName();
  com.HookNesting = 0;
  HookWindow();
}

void PlaceMainWindowOffDesktop() {
  if (!app().runtime) return;
  if (platform::Form* form = app().runtime->GetDesktop().Get(app().startup.MainWindow))
    form->SetBounds(-(kWidth + 100), -(kHeight + 100), kWidth, kHeight);
}

void CloseMainWindow(int closeReason) {
  MainWindowState& com = app().com;
  if (!com.ShuttingDown || !app().runtime || !app().runtime->GetDesktop().Get(app().startup.MainWindow)) {
    CallShutdown(closeReason);
    return;
  }
  UnhookWindow();
  // The relay window stays until the process ends; it only stops relaying.
  com.RelayMade = false;
}

void StopProgram(int closeReason) {
  if (app().runtime) app().runtime->Loop().Quit();
  CloseMainWindow(closeReason);
}

void RunHeldShutdown() {
  MainWindowState& com = app().com;
  // Stopped first: the shutdown must not start twice.
  if (com.TimerOut) com.TimerOut->SetEnabled(false);
  CallShutdown(com.HeldCloseReason);
}

void HeldShutdownTick() {
  if (app().com.HookNesting > 0) return;
  RunHeldShutdown();
}

void PhoneTimeOutTick() {
  if (app().screen.Services.shell.Hibernated) return;
  if (const auto& tick = app().startup.Hooks.PhoneLinkTick) tick();
}

}  // namespace dw
