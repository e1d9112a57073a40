// The preparation for sleep and the resume on the fake clock: the events,
// the neighbours stopped and started in order, the waits with timers firing
// meanwhile, the guards against a second notice, the lists and the USB
// sound card after waking.
#include "shell/power/Hibernation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shell/SleepFixture.h"
#include "platform/loop/Timer.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Adds to the recorded calls of SleepTest a count of events, taken from the log. The tests call
// PrepareForHibernate and ResumeFromHibernate directly and time them with Elapsed on the fake
// clock, so durations can be compared exactly.
class HibernationTest : public SleepTest {
 protected:
  // How often the event was handed to the dispatcher.
  size_t Raised(const std::string& event) const {
    size_t n = 0;
    // The event is searched with its quotes, so a longer name that contains it does not count.
    for (const std::string& line : LogStarting("Enter Exec: "))
      if (line.find("\"" + event + "\"") != std::string::npos) ++n;
    return n;
  }
};

// The preparation takes no time here, while the resume still spends its default 2 s. `calls` is
// not cleared between the two steps, so the final check on it covers both.
TEST_F(HibernationTest, WithoutHibernateAwareOnlyTheEventsRunAndOnlyTheResumeWaits) {
  app().shell.hibernateaware = false;
  EXPECT_EQ(Elapsed(PrepareForHibernate), 0ms);
  EXPECT_TRUE(Hibernated());
  EXPECT_EQ(Raised("ONSUSPEND"), 1u);
  EXPECT_THAT(LogStarting("PrepareForHibernate"), ElementsAre("PrepareForHibernate: (Start)"));

  EXPECT_EQ(Elapsed(ResumeFromHibernate), 2000ms);
  EXPECT_FALSE(Hibernated());
  EXPECT_EQ(Raised("ONRESUME"), 1u);
  EXPECT_THAT(LogStarting("ResumeFromHibernate"),
              ElementsAre("ResumeFromHibernate: (start)", "ResumeFromHibernate: (after resume delay)"));
  EXPECT_THAT(calls, IsEmpty()) << "nothing stopped, nothing started";
  EXPECT_FALSE(app().sleep.Resuming);
}

TEST_F(HibernationTest, ThePreparationStopsTheDevicesInOrderAndTheResumeStartsThemAgain) {
  app().shell.srport = 3;
  app().shell.xmport = 4;
  app().shell.hdradioport = 5;
  app().radio.RadioPowered = true;
  app().player.activesourceid = 2;
  PrepareForHibernate();
  EXPECT_THAT(calls, ElementsAre("CloseComPorts", "StopRadio(true)", "HDRadioPowerOff", "SRInActive", "SRPowerOFF",
                                 "XMInActive", "XMPowerOFF", "SaveResume(true, false)", "StopTrack"));
  EXPECT_THAT(LogStarting("PrepareForHibernate"),
              ElementsAre("PrepareForHibernate: (Start)", "PrepareForHibernate: (After radio power's)",
                          "PrepareForHibernate: Event/File Flush (end sub)"));

  calls.clear();
  ClearLog();
  // The SaveResume hook only records its call, so the test writes the resume file itself before
  // waking.
  dir.Write("resume.ini", "3\r\n0\r\nTrue\r\nFalse\r\nskin\r\n100\r\nFalse\r\nFalse\r\nFalse\r\nTrue\r\n2\r\n");
  app().startup.RDSTA = true;
  app().shell.Variables.Set("fadeinvolume", "TRUE");
  ResumeFromHibernate();
  EXPECT_THAT(calls, ElementsAre("SRPowerON", "XMPowerON", "HDRadioPowerOn", "StartRadio(true)", "OpenComPorts",
                                 "Shuffle(false)", "Repeat(true)", "GetActiveSourceVolume", "SetActiveSourceVolume(0)",
                                 "CheckResume", "ShowForm(menu.skin)"));
  // The volume hook reports 70; the resume sets the volume to 0 and keeps 70 as the level to fade
  // up to.
  EXPECT_EQ(app().player.FadeTargetVolume, 70);
  EXPECT_EQ(app().startup.WasRadio, 2);
  EXPECT_THAT(LogStarting("ResumeFromHibernate"),
              ElementsAre("ResumeFromHibernate: (start)", "ResumeFromHibernate: (after resume delay)",
                          "ResumeFromHibernate: Start tuners... Sirius, XM, & HD", "ResumeFromHibernate: (End Sub)"));
  EXPECT_EQ(Raised("ONRESUME"), 1u);
  EXPECT_FALSE(Hibernated());
}

TEST_F(HibernationTest, TheAudioSourceSavesTheTrackAskingNoOneAndTunersOffStayOff) {
  // This test sets no tuner port and no RadioPowered, so the power-off calls drop out and only
  // closing the ports, saving and stopping the track remain.
  app().player.activesourceid = 5;
  PrepareForHibernate();
  EXPECT_THAT(calls, ElementsAre("CloseComPorts", "SaveResume(false, false)", "StopTrack"));
}

TEST_F(HibernationTest, TheWaitsFollowTheDelaysWhileTimersGoOnFiring) {
  struct Case {
    const char* key;
    std::optional<std::string> value;
    std::chrono::milliseconds wait;
    std::vector<std::string> lines;
  };
  // The expected wait is 2 s plus the value: "3" gives 5 s, "2" gives 4 s, and "-5" gives a sum
  // below zero and thus no wait. Text that is no number, and 99999, leave the 2 s as they are and
  // log nothing. A delay of 3 is logged, a resumedelay of 2 is not.
  const Case cases[] = {
      {"sleepdelay", std::nullopt, 2000ms, {}},
      {"sleepdelay", "3", 5000ms, {"PrepareForHibernate: (sleepdelay = 3)"}},
      {"sleepdelay", "abc", 2000ms, {}},
      {"sleepdelay", "99999", 2000ms, {}},
      {"sleepdelay", "-5", 0ms, {}},
      {"resumedelay", "2", 4000ms, {}},
      {"resumedelay", "3", 5000ms, {"ResumeFromHibernate: (rdelay = 3)"}},
      {"resumedelay", "abc", 2000ms, {}},
      {"resumedelay", "99999", 2000ms, {}},
  };
  platform::Timer ticker(platform.Loop(), 100);
  int ticks = 0;
  ticker.SetOnTimer([&] { ++ticks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.value_or("(absent)"));
    ClearLog();
    ticks = 0;
    // Both variables are removed, since one left from an earlier case would change the other
    // step's wait and could add its own log line.
    app().shell.Variables.Remove("sleepdelay");
    app().shell.Variables.Remove("resumedelay");
    if (c.value) app().shell.Variables.Set(c.key, *c.value);
    const bool sleeping = std::string(c.key) == "sleepdelay";
    const auto prepare = Elapsed(PrepareForHibernate);
    const auto resume = Elapsed(ResumeFromHibernate);
    EXPECT_EQ(sleeping ? prepare : resume, c.wait);
    // The default case takes 2 s + 2 s, which makes 40 ticks; a sleepdelay of 3 makes 70. Exact
    // equality works because each wait is a whole multiple of the 100 ms interval.
    EXPECT_EQ(ticks, (prepare + resume) / 100ms) << "the timer fired through both waits";
    std::vector<std::string> lines = LogStarting("PrepareForHibernate: (sleepdelay");
    for (const std::string& l : LogStarting("ResumeFromHibernate: (rdelay")) lines.push_back(l);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(HibernationTest, ASecondNoticeChangesNothing) {
  PrepareForHibernate();
  ClearLog();
  calls.clear();
  EXPECT_EQ(Elapsed(PrepareForHibernate), 0ms);
  EXPECT_THAT(Log(), IsEmpty()) << "a second suspend while prepared";
  // Ends the prepared state; without it the next resume would be a regular one.
  ResumeFromHibernate();

  ClearLog();
  calls.clear();
  EXPECT_EQ(Elapsed(ResumeFromHibernate), 0ms);
  EXPECT_THAT(Log(), ElementsAre("ResumeFromHibernate: (Hibernated = False)")) << "a resume while awake";
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(HibernationTest, AResumeNoticeDuringTheResumeOnlyLogs) {
  PrepareForHibernate();
  // A notice that arrives while the resume waits for the hardware.
  platform::Timer again(platform.Loop(), 500);
  again.SetOnTimer([&] {
    // Switched off before the nested call so that it fires once; otherwise it would go off again
    // within the 2 s wait and log further lines.
    again.SetEnabled(false);
    ResumeFromHibernate();
  });
  ClearLog();
  ResumeFromHibernate();
  EXPECT_THAT(LogStarting("ResumeFromHibernate: ("),
              ElementsAre("ResumeFromHibernate: (start)", "ResumeFromHibernate: (Resuming = true)",
                          "ResumeFromHibernate: (after resume delay)", "ResumeFromHibernate: (End Sub)"));
  EXPECT_EQ(CallsStarting("CheckResume").size(), 1u);
}

TEST_F(HibernationTest, OnlyShownListsInTheFastModeRebuildTheirSurfaces) {
  ScreenHandle other = AddScreen("other.skin");
  TouchList& shownFast = menu->Window().Add<TouchList>("PL", 0);
  TouchList& hiddenFast = menu->Window().Add<TouchList>("DL", 0);
  TouchList& shownLabels = other->Window().Add<TouchList>("CL", 0);
  TouchList& otherFast = other->Window().Add<TouchList>("PB", 0);
  menu->PL = &shownFast;
  menu->ShowPL = true;
  menu->DL = &hiddenFast;
  menu->ShowDL = false;
  other->CL = &shownLabels;
  other->ShowCL = true;
  other->PB = &otherFast;
  other->ShowPB = true;
  // shownFast and otherFast have both the Show flag and mode 3; hiddenFast lacks just the flag and
  // shownLabels just the mode, so each condition is tested by itself.
  for (TouchList* list : {&shownFast, &hiddenFast, &otherFast}) list->DisplayMode = 3;
  shownLabels.DisplayMode = 1;
  PrepareForHibernate();
  ResumeFromHibernate();
  EXPECT_TRUE(shownFast.ReInit);
  EXPECT_FALSE(hiddenFast.ReInit);
  EXPECT_FALSE(shownLabels.ReInit);
  EXPECT_TRUE(otherFast.ReInit);
}

TEST_F(HibernationTest, AUsbSoundCardIsWaitedForAtMostFiveSeconds) {
  app().shell.usbsound = true;
  // The device steps stay out this way, so `calls` shows the mixer calls alone.
  app().shell.hibernateaware = false;
  mixerPresent = false;
  PrepareForHibernate();
  EXPECT_EQ(Elapsed(ResumeFromHibernate), 7000ms) << "2 s, then 5 s for the card";
  EXPECT_THAT(calls, IsEmpty()) << "no mixer opened";

  // A card that comes back after a second.
  PrepareForHibernate();
  // The two timers work as a chain: resumeWaitOver fires at 2 s, when the resume delay ends, and
  // starts plugIn, which makes the card present at 3 s. Started at once, plugIn would fire at 1 s,
  // before the wait for the card begins.
  platform::Timer plugIn(platform.Loop(), 1000);
  plugIn.SetEnabled(false);
  platform::Timer resumeWaitOver(platform.Loop(), 2000);
  resumeWaitOver.SetOnTimer([&] {
    resumeWaitOver.SetEnabled(false);
    plugIn.SetEnabled(true);
  });
  plugIn.SetOnTimer([&] { mixerPresent = true; });
  const auto waited = Elapsed(ResumeFromHibernate);
  EXPECT_GE(waited, 3000ms);
  // The extra 200 ms leave room for the interval at which the card is looked for.
  EXPECT_LE(waited, 3200ms);
  EXPECT_THAT(calls, ElementsAre("OpenMixer", "ReadMixer"));
}

}  // namespace
}  // namespace dw::test
