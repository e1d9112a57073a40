// The program and window a "load;" names with its screen, and the plug-in
// program of "plugin;" over "wait.skin": starts, the log line, the windows
// placed and told, and "endplugin;".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "platform/bus/BusClient.h"
#include "platform/loop/ChildTable.h"
#include "screen/SkinForm.h"
#include "shell/ProgramStarts.h"
#include "support/ChildState.h"
#include "support/WindowScene.h"

namespace dw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// A plug-in program on its own thread: it announces its window on the bus
// and answers every text sent to it, as a real one does.
class PluginPeer {
 public:
  // The announcement is sent before the thread starts, so from then on only the thread uses the
  // client. The thread starts in the body, when the mutex and the list declared after it already
  // exist.
  PluginPeer(const std::string& busPath, const std::string& caption) {
    client_.Connect(busPath);
    client_.Send(platform::MakeAnnounce("PlugClass", caption));
    thread_ = std::thread([this] {
      while (!stop_) {
        // The short wait lets the loop look at stop_ about every 20 ms, which bounds how long the
        // destructor blocks when no text arrives.
        auto packet = client_.Receive(std::chrono::milliseconds(20));
        if (!packet || packet->kind != platform::BusKind::CopyData) continue;
        {
          // Kept before the answer, which lets the sender go on.
          std::lock_guard lock(mutex_);
          texts_.push_back(packet->bytes);
        }
        client_.Send(platform::MakeAck(1));
      }
    });
  }
  // The flag must be set before the join, or the loop would never end. The join must come before
  // the members go, because the thread uses the client, the mutex and the list.
  ~PluginPeer() {
    stop_ = true;
    thread_.join();
  }
  // The texts received since the last call.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(texts_, {});
  }

 private:
  platform::BusClient client_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

class ScreenPrograms : public test::WindowScene<test::ScreenWordsTest> {
 protected:
  void SetUp() override {
    WindowScene::SetUp();
    // Writes its arguments, one a line, to args.txt beside it: whole, the
    // file appears only once it is written.
    echo = test::WriteScript(progs, "bin/echo args",
                             "d=\"$(dirname \"$0\")\"; printf '%s\\n' \"$@\" > \"$d/args.part\" && mv \"$d/args.part\" \"$d/args.txt\"");
  }
  void TearDown() override {
    // Programs started by a test may still be writing into progs, so the loop runs until no child
    // is left. The plug-in goes next, before the base class takes down the rest.
    test::WaitFor([] {
      app().runtime->Loop().DoEvents();
      return ProgramChildren().Count() == 0;
    });
    peer.reset();
    WindowScene::TearDown();
  }
  void Command(const std::string& text) { Run("\"" + text + "\""); }
  std::vector<std::string> ShellLines() const { return LogStarting("Shell: "); }
  // The script runs in its own process, so its file may come later than the command's return.
  std::string Args() {
    test::WaitFor([&] { return std::filesystem::exists(progs / "bin/args.txt"); });
    return progs.Read("bin/args.txt");
  }
  // The plug-in's window, once the program has seen it announced.
  PluginPeer& Plugin(const std::string& caption) {
    Bus();
    peer = std::make_unique<PluginPeer>(dir / "bus", caption);
    Pump([&] { return appwindows::FindAppWindow(caption) != 0; });
    return *peer;
  }
  // Throws when the tag is absent, so that a failed load ends the test with the screen's name and
  // not with a bad reference.
  SkinForm& Screen(const std::string& tag) {
    for (const ScreenHandle& s : app().screen.Screens)
      if (s.Get() && s->Tag == tag) return *s;
    throw std::runtime_error("no screen " + tag);
  }

  test::TempDir progs;
  std::string echo;
  std::unique_ptr<PluginPeer> peer;
};

// With no window title there is nothing by which a running program could be recognised, so each
// load starts it and the log shows two lines.
TEST_F(ScreenPrograms, AProgramWithoutAWindowStartsAtEveryLoad) {
  const std::string mark = progs / "m";
  Command("load;x.skin;;/usr/bin/touch|" + mark);
  Command("load;x.skin;;/usr/bin/touch|" + mark);
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"/usr/bin/touch\" " + mark, "Shell: \"/usr/bin/touch\" " + mark));
  EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(mark); }));
  EXPECT_EQ(Screen("x.skin").AppName, "");
}

TEST_F(ScreenPrograms, AWindowThatIsThereIsNotStartedAgainButAttached) {
  // The window exists before the load, so only its title is attached. "Other Window" does not
  // exist, so the second load starts the program, with the text after the bar as its argument.
  x->Add(1, "Tool Window", {"tool"});
  Command("load;x.skin;;" + echo + ";Tool Window");
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_EQ(Screen("x.skin").AppName, "Tool Window");
  Command("load;y.skin;;" + echo + "|a;Other Window");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + echo + "\" a"));
  EXPECT_EQ(Screen("y.skin").AppName, "Other Window");
  EXPECT_EQ(Args(), "a\n");
}

// The window title, in any letter case, marks the navigation program. The word is added after the
// given arguments unless they already hold it, again in any letter case: "-x" becomes "-x
// nowarning", and "NoWarning" stays alone.
TEST_F(ScreenPrograms, TheNavigationProgramGetsNowarningOnce) {
  Command("load;nav.skin;;" + echo + "|-x;iGuidance");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + echo + "\" -x nowarning"));
  EXPECT_EQ(Args(), "-x\nnowarning\n");
  // Removed so that Args waits for the second run and does not read the file of the first.
  std::filesystem::remove(progs / "bin/args.txt");
  ClearLog();
  // Leaves nav.skin, so that the next command is a real change of screen and not a load of the
  // screen it comes from.
  Command("load;menu.skin");
  Command("load;nav.skin;;" + echo + "|NoWarning;iguidance");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + echo + "\" NoWarning"));
  EXPECT_EQ(Args(), "NoWarning\n");
}

// The status bar and the first of the two control bars are closed, and the second one, window 8,
// stays. The main window then loses its frame, is embedded and is kept for the navigation service.
TEST_F(ScreenPrograms, TheNavigationWindowLosesItsBarsAndJoinsTheScreen) {
  app().shell.ignative = true;
  x->Add(5, "iGuidance", {"IntellinavWCls"});
  x->AddChild(5, 6, "", {"msctls_statusbar32"});
  x->AddChild(5, 7, "", {"AfxControlBar42s"});
  x->AddChild(5, 8, "", {"AfxControlBar42s"});
  Command("load;nav.skin;;" + echo + ";iguidance");
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_THAT(x->calls, Contains("Close 6"));
  EXPECT_THAT(x->calls, Contains("Close 7"));
  EXPECT_THAT(x->calls, Not(Contains("Close 8")));
  EXPECT_THAT(x->calls, Contains("Unframed 5"));
  EXPECT_THAT(x->calls, Contains(::testing::StartsWith("Embed 5 ")));
  EXPECT_EQ(app().screen.Services.navigation.IGuidanceWnd, X(5));
  EXPECT_TRUE(app().screen.Services.navigation.IGuidanceShown);
}

// A plug-in's title goes into PluginWindow and not into the screen's AppName. Leaving the waiting
// screen sends the hide text and clears the title.
TEST_F(ScreenPrograms, APluginWindowIsToldToShowAndToHide) {
  PluginPeer& plugin = Plugin("PlugWin");
  Command("plugin;PlugWin;" + echo);
  EXPECT_EQ(app().screen.CurScreen, "wait.skin");
  EXPECT_EQ(cs().PluginWindow, "PlugWin");
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_EQ(Screen("wait.skin").AppName, "");
  // No waiting is needed: the command goes on only after the peer's answer, and the peer keeps the
  // text before it answers.
  EXPECT_THAT(plugin.Take(), ElementsAre("SHOWPLUGIN"));

  Command("load;second.skin");
  EXPECT_THAT(plugin.Take(), ElementsAre("HIDEPLUGIN"));
  EXPECT_EQ(cs().PluginWindow, "");
}

// The title is stored although no such window exists yet, and the program is started to bring it
// up.
TEST_F(ScreenPrograms, APluginWithoutItsWindowIsStarted) {
  Command("plugin;Absent;" + echo + "|p");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + echo + "\" p"));
  EXPECT_EQ(cs().PluginWindow, "Absent");
  EXPECT_EQ(Screen("wait.skin").AppName, "");
  EXPECT_EQ(Args(), "p\n");
}

TEST_F(ScreenPrograms, EndPluginWithTheExactTitleLeavesTheWaitingScreen) {
  PluginPeer& plugin = Plugin("PlugWin");
  // No plug-in is up and no title is given, so nothing changes.
  Command("endplugin;");
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  Command("plugin;PlugWin;" + echo);
  // The plug-in's texts run on the screen shown: the waiting screen.
  const ScreenHandle waiting = Screen("wait.skin").Handle();
  // Unlike the other window titles here, this one must match in letter case too, so "plugwin"
  // leaves the waiting screen up.
  Run("\"endplugin;plugwin\"", waiting);
  EXPECT_EQ(app().screen.CurScreen, "wait.skin");
  Run("\"endplugin;PlugWin\"", waiting);
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  // One pair of texts in all: the refused title sent none, and the exact one sent a single hide
  // text.
  EXPECT_THAT(plugin.Take(), ElementsAre("SHOWPLUGIN", "HIDEPLUGIN"));
  EXPECT_EQ(cs().PluginWindow, "");
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

}  // namespace
}  // namespace dw
