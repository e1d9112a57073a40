// The process entry of Dashwright: the instance test, the platform layer,
// the start-up, then the event loop until Shutdown ends the process.
//
// DW_DISPLAY=headless runs without a screen; DW_DUMP_FRAME=<file.png> writes
// the composed frame there about a second (DW_DUMP_DELAY seconds) after the
// start-up and then shuts down (for checks without a screen); DW_FULLSCREEN=1
// fills the screen.
// --print-settings-file prints the dw.ini this user's run reads and ends
// (scripts/run asks it where to write a first settings file); --help prints
// the usage and ends. Each is taken only as the sole argument: anything else
// is the command line the start-up reads ("/2", "/Q").
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "draw/GdiWrapper.h"
#include "navigation/gps/GpsdSource.h"
#include "navigation/mapmonkey/SimulatedMonkeyTalk.h"
#include "navigation/sensors/CpuMeter.h"
#include "navigation/sensors/HwmonSensors.h"
#include "platform/text/Font.h"
#include "platform/text/FontTextPainter.h"
#include "platform/system/MpvLibrary.h"
#include "platform/pictures/PictureMemory.h"
#include "platform/pictures/PictureWorkers.h"
#include "platform/pictures/PngWriter.h"
#include "platform/Runtime.h"
#include "platform/system/SimulatedMoviePlayer.h"
#include "platform/system/StartupTrace.h"
#include "platform/loop/StopSignals.h"
#include "platform/loop/Timer.h"
#include "playback/player/RegisterPlayer.h"
#include "playback/speech/RegisterSpeech.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/PlatformLogBridge.h"
#include "shell/power/PowerNotices.h"
#include "startup/FirstWaveReading.h"
#include "startup/InstanceLock.h"
#include "startup/Startup.h"
#include "startup/MainWindow.h"

namespace {

bool EnvOn(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::string(v) != "0";
}

// A close request goes through the main window's close handler.
void CallShutdown() { dw::CloseMainWindow(); }

// The end of the session (SIGHUP, SIGTERM) closes with reason 2, Ctrl+C
// (SIGINT) like any other close.
int SignalCloseReason() { return dw::platform::StopSignal() == SIGINT ? 0 : 2; }

// Set once the start-up has returned: a stop signal during it only cuts the
// start-up short, and the shutdown follows when it has returned.
bool g_started = false;

// SIGINT, SIGTERM and SIGHUP reach the loop as a readable descriptor. The
// loop's quit request is set at once, so that a wait in progress ("wait;",
// "runw;", a program wait of the start-up) ends; work that keeps the loop
// busy checks the stop request at each step. Answers the descriptor, -1
// when none could be made.
int WatchStopSignals(dw::platform::EventLoop& loop) {
  const int fd = dw::platform::InstallStopSignals();
  if (fd < 0) return -1;
  loop.WatchFd(fd, POLLIN, [fd, &loop](short) {
    dw::platform::DrainStopDescriptor(fd);
    if (g_started) dw::StopProgram(SignalCloseReason());
    else loop.Quit();
  });
  return fd;
}

// A headless run shows nothing: whoever started it learns so, and how it ends.
// DW_DUMP_DELAY: whole seconds from the start-up to the frame dump (1 to
// 600, so that a replayed device has moved on); anything else keeps one.
int DumpDelayMs() {
  const char* delay = std::getenv("DW_DUMP_DELAY");
  if (!delay || !*delay) return 1000;
  char* end = nullptr;
  const long seconds = std::strtol(delay, &end, 10);
  if (*end != '\0' || seconds < 1 || seconds > 600) {
    std::fprintf(stderr, "DW_DUMP_DELAY=%s is no number of seconds from 1 to 600: the frame is written after 1\n", delay);
    return 1000;
  }
  return static_cast<int>(seconds * 1000);
}

constexpr const char* kUsage =
    "usage: dashwright [/2] [/Q]\n"
    "       dashwright --print-settings-file\n"
    "       dashwright --help\n"
    "\n"
    "  /2                     start although another copy runs (any case, anywhere on the line)\n"
    "  /Q                     keep the loader box hidden while the program starts\n"
    "  --print-settings-file  print the dw.ini this user's run reads, and end\n"
    "  --help                 print this, and end\n"
    "\n"
    "Environment:\n"
    "  DW_DISPLAY=sdl|headless  the display (sdl when one is reachable, else headless)\n"
    "  DW_FULLSCREEN=1          fill the screen\n"
    "  DW_DUMP_FRAME=FILE.png   write the composed frame there after the start-up, then end\n"
    "  DW_DUMP_DELAY=SECONDS    how long after the start-up the frame is written (1 to 600)\n"
    "  DW_BUS_INPUT=1           take pointer, key and frame input over the bus (dwsend --input)\n"
    "  DW_FRAME_FILE=FILE.png   where a frame asked for over the bus is written\n"
    "\n"
    "Other programs talk to the running copy with dwsend (dwsend --help).\n";

#if defined(DW_LSAN_SUPPRESSIONS)
// The sanitizer build: its leak check (at the end of the process) leaves out
// the leaks inside outside libraries that the file lists.
extern "C" const char* __lsan_default_options() { return "suppressions=" DW_LSAN_SUPPRESSIONS; }
#endif

void SayHeadless(const char* dumpFile) {
  if (dumpFile && *dumpFile)
    std::fprintf(stderr, "Dashwright is running headless: it ends after writing %s (or on Ctrl+C)\n", dumpFile);
  else
    std::fprintf(stderr, "Dashwright is running headless, without a window: Ctrl+C ends it\n");
}

}  // namespace

int main(int argc, char** argv) {
  using dw::platform::StartupTrace;
  StartupTrace::Mark("main");
  // Before any thread starts: every later thread inherits the mask, so a
  // stop signal reaches the main thread's handler and nothing else.
  dw::platform::BlockStopSignals();
  dw::platform::KeepFreedPictureMemory();
  dw::platform::ShareMemoryPools();
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
  if (argc == 2 && std::string(argv[1]) == "--print-settings-file") {
    dw::InitFileManager();
    std::printf("%s\n", dw::ConfigPath("dw.ini").c_str());
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  dw::SetCommandLine(dw::JoinCommandLine(argc, argv));

  dw::InstanceLock lock;
  {
    const StartupTrace::Span span("InstanceLock");
    if (const dw::InstanceCheck check = dw::TakeInstanceLock(lock); check != dw::InstanceCheck::Start)
      return dw::ExitStatusOf(check);
    dw::SetBusOwner(lock.Held());
  }

  {
    const StartupTrace::Span span("FirstWaveReading");
    dw::TakeFirstWaveReading();
  }
  {
    const StartupTrace::Span span("PictureWorkers");
    dw::platform::PictureWorkers::Shared();
    dw::platform::PrepareFontsAhead();
  }
  // The player's library loads once the first screen is shown: its load
  // holds the dynamic loader's lock, which the start-up's ALSA opens, new
  // threads and first thread_local uses would wait for. A start-up step
  // that needs the library (a first start asking mpv's version, a resumed
  // song) loads it then and there.
  std::optional<dw::platform::MpvPreload> mpvPreload;
  dw::PlatformLogBridge platformLog;
  std::unique_ptr<dw::platform::Runtime> runtime;
  {
    const StartupTrace::Span span("Runtime (display, loop, forms)");
    runtime = dw::platform::Runtime::Open(800, 480, EnvOn("DW_FULLSCREEN"));
  }
  const char* dumpFile = std::getenv("DW_DUMP_FRAME");
  if (runtime->GetDisplay().Kind() == "headless") SayHeadless(dumpFile);
  {
    const StartupTrace::Span span("Objects by name");
    dw::platform::InstallFontTextPainter();
    dw::RegisterGdiWrapper(runtime->Objects());
    dw::RegisterPlayer(runtime->Objects(), runtime->Loop());
    dw::RegisterSpeech(runtime->Objects(), runtime->Loop());
    dw::platform::RegisterSimulatedMoviePlayer(runtime->Objects());
    dw::RegisterGpsdSource(runtime->Objects(), runtime->Loop());
    dw::RegisterMonkeyTalk(runtime->Objects(), runtime->Loop());
    dw::RegisterCpuMeters(runtime->Objects(), runtime->GetClock());
    // The machine's own hardware monitors, unless dw.ini names another tree.
    dw::app().navigation.sensors.KernelHwmonRoot = dw::kHwmonDefaultRoot;
  }
  dw::app().runtime = runtime.get();
  runtime->GetDisplay().OnQuit = CallShutdown;
  const int signals = WatchStopSignals(runtime->Loop());

  {
    const StartupTrace::Span span("Main (the loader's start-up)");
    dw::Main();
  }
  g_started = true;
  // The main menu's first frame goes out as soon as the start-up has built
  // it; what that frame does not need follows, still before the loop
  // answers anyone: the bus's first answer means the menu is shown.
  if (!runtime->Loop().QuitRequested() && !dw::platform::StopRequested()) {
    const StartupTrace::Span span("FirstFrame");
    runtime->GetPresenter().PresentNow();
  }
  {
    const StartupTrace::Span span("PowerNotices");
    // After the start-up: its settings decide whether the log is written.
    dw::InstallPowerNotices();
    platformLog.LogReady();
  }
  // A stop that came while the start-up kept the loop busy.
  if (dw::platform::StopRequested()) dw::StopProgram(SignalCloseReason());

  std::unique_ptr<dw::platform::Timer> dump;
  if (const char* path = dumpFile; path && *path) {
    dump = std::make_unique<dw::platform::Timer>(runtime->Loop(), DumpDelayMs());
    dump->SetOnTimer([&runtime, file = std::string(path)] {
      runtime->GetPresenter().PresentNow();
      dw::platform::WritePng(runtime->GetPresenter().Frame(), file);
      CallShutdown();
    });
  }
  if (!runtime->Loop().QuitRequested()) {
    StartupTrace::Finish("the loop runs: the bus answers from here on");
    mpvPreload.emplace();
    runtime->Loop().Run();
  }
  // Only a stop request ends the loop: when it came inside another
  // program's text, its shutdown was held until the text returned.
  if (!dw::app().shutdown.Running) dw::RunHeldShutdown();

  dump.reset();
  dw::ResetApp();
  runtime.reset();
  if (signals >= 0) close(signals);
  return 0;
}
