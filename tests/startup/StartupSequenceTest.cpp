/*
 * Runs the whole start-up inside the test process and checks what it leaves behind: captions,
 * order of calls, screens, command queue, log and message boxes. A test writes its settings and
 * skins, then calls Run, which also does the work put off until after the first frame, or calls
 * Main or LoadLoader alone where the time in between matters. Hooks either replace a neighbour or
 * record the call and pass it on to the real function. Several tests start more than once on the
 * same App, which shows what a start rebuilds, keeps or drops.
 */
#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "command/Exec.h"
#include "draw/GdiWrapper.h"
#include "navigation/sensors/CpuMeter.h"
#include "playback/mixer/FakeMixerBackend.h"
#include "screen/SkinForm.h"
#include "shell/SettingsReader.h"
#include "skin/SkinLoader.h"
#include "startup/FirstWaveReading.h"
#include "startup/InstanceLock.h"
#include "startup/StartupFixture.h"
#include "startup/MainWindow.h"
#include "startup/LoaderForm.h"

namespace dw {
namespace {

using test::Names;

class StartupSequenceTest : public test::StartupTest {};

TEST_F(StartupSequenceTest, CaptionsFollowTheSettingsAndRememberedState) {
  struct Case {
    std::string ini;
    std::string resumeLine10;
    Names captions;
  };
  // The first case shows the captions that come without any settings. In the second, srport=0 adds
  // none while the ports 1 and 2 do, and gammamode=0 does start the gamma panel.
  const Case cases[] = {
      {"", "",
       {"Loading Settings ...", "Starting Serial Devices ...", "Starting Mixer and Speech ...",
        "Starting Player ..."}},
      {"xmport=1\r\nsrport=0\r\nhdradioport=2\r\ngammamode=0\r\npreload=radio.skin\r\nphocopath=c:\\phone.exe\r\n",
       "True",
       {"Loading Settings ...", "Starting Serial Devices ...", "Starting XM Radio...", "Starting HD Radio...",
        "Starting Mixer and Speech ...", "Starting Player ...", "Starting Radio ...", "Starting Gamma Panel ...",
        "Pre-Loading: radio.skin", "Starting Phone Control ..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    // Nine empty lines put the case's value on the tenth, since resume.ini has no keys and goes by
    // line position.
    prog.Write("resume.ini", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + c.resumeLine10 + "\r\n");
    WriteSkin("radio.skin");
    captions.clear();
    Run();
    EXPECT_EQ(captions, c.captions);
  }
}

TEST_F(StartupSequenceTest, AGammaPanelAlreadyOpenIsNotStartedAgain) {
  WriteIni("gammamode=0\r\n");
  // Found by its caption: the form is otherwise unrelated to the panel.
  platform.MakeForm({0, 0, 1, 1}, 0, "Other").SetCaption("Gamma Panel");
  Run();
  for (const std::string& c : captions) EXPECT_NE(c, "Starting Gamma Panel ...");
  EXPECT_FALSE(Logged("Shell: \"" + prog.Path() + "gamma/gapa.exe\""));
}

TEST_F(StartupSequenceTest, NeighboursAreCalledInStepOrder) {
  StartupHooks& h = hooks();
  // This hook and LoadSkin below record and then do the real work, because later steps need the
  // settings and the screens. Those set through Record do nothing else.
  h.LoadSettings = [this] {
    calls.push_back("LoadSettings");
    dw::LoadSettings();
  };
  h.LoadLoaderSkin = [this](LoaderForm&) { calls.push_back("LoadLoaderSkin"); };
  Record(h.LoadDynEQ, "LoadDynEQ");
  Record(h.LoadScreenSaverSettings, "LoadScreenSaverSettings");
  Record(h.LoadKeyTable, "LoadKeyTable");
  Record(h.OpenComPorts, "OpenComPorts");
  Record(h.LoadSkinIni, "LoadSkinIni");
  Record(h.LoadGlobalPlugins, "plgmgr_LoadGlobalPlugins");
  // The silent flag is recorded as well: the main menu loads with false, a preloaded screen with
  // true.
  h.LoadSkin = [this](const std::string& folder, const std::string& file, SkinForm& screen, bool silent) {
    calls.push_back("LoadSkin(" + file + (silent ? ", true)" : ", false)"));
    return dw::LoadSkin(folder, file, screen, silent);
  };
  h.ShowForm = [this](SkinForm& screen) {
    calls.push_back(std::string("ShowForm") + (&screen == app().screen.Screens[0].Get() ? "(Screens(0))" : ""));
  };
  Record(h.LoadMainWindow, "frmCOM");
  Record(h.PhoneLinkTick, "PhoneLinkTick");
  Record(h.LoadGestures, "LoadGestures");
  Record(h.CheckResume, "CheckResume");
  // Notes the last queue entry at the moment of the call, which proves that the skin start is
  // queued before the active source is updated.
  h.UpdateActiveSource = [this] {
    const CommandQueue& q = app().command.CommandQueue;
    calls.push_back("queue ends " + q.Item(q.Count() - 1));
    calls.push_back("UpdateActiveSource");
  };
  WriteIni("preload=a.skin\r\n");
  WriteSkin("a.skin");

  Run();
  // The preloaded screen loads after the first frame.
  const Names withoutSkinIni = {"LoadSettings", "LoadLoaderSkin", "LoadDynEQ", "LoadScreenSaverSettings",
                                "LoadKeyTable", "OpenComPorts", "plgmgr_LoadGlobalPlugins",
                                "LoadSkin(menu.skin, false)", "ShowForm(Screens(0))",
                                "frmCOM", "PhoneLinkTick", "LoadGestures", "CheckResume",
                                "queue ends \"ONSKINSTART\"", "UpdateActiveSource", "LoadSkin(a.skin, true)"};
  EXPECT_EQ(calls, withoutSkinIni);

  prog.Write("skin/skin.ini", "x=1\r\n");
  calls.clear();
  Run();
  Names withSkinIni = withoutSkinIni;
  // Index 6 lies between OpenComPorts and the global plugins. The step appears only now that the
  // skin folder has a skin.ini.
  withSkinIni.insert(withSkinIni.begin() + 6, "LoadSkinIni");
  EXPECT_EQ(calls, withSkinIni);
}

// A meter that tells what was asked of it, and when it was let go.
class RecordingCpuMeter : public CpuMeter {
 public:
  explicit RecordingCpuMeter(Names& calls) : calls_(calls) {}
  // Recorded so that the test can see Terminate come before the object goes.
  ~RecordingCpuMeter() override { calls_.push_back("released"); }
  void Initialize() override { calls_.push_back("Initialize"); }
  int32_t Query() override {
    calls_.push_back("Query");
    return 7;
  }
  void Terminate() override { calls_.push_back("Terminate"); }

 private:
  // Belongs to the test and has to outlive the meter, whose destructor still writes to it.
  Names& calls_;
};

TEST_F(StartupSequenceTest, TheCpuMeterIsInitialisedOnceAndTerminatedBeforeItIsReleased) {
  Names meter;
  // The start-up creates its meter by name through this registry, so registering the name puts the
  // recording one in place.
  platform.Runtime().Objects().Register(kCpuMeterNTName,
                                        [&meter] { return std::make_unique<RecordingCpuMeter>(meter); });
  Main();
  // The start only initialises the meter; no reading is asked for yet.
  EXPECT_EQ(meter, (Names{"Initialize"}));
  ASSERT_NE(dynamic_cast<CpuMeter*>(app().startup.CPUMeter.get()), nullptr);
  // "quit" runs the shutdown Main() installed.
  app().shutdown.Hooks.EndProcess = [](int) {};
  app().command.Hooks.Shutdown(0);
  EXPECT_EQ(meter, (Names{"Initialize", "Terminate", "released"}));
  EXPECT_EQ(app().startup.CPUMeter, nullptr);
}

TEST_F(StartupSequenceTest, TheMainMenuShowsAndTheLoaderIsGone) {
  Main();
  ASSERT_EQ(app().screen.Screens.size(), 1u);
  SkinForm& menu = *app().screen.Screens[0];
  EXPECT_EQ(menu.Tag, "menu.skin");
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(app().command.History.Top().Screen, "menu.skin");
  EXPECT_EQ(app().command.History.Top().Command, "main");
  EXPECT_EQ(app().command.CommandQueue.Item(app().command.CommandQueue.Count() - 1), "\"ONSKINSTART\"");
  EXPECT_FALSE(platform.Loop().QuitRequested());
  EXPECT_EQ(LoaderWindow(), nullptr);
  // The main window exists under its class and title but stays hidden; what the user sees is the
  // menu screen's own window.
  platform::Form* shown = platform.Desktop().Get(platform.Desktop().Find(kMainWindowClass, "Dashwright"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->Visible());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Logged("Start -- Version: " + VersionDateText()));
  EXPECT_TRUE(Logged("OS Type: XP"));
  // The menu is on the display and its heartbeat, started by the first show,
  // runs the queued skin start; the work area is known, so the first tick
  // does not take it for a change.
  EXPECT_TRUE(menu.Window().Visible());
  EXPECT_EQ(app().screen.Heartbeat.KnownScreenSize, (ScreenSize{800, 480}));
  // Long enough for a heartbeat tick, which empties the queue.
  platform.Loop().RunFor(std::chrono::milliseconds(300));
  EXPECT_EQ(app().command.CommandQueue.Count(), 0);
  EXPECT_TRUE(menu.Window().Visible());
  // The shutdown Main() installed ends the process (here recorded, not done).
  std::optional<int> ended;
  // The optional tells a status of 0 from a hook that was not called.
  app().shutdown.Hooks.EndProcess = [&](int status) { ended = status; };
  app().command.Hooks.Shutdown(0);
  EXPECT_EQ(ended, std::optional<int>(0));
}

TEST_F(StartupSequenceTest, AFolderWithoutAMainMenuStopsWithTheInvalidSkinBox) {
  // The hidden taskbar gives the failed start something to undo, and the valid a.skin shows that
  // no preload follows a missing main menu.
  WriteIni("hidetaskbar=true\r\npreload=a.skin\r\n");
  WriteSkin("a.skin");
  std::filesystem::remove(prog / "skin/menu.skin");
  hooks().ShowAppWindow = [this](const std::string& spec, bool show) {
    calls.push_back(spec + (show ? " shown" : " hidden"));
  };
  hooks().LoadSkin = [this](const std::string& folder, const std::string& file, SkinForm& screen, bool silent) {
    calls.push_back("LoadSkin(" + file + ")");
    return dw::LoadSkin(folder, file, screen, silent);
  };
  Record(hooks().LoadMainWindow, "frmCOM");
  Run();
  EXPECT_EQ(boxes, Names{skinFolder +
                         " does not contain a valid skin! Check your settings and try again.\r\nDetails in debug.txt"});
  // The taskbar is back before the shutdown is asked for, and frmCOM is absent: the steps after
  // the skin are not reached.
  EXPECT_EQ(calls, (Names{"!Shell_TrayWnd hidden", "LoadSkin(menu.skin)", "!Shell_TrayWnd shown", "Shutdown(0)"}));
  EXPECT_EQ(LoaderWindow(), nullptr);
  EXPECT_TRUE(app().command.CommandQueue.Empty());
}

TEST_F(StartupSequenceTest, AFailureEscapingTheSkinStepsStopsWithItsNumber) {
  prog.Write("skin/Skin.INI", "x=1\r\n");
  // An out_of_range is reported as error 9, with its own text behind the number. The file name in
  // mixed case above is still found as skin.ini, or this hook would not run.
  hooks().LoadSkinIni = [] { throw std::out_of_range("no such entry"); };
  Record(hooks().LoadMainWindow, "frmCOM");
  Run();
  EXPECT_EQ(boxes, Names{"Error: 9, no such entry"});
  EXPECT_EQ(calls, Names{"Shutdown(0)"});
  // LoadSkinIni comes before LoadSkin, yet the menu is there: the failure does not break off the
  // skin steps at once, but stops the start before the main window loads.
  EXPECT_EQ(app().screen.Screens[0]->Tag, "menu.skin");  // the main menu still loaded

  // A failure caught inside an ordinary step does not count.
  boxes.clear();
  calls.clear();
  hooks().LoadSkinIni = [] {};
  // The key table is read before the skin steps; a failure there is caught on the spot, so the
  // start goes on to frmCOM without a box.
  hooks().LoadKeyTable = [] { throw std::runtime_error("broken"); };
  Run();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(calls, Names{"frmCOM"});
}

TEST_F(StartupSequenceTest, TheDrawingModeFallsBackWithoutThePictureWrapper) {
  // The pass with the wrapper goes first because Logged searches the whole log, where the other
  // pass leaves the error line.
  for (bool registered : {true, false}) {
    SCOPED_TRACE(registered);
    if (registered) RegisterGdiWrapper(platform.Runtime().Objects());
    else {
      platform.Runtime().Objects().Unregister(kGdiWrapperGlobalName);
      platform.Runtime().Objects().Unregister(kGdiWrapperGraphicsName);
    }
    // Dropped before each start, or the wrapper made in the first pass would still be there in the
    // second.
    app().draw.GdiWrapper.reset();
    Run();
    EXPECT_EQ(app().shell.fastmode, registered ? -1 : 0);
    EXPECT_EQ(app().draw.GdiWrapper != nullptr, registered);
    EXPECT_EQ(Logged("ERROR: GDI+ support is requested, but unable to create object, possible cause, "
                     "'GDIPlusWrapper.dll' is not registerd"),
              !registered);
  }
}

TEST_F(StartupSequenceTest, RememberedStateComesFromResumeIni) {
  WriteIni("dayskin=" + skinFolder + "\r\n");
  Run();
  EXPECT_EQ(app().command.EventNames.size(), 28u);
  EXPECT_EQ(app().command.EventNames.at(9), "ONPLSELCLICK");
  EXPECT_EQ(app().command.EventNames.at(15), "ONPLSELCLICK");
  // Without a resume.ini the remembered values are 0 and the skin folder is the one from dw.ini.
  EXPECT_EQ(app().startup.WasRadio, 0);
  EXPECT_EQ(app().startup.BaseVol, 0);
  EXPECT_EQ(app().shell.skinpath, skinFolder);

  const std::string other = prog.Path() + "other/";
  // The second start loads its main menu from this folder, so it needs a complete skin of its own.
  std::filesystem::copy(prog / "skin", prog / "other");
  // The position of a line gives its meaning: the fifth is the skin folder, which wins over
  // skinpath in dw.ini, and the sixth the base volume. The day skin keeps its value from dw.ini.
  prog.Write("resume.ini", "a\r\nb\r\nc\r\nd\r\n" + other + "\r\n7\r\n\r\ntrue\r\n1\r\nfalse\r\n1\r\n");
  Run();
  EXPECT_EQ(app().shell.skinpath, other);
  EXPECT_EQ(app().shell.Variables.Get("skinpath"), other);
  EXPECT_EQ(app().shell.dayskin, skinFolder);
  EXPECT_EQ(app().startup.BaseVol, 7);
  EXPECT_EQ(app().startup.WasRadio, 1);
  EXPECT_TRUE(app().startup.ScanOn);
  EXPECT_TRUE(app().startup.RDSAF);
  EXPECT_FALSE(app().startup.RDSTA);
}

// main() reads the wave-out volume before the player's library starts to
// load on its own thread; the defaults step takes that reading, once.
TEST_F(StartupSequenceTest, TheDefaultsTakeTheWaveReadingMainTookFirst) {
  auto card = FakeMixerBackend::WithSources(2, false);
  // Turns one line of the fake card into the wave-out line, the one whose volume the reading
  // takes.
  card->lines[2].componentType = mixerkind::WaveOut;
  card->lines[2].volume = {1000, 2000};
  // Counts how often the mixer is opened, to tell a kept reading from a fresh one.
  int opens = 0;
  app().mixer.OpenBackend = [&](const std::string&, std::string*) {
    ++opens;
    return card;
  };
  TakeFirstWaveReading();
  EXPECT_EQ(opens, 1);
  card->lines[2].volume = {3000, 3000};  // changed since: the kept reading counts
  Run();
  // Of the pair 1000, 2000 the first value becomes the wave volume. Taking the reading also clears
  // it, so the next start cannot find it again.
  EXPECT_EQ(app().startup.WaveVolume, 1000);
  EXPECT_FALSE(app().startup.FirstWaveReading);
  // A restart in the same process reads the device afresh.
  Run();
  EXPECT_EQ(app().startup.WaveVolume, 3000);
  // A reading of no wave device is kept as such, not read again.
  app().startup.FirstWaveReading = std::optional<uint32_t>();
  // An empty reading that was stored differs from none stored: the first is the answer, the second
  // would open the mixer.
  const int before = opens;
  EXPECT_EQ(StartupWaveReading(), std::nullopt);
  EXPECT_EQ(opens, before);
}

TEST_F(StartupSequenceTest, PreloadEntriesShowTheirTextAndABrokenSkinLeavesNoSlot) {
  WriteIni("preload=radio.skin;Loading the radio\r\npreload=missing.skin\r\npreload=broken.skin\r\n");
  WriteSkin("radio.skin");
  prog.Write("skin/broken.skin", "NOT A SKIN\r\n");
  Run();
  // The list starts with an empty entry, and the text after the semicolon is no longer part of the
  // file name.
  EXPECT_EQ(app().shell.preload, (Names{"", "radio.skin", "missing.skin", "broken.skin"}));
  // Entries 0 to 3 are the four captions that come without any settings, so the preloads begin at
  // 4.
  EXPECT_EQ(captions.at(4), "Loading the radio");
  EXPECT_EQ(captions.at(5), "Pre-Loading: missing.skin");
  EXPECT_EQ(captions.at(6), "Pre-Loading: broken.skin");
  // The menu and radio.skin only: a preload that fails gives its slot back. Of the two failures,
  // just the broken file is logged as invalid, not the missing one.
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  EXPECT_EQ(app().screen.Screens[1]->Tag, "radio.skin");
  const Names log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Invalid Preload Skin file: broken.skin"), 1);
  EXPECT_FALSE(Logged("Invalid Preload Skin file: missing.skin"));
}

// The screens to preload and the gesture window wait until the first frame
// is out and the loop finds nothing else to do, or until the first command,
// which finds them as it always did; a start-up begun anew forgets what an
// earlier one left.
TEST_F(StartupSequenceTest, PreloadsAndTheGestureWindowFollowTheFirstFrameAndPrecedeTheFirstCommand) {
  WriteIni("preload=a.skin\r\npreload=broken.skin\r\nusegestures=true\r\n");
  WriteSkin("a.skin");
  prog.Write("skin/broken.skin", "NOT A SKIN\r\n");
  Record(hooks().LoadGestureWindow, "GestureWindow");
  platform::EventLoop& loop = platform.Runtime().Loop();
  // The tags of the screens loaded so far, in slot order.
  const auto loaded = [] {
    Names tags;
    for (const ScreenHandle& s : app().screen.Screens) tags.push_back(s->Tag);
    return tags;
  };

  // The loop: once it is idle.
  Main();
  EXPECT_EQ(loaded(), Names{"menu.skin"});
  EXPECT_EQ(calls, Names{});
  EXPECT_FALSE(Logged("Invalid Preload Skin file: broken.skin"));
  // Posted after the start-up's own idle work and so run behind it: the loop ends only once the
  // preloads are done.
  loop.PostWhenIdle([&] { loop.Quit(); });
  loop.Run();
  EXPECT_EQ(loaded(), (Names{"menu.skin", "a.skin"}));
  EXPECT_EQ(calls, Names{"GestureWindow"});

  // A command first: it runs after them.
  calls.clear();
  LoadLoader();
  EXPECT_EQ(loaded(), Names{"menu.skin"});
  // Even an empty command brings the waiting work forward.
  Exec("", app().screen.Screens.at(0));
  EXPECT_EQ(loaded(), (Names{"menu.skin", "a.skin"}));
  EXPECT_EQ(calls, Names{"GestureWindow"});
  const Names log = Log();
  // Searched from the end, because the log still holds the same line from the start before.
  const auto broken = std::find(log.rbegin(), log.rend(), "Invalid Preload Skin file: broken.skin");
  const auto command = std::find_if(log.rbegin(), log.rend(), [](const std::string& l) { return l.starts_with("Enter Exec"); });
  ASSERT_NE(broken, log.rend());
  ASSERT_NE(command, log.rend());
  // With reverse iterators the greater one lies earlier in the log.
  EXPECT_GT(broken, command) << "the preload is logged before the command";

  // A start-up begun anew drops what the earlier one left: only its own
  // gesture window follows, no preload.
  calls.clear();
  LoadLoader();
  WriteIni("");
  LoadLoader();
  RunAfterFirstFrame();
  EXPECT_EQ(loaded(), Names{"menu.skin"});
  // One call, not two: the gesture window the first LoadLoader left waiting went together with its
  // preloads.
  EXPECT_EQ(calls, Names{"GestureWindow"});

  // A program closing before then does without them.
  calls.clear();
  WriteIni("preload=a.skin\r\npreload=broken.skin\r\nusegestures=true\r\n");
  LoadLoader();
  // Counted rather than looked for, since the earlier parts of this test have already logged the
  // line.
  const auto brokenLines = [&] {
    const Names lines = Log();
    return std::count(lines.begin(), lines.end(), "Invalid Preload Skin file: broken.skin");
  };
  const auto before = brokenLines();
  // With the process end replaced, control comes back here, and the call after the shutdown has to
  // find nothing waiting. Main() above replaced the fixture's recorder, so the shutdown itself
  // leaves no entry in calls.
  app().shutdown.Hooks.EndProcess = [](int) {};
  app().command.Hooks.Shutdown(0);
  RunAfterFirstFrame();
  EXPECT_EQ(brokenLines(), before);
  EXPECT_EQ(calls, Names{});
}

TEST_F(StartupSequenceTest, TheStartCommandRunsBeforeTheSkinStartIsQueued) {
  hooks().Exec = [this](const std::string& command, ScreenHandle screen) {
    calls.push_back(command + (screen == app().screen.Screens[0] ? " by Screens(0)" : ""));
  };
  // A command of blanks counts as none; any other is passed on in quotes, with the main menu as
  // its screen.
  for (const char* command : {"   ", "x"}) {
    SCOPED_TRACE(command);
    WriteIni(std::string("startcommand=") + command + "\r\n");
    calls.clear();
    // Emptied so that the last entry checked below comes from this start.
    app().command.CommandQueue.Clear();
    Run();
    EXPECT_EQ(calls, std::string(command) == "x" ? Names{"\"x\" by Screens(0)"} : Names{});
    const CommandQueue& q = app().command.CommandQueue;
    EXPECT_EQ(q.Item(q.Count() - 1), "\"ONSKINSTART\"");
  }
}

TEST_F(StartupSequenceTest, ARestartRebuildsTheListsKeepsTheLockAndStaysHidden) {
  const std::string runtime = prog.Path() + "run";
  // The lock file is placed under this folder, so the test neither meets nor disturbs a copy
  // running for the same user.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::filesystem::create_directory(runtime);
  WriteIni("preload=a.skin\r\n");
  WriteSkin("a.skin");
  prog.Write("skin/skin.ini", "keeploaded=a.skin\r\npreload=b.skin\r\n");
  WriteSkin("b.skin");
  // Set once here, and LoadLoader called directly, because Run would replace the command line and
  // with it the quiet switch.
  SetCommandLine("dashwright /q");
  InstanceLock lock;
  ASSERT_EQ(TakeInstanceLock(lock), InstanceCheck::Start);
  bool everShown = false;
  // Looks at each caption, during both starts; the window may not exist at that moment, hence the
  // first half of the test.
  hooks().StatusShown = [&](const std::string&) { everShown |= LoaderWindow() && LoaderWindow()->Visible(); };

  LoadLoader();
  RunAfterFirstFrame();
  const Names preload = app().shell.preload;
  const Names keeploaded = app().shell.keeploaded;
  // Leftovers the second start has to clear: each list goes back to its single empty entry.
  app().player.PlaylistPaths.push_back("/music/a.mp3");
  app().player.PlaylistTitles.push_back("A");
  LoadLoader();
  RunAfterFirstFrame();
  EXPECT_EQ(app().player.PlaylistPaths, Names{""});
  EXPECT_EQ(app().player.PlaylistTitles, Names{""});
  EXPECT_EQ(app().shell.preload, preload);
  // dw.ini's entry comes before skin.ini's. A restart that appended to the old list would show
  // both twice.
  EXPECT_EQ(app().shell.preload, (Names{"", "a.skin", "b.skin"}));
  EXPECT_EQ(app().shell.keeploaded, keeploaded);
  EXPECT_EQ(app().shell.keeploaded, (Names{"", "a.skin"}));
  EXPECT_EQ(app().screen.Screens.size(), 3u);
  EXPECT_EQ(app().startup.Gestures, Names{""});
  EXPECT_EQ(app().command.Plugins, nullptr);
  EXPECT_FALSE(everShown);
  InstanceLock second;
  // The restart did not let go of the lock, so another one on the same path is refused.
  EXPECT_FALSE(second.Acquire(InstanceLockPath()));
  unsetenv("XDG_RUNTIME_DIR");
}

// A quiet start neither shows the loader nor reads its look.
TEST_F(StartupSequenceTest, TheLoaderIsShownCentredUnlessQuiet) {
  // The switch counts in either case and at any place among the arguments.
  for (const char* line : {"", "x /Q y"}) {
    SCOPED_TRACE(line);
    bool shown = false;
    bool skinned = false;
    hooks().LoadLoaderSkin = [&](LoaderForm&) { skinned = true; };
    // The key table is read while the loader is still open, which makes its hook a good moment to
    // look. A quiet start has the window too, at the same centred place (190, 155), only hidden.
    hooks().LoadKeyTable = [&] {
      platform::Form* loader = LoaderWindow();
      ASSERT_NE(loader, nullptr);
      shown = loader->Visible();
      EXPECT_EQ(loader->Bounds(), (platform::Rect{(800 - 419) / 2, (480 - 169) / 2, 419, 169}));
    };
    Run(line);
    EXPECT_EQ(shown, std::string(line).empty());
    EXPECT_EQ(skinned, std::string(line).empty());
  }
}

}  // namespace
}  // namespace dw
