// The frame of one Exec call: the "||" chain, the queue and its drain, the
// busy path, the repeat flag, the ">>" cut, the prelude and the heartbeat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/loop/Timer.h"

#include "CommandFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises one Exec call from entry to return, with handler words that record what reaches them
// and the log as second witness. An idle dispatcher runs the first part of the given text, puts
// the rest of the chain at the front of the queue and then drains it; a call made while Busy is
// set only adds its text at the back. The ">>" cut, the stopping of a preset search and the
// caller's repeat flag concern the given text, not the queued ones. Heartbeats of the screens
// involved are off while a command runs and on again afterwards.
class ExecQueueTest : public test::CommandTest {};

TEST_F(ExecQueueTest, AChainRunsBeforeWhatWasWaitingAndTheLogTellsEachStep) {
  Words({"one", "two", "three"});
  // Added before the call, yet it runs last: the rest of the chain, "two", goes in front of it.
  cs().CommandQueue.Add("\"three\"");
  Run("\"one||two\"");
  EXPECT_THAT(seen, ElementsAre("one", "two", "three"));
  // Each pass logs the text still to be split, so the first line holds the whole chain and the
  // next one "two" in fresh quotes. The "Leave Exec" line names the last text run, not the one
  // Exec was given.
  EXPECT_THAT(Log(), ElementsAre("Enter Exec: False, menu.skin, \"one||two\", False",
                                 "Que Exec: True, menu.skin, \"one||two\", False", "Executing: one",
                                 "Que Exec: True, menu.skin, \"two\", False", "Executing: two",
                                 "Que Exec: True, menu.skin, \"three\", False", "Executing: three",
                                 "Leave Exec: False, menu.skin, three, False"));
  EXPECT_TRUE(cs().CommandQueue.Empty());
  EXPECT_FALSE(cs().Busy);
}

TEST_F(ExecQueueTest, ANestedExecIsQueuedBehindEverythingAlreadyWaiting) {
  Words({"two", "three", "four"});
  cs().Handlers.OwnWords.Add("one", [this](std::string& Cmd, ScreenHandle Screen, bool&) {
    seen.push_back(Cmd);
    // At this point "two" and "three" are waiting, so "four" becomes the third. The queue keeps
    // the text with its own marks, here hyphens, and they are taken off when it runs.
    Exec("-four-", Screen);
    EXPECT_TRUE(cs().Busy);
    return StageResult::Done;
  });
  cs().CommandQueue.Add("\"three\"");
  Run("\"one||two\"");
  EXPECT_THAT(seen, ElementsAre("one", "two", "three", "four"));
  EXPECT_THAT(LogStarting("Queued: "), ElementsAre("Queued: -four-"));
  EXPECT_FALSE(cs().Busy);
}

// With nothing waiting, an empty text gives only the enter and leave lines. When the dispatcher is
// busy it is dropped, as the count of 0 read inside the handler shows.
TEST_F(ExecQueueTest, AnEmptyTextOnlyRunsTheQueueAndIsNeverQueued) {
  Run("");
  EXPECT_THAT(Log(), ElementsAre("Enter Exec: False, menu.skin, , False", "Leave Exec: False, menu.skin, , False"));

  cs().Handlers.OwnWords.Add("busy", [this](std::string&, ScreenHandle Screen, bool&) {
    Exec("", Screen);
    seen.push_back(std::to_string(cs().CommandQueue.Count()));
    return StageResult::Done;
  });
  Run("\"busy\"");
  EXPECT_THAT(seen, ElementsAre("0"));
  EXPECT_THAT(LogStarting("Queued: "), IsEmpty());
}

// The "!" is taken off only when the flag comes in clear. If it is already set, the text stays
// "!play", so the word must be registered under that spelling.
TEST_F(ExecQueueTest, ALeadingBangSetsTheRepeatFlagOnce) {
  struct Case {
    const char* command;
    bool repeatIn;
    const char* seenText;
  };
  for (const Case& c : {Case{"\"!play\"", false, "play"}, Case{"\"!play\"", true, "!play"},
                        Case{"\"play\"", false, "play"}, Case{"\"play\"", true, "play"}}) {
    SCOPED_TRACE(std::string(c.command) + (c.repeatIn ? " repeat" : ""));
    std::string text;
    bool repeatSeen = false;
    cs().Handlers = CommandHandlers();
    cs().Handlers.SimpleWords.Replace(c.seenText, [&](std::string& Cmd, ScreenHandle, bool& Repeat) {
      text = Cmd;
      repeatSeen = Repeat;
      return StageResult::Done;
    });
    bool repeat = c.repeatIn;
    Exec(c.command, menu, repeat);
    EXPECT_EQ(text, c.seenText);
    // The handler sees the flag set if the caller set it or the text began with "!"; only the
    // plain "play" with a clear flag gives false.
    EXPECT_EQ(repeatSeen, c.repeatIn || std::string(c.command).starts_with("\"!"));
  }
}

TEST_F(ExecQueueTest, EachQueuedTextStartsWithTheRepeatFlagClear) {
  std::vector<bool> flags;
  for (const char* w : {"held", "next"})
    cs().Handlers.OwnWords.Replace(w, [&](std::string&, ScreenHandle, bool& Repeat) {
      flags.push_back(Repeat);
      return StageResult::Done;
    });
  // Exec takes the flag by reference, so the caller sees it change: "held" runs with true, "next"
  // from the queue with false, and false is what remains in the variable.
  bool repeat = true;
  Exec("\"held||next\"", menu, repeat);
  EXPECT_THAT(flags, ElementsAre(true, false));
  EXPECT_FALSE(repeat);
}

// The same text is used twice. Given to Exec it loses ">>b"; taken from the queue, started by an
// empty text, it arrives whole.
TEST_F(ExecQueueTest, TheDoubleArrowCutAppliesOnlyToTheTextExecWasGiven) {
  cs().Handlers.ArgsWords.Replace("load", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    return StageResult::Done;
  });
  Run("\"load;a.skin>>b\"");
  cs().CommandQueue.Add("\"load;a.skin>>b\"");
  Run("");
  EXPECT_THAT(seen, ElementsAre("load;a.skin", "load;a.skin>>b"));
}

// The exemption for "next" includes its quotes, so -next- stops the search. Texts that begin with
// "on" or "setlabel" are exempt in either letter case, but only at the start: "xonfoo" stops it.
TEST_F(ExecQueueTest, ThePreludeStopsAPresetSearchForAnyCommandButTheQuotedNext) {
  int stops = 0;
  cs().Hooks.StopRadioScan = [&] { ++stops; };
  struct Case {
    const char* command;
    bool stops;
  };
  for (const Case& c : {Case{"-next-", true}, Case{"\"play\"", true}, Case{"\"next\"", false},
                        Case{"\"onfoo\"", false}, Case{"\"ONfoo\"", false}, Case{"\"setlabel;1\"", false},
                        Case{"\"SetLabelCode;1;x\"", false}, Case{"\"xonfoo\"", true}}) {
    SCOPED_TRACE(c.command);
    stops = 0;
    // Set anew for each case, so that none depends on what the case before left behind.
    cs().PresetSearch = true;
    Run(c.command);
    EXPECT_EQ(stops, c.stops ? 1 : 0);
  }
  // Not without a search, and never for a queued text.
  stops = 0;
  cs().PresetSearch = false;
  Run("\"play\"");
  cs().PresetSearch = true;
  // Neither the empty text given to Exec nor the "play" it takes from the queue may stop the
  // search.
  cs().CommandQueue.Add("\"play\"");
  Run("");
  EXPECT_EQ(stops, 0);
}

// A text beginning with "on" leaves the seek running; the "play" that follows clears the flag.
TEST_F(ExecQueueTest, ThePreludeStopsASeekUnlessTheTextBeginsWithOn) {
  cs().SeekBusy = true;
  Run("\"onfoo\"");
  EXPECT_TRUE(cs().SeekBusy);
  Run("\"play\"");
  EXPECT_FALSE(cs().SeekBusy);
}

// Marks and letter case do not matter, but a longer word such as "upx" ends the mode, and so does
// a lone quote mark. The text "UP, DOWN" also keeps it on.
TEST_F(ExecQueueTest, ListMoveModeStaysOnOnlyForUpAndDown) {
  struct Case {
    const char* command;
    bool stays;
  };
  for (const Case& c : {Case{"\"up\"", true}, Case{"\"DOWN\"", true}, Case{"-Down-", true},
                        Case{"\"UP, DOWN\"", true}, Case{"\"x\"", false}, Case{"\"upx\"", false},
                        Case{"\"", false}}) {
    SCOPED_TRACE(c.command);
    cs().ListMoveMode = true;
    Run(c.command);
    EXPECT_EQ(cs().ListMoveMode, c.stays);
  }
}

// The same command is sent from two screens: only the one issued by the map screen resets the
// counter, so the screen decides and not the command.
TEST_F(ExecQueueTest, TheMapScreenHasItsIdleCounterResetByItsCommands) {
  int resets = 0;
  cs().Hooks.ResetMapIdleCounter = [&] { ++resets; };
  ScreenHandle map = AddScreen("mappoint_gps.skin");
  Run("\"zoom+\"");
  EXPECT_EQ(resets, 0);
  Run("\"zoom+\"", map);
  EXPECT_EQ(resets, 1);
}

// The target is what follows the first ";" with "!" put in front, so "OskToCmd;setvar;x" gives
// "!setvar;x" and later semicolons are kept. The command itself still reaches its handler whole,
// in the letter case it was typed in.
TEST_F(ExecQueueTest, KeyboardCommandsNameTheKeyboardsTargetAndGoOnUnchanged) {
  cs().Handlers.ArgsWords.Replace("osktocmd", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    return StageResult::Done;
  });
  cs().Handlers.ArgsWords.Replace("numosktocmd", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    return StageResult::Done;
  });
  Run("\"OskToCmd;setvar;x\"");
  EXPECT_EQ(cs().OSKTarget, "!setvar;x");
  Run("\"numosktocmd;dial\"");
  EXPECT_EQ(cs().OSKTarget, "!dial");
  EXPECT_THAT(seen, ElementsAre("OskToCmd;setvar;x", "numosktocmd;dial"));
}

// The check looks at the exact lower-case spelling, so "Car2pc" is logged although both spellings
// are given the same way.
TEST_F(ExecQueueTest, ACar2pcCommandIsNotLoggedAsExecuting) {
  cs().Handlers.ArgsWords.Replace("car2pc", [](std::string&, ScreenHandle, bool&) { return StageResult::None; });
  Run("\"car2pc;TI\"");
  Run("\"Car2pc;TI\"");
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: Car2pc;TI"));
}

// Off while the command runs, on again when the run ends: the issuing
// screen's heartbeat, and that of a screen that called while it was busy.
TEST_F(ExecQueueTest, AHeartbeatSwitchedOffForACommandIsOnAgainWhenTheRunEnds) {
  ScreenHandle other = AddScreen("other.skin");
  // Two roles are tried: the menu issues the command itself, while the other screen only calls in
  // during the menu's run.
  for (const ScreenHandle& watched : {menu, other}) {
    SCOPED_TRACE(watched->Tag);
    watched->TimerUpdate->SetEnabled(true);
    bool during = true;
    // New handlers drop the "look" of the round before, whose captured references point to
    // variables that ended with that round.
    cs().Handlers = CommandHandlers();
    cs().Handlers.OwnWords.Add("look", [&](std::string&, ScreenHandle, bool&) {
      // This call is only queued, yet it already switches off the heartbeat of the screen that
      // made it. The queued text later runs on the current screen, so the end of the run has to
      // remember the caller and switch it on again.
      if (watched != menu) Exec("\"later\"", watched);
      during = Heartbeat(watched);
      return StageResult::Done;
    });
    Run("\"look\"");
    EXPECT_FALSE(during);
    EXPECT_TRUE(Heartbeat(watched));
  }
}

// Commands that come faster than the heartbeat beats (a script polling over
// the bus every 50 ms) hold it off only while each runs: it keeps beating.
TEST_F(ExecQueueTest, CommandsFasterThanTheHeartbeatDoNotStopIt) {
  cs().Handlers = CommandHandlers();
  cs().Handlers.OwnWords.Add("poll", [](std::string&, ScreenHandle, bool&) { return StageResult::Done; });
  int beats = 0;
  menu->TimerUpdate->SetOnTimer([&] { ++beats; });
  menu->TimerUpdate->SetEnabled(true);
  // Sends a command every 50 ms, about 40 in the 2000 ms the loop runs. If each command restarted
  // the heartbeat's full interval, one longer than 50 ms would not fire at all.
  platform::Timer script(platform.Loop(), 50);
  script.SetOnTimer([&] { Run("\"poll\""); });
  platform.Loop().RunFor(std::chrono::milliseconds(2000));
  const int interval = menu->TimerUpdate->Interval();
  ASSERT_GT(interval, 0);
  // Allows two beats fewer than the time would hold, for the delays the commands cause; an
  // interval of 500 ms, for instance, would have to give at least 4 - 2 = 2 beats.
  EXPECT_GE(beats, 2000 / interval - 2) << "a heartbeat of " << interval << " ms";
  EXPECT_TRUE(Heartbeat(menu));
}

TEST_F(ExecQueueTest, AQueuedTextRunsWithTheCurrentScreenNotTheOneThatQueuedIt) {
  ScreenHandle a = AddScreen("a.skin");
  ScreenHandle b = AddScreen("b.skin");
  // The current screen differs from the one the command is issued on, so the two can be told apart
  // when the queue is drained.
  app().screen.CurScreen = "b.skin";
  // Both rows match "q", each for one screen only, so the word that runs tells which screen the
  // table was searched with.
  cs().ExecTable = {{"q", "ranb", "b.skin"}, {"q", "rana", "a.skin"}};
  std::vector<std::string> screens;
  // Both start at the opposite of the value expected below, so the checks fail if no handler runs.
  bool aOn = false, bOn = true;
  for (const char* w : {"ranb", "rana"})
    cs().Handlers.OwnWords.Add(w, [&](std::string& Cmd, ScreenHandle Screen, bool&) {
      seen.push_back(Cmd);
      screens.push_back(Screen->Tag);
      aOn = Heartbeat(a);
      bOn = Heartbeat(b);
      return StageResult::Done;
    });
  cs().Handlers.OwnWords.Add("first", [&](std::string&, ScreenHandle Screen, bool&) {
    // Queued while a.skin is the working screen; on its turn the text is run with b.skin all the
    // same.
    Exec("\"q\"", Screen);
    return StageResult::Done;
  });
  Run("\"first\"", a);
  EXPECT_THAT(seen, ElementsAre("ranb"));
  EXPECT_THAT(screens, ElementsAre("b.skin"));
  EXPECT_TRUE(aOn);   // the old working screen's heartbeat went back on
  EXPECT_FALSE(bOn);  // and the current one's off while it works
  EXPECT_TRUE(Heartbeat(a));
  EXPECT_TRUE(Heartbeat(b));
  EXPECT_THAT(LogStarting("Leave Exec: "), ElementsAre("Leave Exec: False, b.skin, ranb, False"));
}

TEST_F(ExecQueueTest, AnUnloadedWorkingScreenGivesWayToTheMainMenu) {
  ScreenHandle a = AddScreen("a.skin");
  std::vector<std::string> screens;
  cs().Handlers.OwnWords.Add("drop", [&](std::string& Cmd, ScreenHandle Screen, bool&) {
    // The screen goes away in the middle of its own command. Rerun then makes the dispatcher
    // handle the new text "who", for which it needs a loaded screen and takes the menu; the leave
    // line and the heartbeat follow.
    UnloadScreen(Screen);
    Cmd = "who";
    return StageResult::Rerun;
  });
  cs().Handlers.OwnWords.Add("who", [&](std::string&, ScreenHandle Screen, bool&) {
    screens.push_back(Screen->Tag);
    return StageResult::Done;
  });
  Run("\"drop\"", a);
  EXPECT_THAT(screens, ElementsAre("menu.skin"));
  EXPECT_THAT(LogStarting("Leave Exec: "), ElementsAre("Leave Exec: False, menu.skin, who, False"));
  EXPECT_TRUE(Heartbeat(menu));
}

// With Busy cleared, the inner Exec acts as a full run: it handles "saved" and then drains the
// shared queue, so "after" runs inside it, before the handler goes on. On its return Busy is
// clear, hence "idle" as the last entry, and the outer run finds the queue empty.
TEST_F(ExecQueueTest, ACallMadeWhileAHandlerClearedBusyRunsAtOnceInsideTheRunningOne) {
  Words({"saved", "after"});
  cs().Handlers.OwnWords.Replace("hibernate", [this](std::string& Cmd, ScreenHandle Screen, bool&) {
    seen.push_back(Cmd);
    cs().Busy = false;  // suspending: the events raised now run at once
    Exec("\"saved\"", Screen);
    seen.push_back(cs().Busy ? "busy" : "idle");
    return StageResult::Done;
  });
  Run("\"hibernate||after\"");
  EXPECT_THAT(seen, ElementsAre("hibernate", "saved", "after", "idle"));
  EXPECT_FALSE(cs().Busy);
  EXPECT_TRUE(cs().CommandQueue.Empty());
}

}  // namespace
}  // namespace dw
