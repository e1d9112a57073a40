// Texts from other programs: requests answered to the requester's window,
// tuner reports, the foreground rule, and the shutdown hand-off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <utility>

#include "CommandFixture.h"
#include "command/words/WaitCommand.h"
#include "platform/loop/Timer.h"
#include "command/COMReceive.h"
#include "shell/MainWindowHook.h"
#include "shell/power/Shutdown.h"
#include "startup/Startup.h"
#include "startup/MainWindow.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = std::pair<std::string, std::string>;

// Replaces the outgoing services with recorders, so a test can tell what a received text caused:
// replies sent, label texts asked for and windows brought forward, each in the order of the calls.
class COMReceiveTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Emptied after the base setup, so that the exact log lists in the tests hold only what their
    // own texts wrote.
    ClearLog();
    app().screen.Services.shell.SendCopyData = [this](const std::string& caption, const std::string& text) {
      replies.emplace_back(caption, text);
    };
    app().screen.Services.shell.SetForeground = [this](platform::FormHandle w) { foreground.push_back(w); };
    // Three kinds of label: "clock" has a fixed value, "date" gives its format back so that its
    // quotes can be seen, and any other code has an empty value.
    Hooks().LabelText = [this](const std::string& code, const std::string& format) -> std::string {
      labelCalls.emplace_back(code, format);
      if (code == "clock") return "12:00";
      if (code == "date") return "d" + format;
      return "";
    };
  }
  void Receive(std::string text) { COMReceive(text); }

  std::vector<Reply> replies;
  std::vector<Reply> labelCalls;
  std::vector<platform::FormHandle> foreground;
};

TEST_F(COMReceiveTest, RequestsAreAnsweredInOrderThenTheCommandRuns) {
  Words({"play"});
  // The text is worked off part by part: two requests are answered, then the remaining "play" is
  // executed. The COMReceive and SDK lines carry the whole text, the Executing line just what was
  // left of it.
  Receive("request;Probe;clock||request;Probe;date;x||play");
  // A reply is the code, "||" and the value. The fourth field x reaches the label lookup as "x"
  // with its quotes, which gives d"x"; the format itself is not repeated beside the code in the
  // reply.
  EXPECT_THAT(replies, ElementsAre(Reply{"Probe", "clock||12:00"}, Reply{"Probe", "date||d\"x\""}));
  EXPECT_THAT(labelCalls, ElementsAre(Reply{"clock", ""}, Reply{"date", "\"x\""}));
  EXPECT_THAT(seen, ElementsAre("play"));
  EXPECT_THAT(LogStarting("COMReceive: "),
              ElementsAre("COMReceive: request;Probe;clock||request;Probe;date;x||play"));
  EXPECT_THAT(LogStarting("SDK command: "),
              ElementsAre("SDK command: request;Probe;clock||request;Probe;date;x||play"));
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: play"));
}

struct RequestCase {
  const char* name;
  const char* text;
  std::vector<Reply> replies;
  // Makes a failing case print its name instead of the raw contents of the struct.
  friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
};

class COMReceiveRequests : public COMReceiveTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(COMReceiveRequests, Answer) {
  // Covers the three answers an indicator can give: "True" goes out as ON, "False" as OFF, and any
  // other text, here a picture name, goes out unchanged.
  app().screen.Hooks.GetIndicatorState = [](const std::string& code, ScreenHandle) -> std::string {
    if (code == "t") return "True";
    if (code == "f") return "False";
    return code + ".bmp";
  };
  Receive(GetParam().text);
  EXPECT_EQ(replies, GetParam().replies);
}

// A request needs a window and a code and may carry one more field, so two or five fields get no
// reply, and neither does an empty value. "indicator" without a code of its own is looked up as a
// label, which is empty here. The case names become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, COMReceiveRequests,
    ::testing::Values(
        RequestCase{"CodeIsLowerCasedButSentAsWritten", "REQUEST;Probe;CLOCK", {{"Probe", "CLOCK||12:00"}}},
        RequestCase{"EmptyValue", "request;Probe;title", {}},
        RequestCase{"FiveFields", "request;Probe;clock;x;y", {}},
        RequestCase{"NoCode", "request;Probe", {}},
        RequestCase{"IndicatorOn", "request;P;INDICATOR;t", {{"P", "INDICATOR||t||ON"}}},
        RequestCase{"IndicatorOff", "request;P;indicator;f", {{"P", "indicator||f||OFF"}}},
        RequestCase{"IndicatorPicture", "request;P;Indicator;x", {{"P", "Indicator||x||x.bmp"}}},
        RequestCase{"IndicatorWithoutCodeIsALabel", "request;P;indicator", {}},
        RequestCase{"TwoRequestsNoCommand", "request;A;clock||request;B;clock", {{"A", "clock||12:00"}, {"B", "clock||12:00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(COMReceiveTest, TunerReports) {
  int updates = 0, presets = 0;
  std::vector<Reply> labels;
  // Adds one only when the screen being updated is the current menu; an update of another screen
  // would leave the count short.
  app().screen.Hooks.UpdateScreen = [&](SkinForm& s) { updates += &s == menu.Get(); };
  app().screen.Services.radio.SelectCurrentPreset = [&] { ++presets; };
  app().screen.Services.refresh.SetLabelByTag = [&](const std::string& n, const std::string& t) {
    labels.emplace_back(n, t);
  };
  app().screen.Services.shell.Hibernated = false;
  // 101.10 is stored as 10110, in 10 kHz units. The screen is updated, but no preset is selected
  // while the radio is not active.
  Receive("rfreq;101.10");
  EXPECT_EQ(app().radio.RadioFreq, 10110);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(presets, 0);
  // A number far too large for a frequency is refused, and the stored 10110 stands.
  Receive("rfreq;9999999");
  EXPECT_EQ(app().radio.RadioFreq, 10110);
  app().radio.RadioIsActive = true;
  // The comma does not end the number: 1,530 is stored as 1530. With the radio active the report
  // also selects the preset, for the first time in this test.
  Receive("rfreq;1,530");
  EXPECT_EQ(app().radio.RadioFreq, 1530);
  EXPECT_EQ(presets, 1);

  // Both texts are kept in the radio state and also pushed to the label of the same name.
  Receive("rdsname;X");
  Receive("rdstext;Some text");
  EXPECT_EQ(app().radio.RDSName, "X");
  EXPECT_EQ(app().radio.RDSText, "Some text");
  EXPECT_THAT(labels, ElementsAre(Reply{"rdsname", "X"}, Reply{"rdstext", "Some text"}));
  Receive("rstereo;1");
  EXPECT_TRUE(app().radio.RadioStereo);
  Receive("rstereo;0");
  EXPECT_FALSE(app().radio.RadioStereo);
  // Reports are logged once and run nothing.
  EXPECT_THAT(LogStarting("SDK command: "), IsEmpty());
  // Three frequencies, one name, one text and two stereo reports make seven; the refused frequency
  // is logged as well.
  EXPECT_EQ(LogStarting("COMReceive: ").size(), 7u);
  EXPECT_THAT(LogStarting("Executing: "), IsEmpty());
  EXPECT_THAT(foreground, IsEmpty());
}

TEST_F(COMReceiveTest, Car2pcTextsAreNotLoggedAsCommands) {
  Receive("car2pc;x");
  EXPECT_THAT(LogStarting("COMReceive: "), ElementsAre("COMReceive: car2pc;x"));
  EXPECT_THAT(LogStarting("SDK command: "), IsEmpty());
}

// The verb counts in either case: "setvar" and "SETVAR" both leave the foreground alone, so the
// one window recorded at the end comes from "play".
TEST_F(COMReceiveTest, OnlyCommandsThatSetNothingBringTheScreenForward) {
  Receive("setvar;a;b");
  Receive("SETVAR;a;c");
  EXPECT_THAT(foreground, IsEmpty());
  Receive("play");
  EXPECT_THAT(foreground, ElementsAre(menu->hWnd()));
}

// The shutdown asked for by a text: marked inside, run from TimerOut once
// no outside message is handled any more.
class HandOffTest : public COMReceiveTest {
 protected:
  void SetUp() override {
    COMReceiveTest::SetUp();
    LoadMainWindow();
    InstallShutdown();
    // Records the exit status instead of ending the process, which would take the test program
    // with it.
    app().shutdown.Hooks.EndProcess = [this](int status) { ended.push_back(status); };
    // The hook is copied before it is replaced, and the recorder passes each call on to it. So
    // entries holds every request for a shutdown, the held one and the later one, while ended
    // shows whether the process was really ended.
    auto shutdown = Hooks().Shutdown;
    Hooks().Shutdown = [this, shutdown](int code) {
      entries.push_back({app().com.Tag, app().com.HookNesting, inReceive, code});
      shutdown(code);
    };
    cs().Handlers.OwnWords.Add("quit", [this](std::string&, ScreenHandle, bool&) {
      Hooks().Shutdown(0);
      return StageResult::Done;
    });
    Words({"play"});
  }
  // inReceive is true exactly while DeliverText runs, so an entry shows whether its shutdown was
  // asked for inside the text or after it had returned.
  void SendText(const std::string& text) {
    // The closing zero is added as a one-character string, because appending the literal "\0"
    // would add nothing.
    CopyDataStruct message{1, text + std::string(1, '\0')};
    inReceive = true;
    DeliverText(message);
    inReceive = false;
  }
  struct Entry {
    std::string tag;
    int32_t nesting;
    bool inReceive;
    int code;
  };
  std::vector<Entry> entries;
  std::vector<int> ended;
  bool inReceive = false;
};

TEST_F(HandOffTest, AShutdownFromATextRunsOnceFromTheTimer) {
  SendText("quit");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].tag, "SDK");
  EXPECT_EQ(app().com.Tag, "");
  EXPECT_FALSE(app().com.Hooked);
  EXPECT_TRUE(app().com.TimerOut->Enabled());
  EXPECT_THAT(ended, IsEmpty());

  // Meanwhile: unhooked, a text runs nothing; hooked again, it is dropped.
  SendText("play");
  HookWindow();
  // Of the two "play" texts one reaches the command log, and neither reaches the word's handler.
  SendText("play");
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_THAT(LogStarting("SDK command: "), ElementsAre("SDK command: quit", "SDK command: play"));

  // Not while a message is handled.
  app().com.HookNesting = 1;
  // The nesting count is set by hand to imitate a message still being handled. The shutdown must
  // stay pending through this time, as the next run, with the count back at 0, has to carry it
  // out.
  platform.Loop().RunFor(std::chrono::milliseconds(50));
  EXPECT_EQ(entries.size(), 1u);
  app().com.HookNesting = 0;
  platform.Loop().RunFor(std::chrono::milliseconds(50));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].tag, "");
  EXPECT_EQ(entries[1].nesting, 0);
  EXPECT_FALSE(entries[1].inReceive);
  // The whole shutdown ran from the timer's tick: the main window, and the
  // timer with it, are gone, and the process was ended once.
  EXPECT_THAT(ended, ElementsAre(0));
  EXPECT_EQ(app().com.TimerOut, nullptr);
  EXPECT_TRUE(cs().CommandQueue.Empty());
  EXPECT_THAT(LogStarting("Shutdown: (7)"), ElementsAre("Shutdown: (7)"));
  // More loop time shows that the shutdown does not repeat.
  platform.Loop().RunFor(std::chrono::milliseconds(50));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_THAT(ended, ElementsAre(0));
}

// A stop request (a stop signal) while a text waits: the wait ends at once,
// the shutdown is held until the text has returned and then runs with the
// request's reason.
TEST_F(HandOffTest, AStopInsideATextsWaitEndsItAndTheHeldShutdownKeepsItsReason) {
  // Runs a real wait inside the word's handler, so the text is still being delivered when the stop
  // timer fires.
  cs().Handlers.OwnWords.Add("hold", [](std::string&, ScreenHandle screen, bool& repeat) {
    std::string wait = "wait;30";
    return WaitCommand(wait, screen, repeat);
  });
  platform::Timer stop(platform.Loop(), 100);
  stop.SetOnTimer([&] {
    // Switched off first, so that the stop is requested once however long the loop goes on.
    stop.SetEnabled(false);
    StopProgram(2);
  });
  const auto start = platform.Loop().Now();
  SendText("hold");
  // Measured on the loop's own clock: the stop comes at 100 ms, so staying below one second proves
  // that the wait was cut short.
  EXPECT_LT(platform.Loop().Now() - start, std::chrono::seconds(1)) << "the wait went on after the stop";
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].tag, "SDK");
  EXPECT_EQ(entries[0].code, 2);
  EXPECT_THAT(ended, IsEmpty()) << "the shutdown ran inside the text";

  platform.Loop().RunFor(std::chrono::milliseconds(50));
  ASSERT_EQ(entries.size(), 2u);
  // The reason 2 survives from the held request to the later run. It is not the exit status: the
  // process still ends with 0.
  EXPECT_EQ(entries[1].code, 2);
  EXPECT_FALSE(entries[1].inReceive);
  EXPECT_EQ(LogStarting("Shutdown: close reason 2").size(), 1u);
  EXPECT_THAT(ended, ElementsAre(0));
}

}  // namespace
}  // namespace dw::test
