// The automation object as other programs reach it: calls over the main
// window's real bus socket, answered by exactly one reply each, on the
// program's own loop (a fake clock moves the timed error screen).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "command/CommandFixture.h"
#include "extensions/SDK.h"
#include "extensions/SdkCalls.h"
#include "platform/bus/BusClient.h"
#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "startup/MainWindow.h"
#include "support/RealTimePump.h"
#include "support/ScopedEnv.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using platform::BusClient;
using platform::BusKind;
using platform::BusPacket;
using platform::MakeCall;
using platform::NumberField;

// Each test gets its own bus socket below its temporary folder, so nothing touches the user's real
// one. Call is the usual way in: it sends one packet, runs the program's loop until a reply shows
// up, and leaves all that arrived in the shared list of packets. Tests about a reply that must
// come late send with client->Send instead, because Call would hold them until that reply.
class SdkBusTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The folders and both environment variables must stand before LoadMainWindow, since the
    // socket is expected at run/dashwright/bus below this folder. Mode 0700 is what the XDG rules
    // ask of a runtime folder, and create_directories alone would leave the mode to the umask.
    std::filesystem::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    std::filesystem::create_directories(dir / "tmp");
    runtimeDir.emplace("XDG_RUNTIME_DIR", (dir / "run").c_str());
    tmpDir.emplace("TMPDIR", (dir / "tmp").c_str());
    SetBusOwner(true);
    LoadMainWindow();
    ASSERT_TRUE(app().com.Bus);
    // Some tests compare the whole log with ElementsAre, so lines written while the window loads
    // must be gone before they start.
    ClearLog();
  }
  void TearDown() override {
    // The program goes first, while the variables still point into the test's folder; the
    // overrides are then undone in the reverse order of SetUp.
    ResetApp();
    SetBusOwner(std::nullopt);
    tmpDir.reset();
    runtimeDir.reset();
    CommandTest::TearDown();
  }

  std::unique_ptr<BusClient> Connect() {
    auto client = std::make_unique<BusClient>();
    EXPECT_TRUE(client->Connect(dir / "run/dashwright/bus"));
    return client;
  }

  // Lets the loop serve the socket in real time until done.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PumpInRealTime(platform.Loop(), done, limit);
  }

  // Everything the client has been sent by now; each one recorded, so a
  // test sees an ack or a second reply as well.
  void Drain(BusClient& client) {
    while (auto p = client.Receive(std::chrono::milliseconds(0))) received.push_back(*p);
  }
  // Counts over all clients and the whole test, as the list is shared and is not emptied between
  // calls. Callers therefore compare with an earlier count, not with zero, once a reply has come
  // in.
  std::size_t Replies() const {
    return static_cast<std::size_t>(
        std::count_if(received.begin(), received.end(), [](const BusPacket& p) { return p.kind == BusKind::Reply; }));
  }

  // Sends the call and serves it until its reply comes.
  std::optional<BusPacket> Call(BusClient& client, const std::string& method, std::vector<std::string> args = {}) {
    const std::size_t before = Replies();
    if (!client.Send(MakeCall(method, std::move(args)))) return std::nullopt;
    // A hang-up ends the wait too; otherwise a closed connection would use up the full ten seconds
    // before the call is given up as unanswered.
    PumpUntil([&] {
      Drain(client);
      return Replies() > before || client.HungUp();
    });
    if (Replies() == before) return std::nullopt;
    return received.back();
  }
  std::optional<BusPacket> Call(const std::string& method, std::vector<std::string> args = {}) {
    // The first call connects and later ones reuse that connection. A test that needs the client
    // before its first call sets it itself.
    if (!client) client = Connect();
    return Call(*client, method, std::move(args));
  }

  // The mixer table read from a made-up card of three sources.
  void ReadThreeSourceMixer(bool tone) {
    auto card = FakeMixerBackend::WithSources(3, tone);
    app().mixer.OpenBackend = [card](const std::string&, std::string*) { return card; };
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
  }

  std::optional<ScopedEnv> runtimeDir, tmpDir;
  std::unique_ptr<BusClient> client;
  std::vector<BusPacket> received;
};

// Makes one text of the three outcomes, so that a single comparison covers them. A success with
// nothing to return gives "", which differs from "(no reply)": expecting "" therefore also proves
// that an answer came. A failure reads like "error 9: Subscript out of range".
std::string Result(const std::optional<BusPacket>& reply) {
  if (!reply) return "(no reply)";
  if (reply->number != 0) return "error " + std::to_string(reply->number) + ": " + reply->bytes;
  return reply->bytes;
}

// A missing or failed reply is recorded as a test failure, but the test goes on with -99999, a
// value no test here expects.
int32_t NumberResult(const std::optional<BusPacket>& reply) {
  EXPECT_TRUE(reply && reply->number == 0) << Result(reply);
  return reply ? platform::NumberFromField(reply->bytes).value_or(-99999) : -99999;
}

TEST_F(SdkBusTest, ExecuteWithoutWaitQueuesTheQuotedTextAndAnswersBeforeItRuns) {
  Words({"queuedword"});
  EXPECT_EQ(Result(Call("Execute", {"queuedword"})), "");
  // Answered with the text still waiting: nothing has run it yet.
  EXPECT_TRUE(seen.empty());
  // The text is quoted on its way in: queuedword is stored with one pair of quotes around it.
  ASSERT_EQ(cs().CommandQueue.Count(), 1u);
  EXPECT_EQ(cs().CommandQueue.Item(0), "\"queuedword\"");
  // The screen's heartbeat takes it from there.
  Run("");
  EXPECT_THAT(seen, ElementsAre("queuedword"));
  // A Wait of false is the same as none.
  EXPECT_EQ(Result(Call("execute", {"play", NumberField(0)})), "");
  // Being at index 0 shows that the heartbeat took the first text out of the queue, not just that
  // it ran it.
  EXPECT_EQ(cs().CommandQueue.Item(0), "\"play\"");
}

TEST_F(SdkBusTest, ExecuteWithWaitAnswersOnlyOnceTheCommandHasRun) {
  client = Connect();
  // Starts as true so that the check below also fails if the handler is never entered.
  bool answeredWhileRunning = true;
  cs().Handlers.OwnWords.Add("slowword", [&](std::string& Cmd, ScreenHandle screen, bool&) {
    seen.push_back(Cmd + " on " + screen->Tag);
    // Reads the client's socket from within the command itself, so an answer sent before the
    // command finished would be caught here.
    Drain(*client);
    answeredWhileRunning = Replies() > 0;
    return StageResult::Done;
  });
  // With a second screen made current, the tag recorded by the handler tells which screen the
  // command was given.
  AddScreen("second.skin");
  app().screen.CurScreen = "second.skin";
  EXPECT_EQ(Result(Call("EXECUTE", {"slowword", NumberField(1)})), "");
  EXPECT_THAT(seen, ElementsAre("slowword on second.skin"));
  EXPECT_FALSE(answeredWhileRunning);
  EXPECT_TRUE(cs().CommandQueue.Empty());
}

TEST_F(SdkBusTest, ExecuteWithWaitAndNoScreenToRunOnFailsWithNineAndRunsNothing) {
  Words({"play"});
  // Two ways to have no screen: no current name at all, and a name that matches no loaded screen.
  for (const char* current : {"", "gone.skin"}) {
    app().screen.CurScreen = current;
    EXPECT_EQ(Result(Call("Execute", {"play", NumberField(1)})), "error 9: Subscript out of range") << current;
  }
  // Gives a wrongly queued command its chance to run; without this turn, an empty list would prove
  // less.
  Run("");
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(cs().CommandQueue.Empty());
}

TEST_F(SdkBusTest, ExecuteWithWaitFromInsideARunningCommandRunsAfterIt) {
  // As a plug-in would call it while its own command runs.
  cs().Handlers.OwnWords.Add("outer", [&](std::string& Cmd, ScreenHandle, bool&) {
    // Called directly and not over the bus, with Wait set. It has to return although "inner" has
    // not run, since the outer command still occupies the dispatcher; the order of the two entries
    // below shows this.
    SDK().Execute("inner", true);
    seen.push_back(Cmd + " returned");
    return StageResult::Done;
  });
  Words({"inner"});
  Run("\"outer\"");
  EXPECT_THAT(seen, ElementsAre("outer returned", "inner"));
}

TEST_F(SdkBusTest, TheDispatcherTakesOffOnlyTheQuotesExecuteAdded) {
  // The caller's own quotes belong to the text. Execute puts a second pair around them and one
  // pair comes off again, so the log shows the word with the caller's pair still on it.
  EXPECT_EQ(Result(Call("Execute", {"\"play\"", NumberField(1)})), "");
  EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre("Command not executed: \"play\""));
}

TEST_F(SdkBusTest, GetInfoIsTheLabelText) {
  Hooks().LabelText = [](const std::string& code, const std::string& format) { return code + "|" + format; };
  // A format left out reaches the label hook as an empty text, hence nothing after the bar.
  EXPECT_EQ(Result(Call("GetInfo", {"time"})), "time|");
  EXPECT_EQ(Result(Call("getinfo", {"date", "dd.mm"})), "date|dd.mm");
}

TEST_F(SdkBusTest, GetIndReadsTheNamedOrCurrentScreenAndHandsItsNameBack) {
  std::vector<std::string> asked;
  app().screen.Hooks.GetIndicatorState = [&](const std::string& code, ScreenHandle screen) {
    asked.push_back(code + " on " + screen->Tag);
    return std::string("True");
  };
  AddScreen("second.skin");
  auto current = Call("GetInd", {"wicon"});
  ASSERT_TRUE(current);
  EXPECT_EQ(Result(current), "True");
  // The screen name travels back in the reply's fields, apart from the result. With no name sent
  // it is the current screen's; with an unknown one it is the name as sent, next to the error.
  EXPECT_THAT(current->fields, ElementsAre("menu.skin"));
  auto named = Call("GetInd", {"mute", "second.skin"});
  ASSERT_TRUE(named);
  EXPECT_THAT(named->fields, ElementsAre("second.skin"));
  auto missing = Call("GetInd", {"mute", "nosuch.skin"});
  EXPECT_EQ(Result(missing), "error 9: Subscript out of range");
  EXPECT_THAT(missing->fields, ElementsAre("nosuch.skin"));
  // Only two entries: the call for the unknown screen failed before the indicator hook was asked.
  EXPECT_THAT(asked, ElementsAre("wicon on menu.skin", "mute on second.skin"));
  // The program answers the next call as before.
  EXPECT_EQ(Result(Call("GetInd", {"x"})), "True");

  app().screen.CurScreen = "";
  EXPECT_EQ(Result(Call("GetInd", {"x"})), "error 9: Subscript out of range");
}

// One made-up card and the count expected for it. The same three sources give 5 with tone controls
// and 3 without.
struct MixerCase {
  const char* name;
  bool tone;
  int32_t count;
  friend void PrintTo(const MixerCase& c, std::ostream* os) { *os << c.name; }
};

class SdkMixerTest : public SdkBusTest, public ::testing::WithParamInterface<MixerCase> {};

TEST_P(SdkMixerTest, CountNamesAndVolumesFollowTheListsTheScreensRead) {
  ReadThreeSourceMixer(GetParam().tone);
  app().mixer.MixerLines[2].Volume = 12345;
  ReadMixer();
  EXPECT_EQ(NumberResult(Call("MixerCount")), GetParam().count);
  std::string names, volumes;
  // The end is included because the count is the highest index, not the number of rows: a count of
  // 3 means rows 0 to 3, four names in the joined list, each closed by a carriage return.
  for (int32_t n = 0; n <= GetParam().count; ++n) {
    names += Result(Call("MixerName", {NumberField(n)})) + '\r';
    volumes += std::to_string(NumberResult(Call("MixerVol", {NumberField(n)}))) + '\r';
  }
  EXPECT_EQ(names, app().mixer.MixerNames);
  EXPECT_EQ(volumes, app().mixer.MixerVols);
  // Compared with the row as it stands after the second ReadMixer, not with the 12345 written
  // before it.
  EXPECT_EQ(NumberResult(Call("MixerVol", {NumberField(2)})), app().mixer.MixerLines[2].Volume);
  // Outside the table: nothing, never an error.
  const auto past = static_cast<int32_t>(app().mixer.MixerLines.size());
  // Just below the table, just past its last row, and the largest number that fits sixteen bits. A
  // larger one would be refused as an overflow before the table is looked at.
  for (int32_t outside : {-1, past, 32767}) {
    EXPECT_EQ(Result(Call("MixerName", {NumberField(outside)})), "") << outside;
    EXPECT_EQ(NumberResult(Call("MixerVol", {NumberField(outside)})), 0) << outside;
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, SdkMixerTest,
                         ::testing::Values(MixerCase{"WithToneControls", true, 5},
                                           MixerCase{"WithoutToneControls", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkBusTest, MixerCountFailsUntilTheTableHasBeenRead) {
  EXPECT_EQ(Result(Call("MixerCount")), "error 9: Subscript out of range");
  auto card = FakeMixerBackend::WithSources(3, true);
  app().mixer.OpenBackend = [card](const std::string&, std::string*) { return card; };
  ASSERT_TRUE(OpenMixer());
  // Opening the card is not enough; the count exists only after ReadMixer has filled the table.
  EXPECT_EQ(Result(Call("MixerCount")), "error 9: Subscript out of range");
  ReadMixer();
  EXPECT_EQ(NumberResult(Call("MixerCount")), 5);
}

TEST_F(SdkBusTest, ATimedErrorScreenAnswersWhenItsTimeIsUpWhileOthersAreServed) {
  Hooks().LabelText = [](const std::string& code, const std::string&) { return code == "time" ? "12:00" : ""; };
  client = Connect();
  ASSERT_TRUE(client->Send(MakeCall("Errscrn", {"T", "S", "M", NumberField(3)})));
  const DimmerWindow& dimmer = app().draw.Dimmer;
  ASSERT_TRUE(PumpUntil([&] { return dimmer.ErrorShown(); }));
  // Another program is answered meanwhile.
  auto other = Connect();
  EXPECT_EQ(Result(Call(*other, "GetInfo", {"time"})), "12:00");
  // The screen is timed for 3 seconds. At 2.9 it must still be up and its caller unanswered; 0.2
  // later, at 3.1, both must have changed.
  platform.Loop().RunFor(std::chrono::milliseconds(2900));
  Drain(*client);
  EXPECT_EQ(Replies(), 1u);  // the other program's only
  EXPECT_TRUE(dimmer.ErrorShown());
  platform.Loop().RunFor(std::chrono::milliseconds(200));
  Drain(*client);
  EXPECT_EQ(Replies(), 2u);
  EXPECT_EQ(Result(received.back()), "");
  EXPECT_FALSE(dimmer.ErrorShown());
}

TEST_F(SdkBusTest, ATouchClosesATimedErrorScreenEarlyButTheCallStillTakesItsTime) {
  // The window needs a size and must be shown for the tap at 400,240, its middle, to land on it.
  menu->Window().SetBounds(0, 0, 800, 480);
  menu->Window().Show();
  client = Connect();
  ASSERT_TRUE(client->Send(MakeCall("Errscrn", {"T", "S", "M", NumberField(2)})));
  const DimmerWindow& dimmer = app().draw.Dimmer;
  ASSERT_TRUE(PumpUntil([&] { return dimmer.ErrorShown(); }));
  platform.Tap(400, 240);
  EXPECT_FALSE(dimmer.ErrorShown());
  // The touch has already closed the screen, yet the reply is still due after the full 2 seconds:
  // none at 1.9, one at 2.1.
  platform.Loop().RunFor(std::chrono::milliseconds(1900));
  Drain(*client);
  EXPECT_EQ(Replies(), 0u);
  platform.Loop().RunFor(std::chrono::milliseconds(200));
  Drain(*client);
  EXPECT_EQ(Replies(), 1u);
}

TEST_F(SdkBusTest, UntimedErrorScreensAnswerAtOnceAndOnlyBelowZeroAskForATouch) {
  std::vector<ErrorScrCall> shown;
  app().draw.Dimmer.OnErrorScr = [&](const ErrorScrCall& c) { shown.push_back(c); };
  EXPECT_EQ(Result(Call("Errscrn", {"T", "S", "M", NumberField(-1)})), "");
  EXPECT_TRUE(app().draw.Dimmer.ErrorShown());
  EXPECT_EQ(Result(Call("Errscrn", {"T2", "S2", "M2", NumberField(0)})), "");
  EXPECT_THAT(shown, ElementsAre(ErrorScrCall{"T", "S", "M", -1}, ErrorScrCall{"T2", "S2", "M2", 0}));

  // No screen loaded: nothing to show over, and no reason to keep the caller.
  app().draw.Dimmer.CloseErrorScreen();
  app().screen.Screens.clear();
  // A screen that was shown for 30 seconds would hold its reply back that long, so an answer here
  // means the wait was never begun.
  EXPECT_EQ(Result(Call("Errscrn", {"T", "S", "M", NumberField(30)})), "");
  EXPECT_FALSE(app().draw.Dimmer.ErrorShown());
}

TEST_F(SdkBusTest, DWlogWritesTheTextAsItIsOnlyWhileTheLogIsOn) {
  EXPECT_EQ(Result(Call("DWlog", {"hello"})), "");
  // The caller gets the same empty answer with the log off, so only the log itself shows the
  // difference.
  app().shell.debugmode = false;
  EXPECT_EQ(Result(Call("dwlog", {"not written"})), "");
  EXPECT_THAT(Log(), ElementsAre("hello"));
}

// A call that must be refused, the error number its reply must carry, and a piece of the one log
// line it must leave.
struct BadCall {
  const char* name;
  BusPacket call;
  int32_t error;
  const char* logged;
  friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
};

class SdkBadCallTest : public SdkBusTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(SdkBadCallTest, IsAnsweredWithItsErrorAndTheCallerIsKept) {
  client = Connect();
  const std::size_t before = Replies();
  ASSERT_TRUE(client->Send(GetParam().call));
  PumpUntil([&] {
    Drain(*client);
    return Replies() > before || client->HungUp();
  });
  ASSERT_EQ(Replies(), before + 1);
  EXPECT_EQ(received.back().number, GetParam().error);
  EXPECT_EQ(received.back().bytes, AutomationErrorText(GetParam().error));
  // ElementsAre with one matcher also demands that there is exactly one such line per bad call.
  EXPECT_THAT(LogStarting("ERROR: SDK: "), ElementsAre(HasSubstr(GetParam().logged)));
  // The same connection is served on.
  Hooks().LabelText = [](const std::string&, const std::string&) { return std::string("next"); };
  EXPECT_EQ(Result(Call(*client, "GetInfo", {"x"})), "next");
  for (const BusPacket& p : received) EXPECT_EQ(p.kind, BusKind::Reply);
}

// Error 5 stands for a call of the wrong shape: unknown name, missing or extra argument, or a
// field of the wrong length, such as the text "1" where NumberField(1) is expected. Error 6 is for
// a well-formed number outside -32768 to 32767, such as 40000 or -32769.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdkBadCallTest,
    ::testing::Values(
        BadCall{"UnknownMethod", MakeCall("Nope", {}), 5, "the unknown method \"Nope\""},
        BadCall{"MissingArgument", MakeCall("MixerName", {}), 5, "the argument N is missing"},
        BadCall{"ThreeByteNumber", MakeCall("MixerVol", {"abc"}), 5, "a field of 3 bytes"},
        BadCall{"BooleanOfOneByte", MakeCall("Execute", {"play", "1"}), 5, "a field of 1 bytes"},
        BadCall{"OneArgumentTooMany", MakeCall("GetInfo", {"a", "b", "c"}), 5, "3 arguments"},
        BadCall{"NumberBeyondSixteenBits", MakeCall("MixerName", {NumberField(40000)}), 6, "40000"},
        BadCall{"NegativeBeyondSixteenBits", MakeCall("Errscrn", {"T", "S", "M", NumberField(-32769)}), 6,
                "-32769"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkBusTest, ACallTooBigForAPacketClosesTheConnectionAndRunsNothing) {
  client = Connect();
  // 65 * 1024 is 66560 bytes of text alone, over the limit of 65536. Sending still succeeds; it is
  // the program that refuses the packet and hangs up.
  ASSERT_TRUE(client->Send(MakeCall("DWlog", {std::string(65 * 1024, 'x')})));
  EXPECT_TRUE(PumpUntil([&] {
    Drain(*client);
    return client->HungUp();
  }));
  EXPECT_EQ(Replies(), 0u);
  // This is the whole log, so the oversized text was not written by DWlog either.
  EXPECT_THAT(Log(), ElementsAre(HasSubstr("ERROR: Bus: a packet over 65536 bytes")));
}

TEST_F(SdkBusTest, APeerGoneBeforeItsReplyIsSentNothing) {
  client = Connect();
  ASSERT_TRUE(client->Send(MakeCall("Errscrn", {"T", "S", "M", NumberField(2)})));
  ASSERT_TRUE(PumpUntil([&] { return app().draw.Dimmer.ErrorShown(); }));
  client->Disconnect();
  // The program must have noticed the departure before the 2 seconds are up, so that the timer
  // runs out with nobody left to answer.
  PumpUntil([&] { return app().com.Bus->PeerCount() == 0; });
  platform.Loop().RunFor(std::chrono::milliseconds(2100));
  EXPECT_FALSE(app().draw.Dimmer.ErrorShown());
  EXPECT_TRUE(LogStarting("ERROR: Bus: ").empty());
  // Served on, with no timer left waiting.
  EXPECT_TRUE(app().sdk.ErrscrnWaits.empty());
  client = Connect();
  EXPECT_EQ(Result(Call("DWlog", {"x"})), "");
}

TEST_F(SdkBusTest, ACallerThatReadsNoRepliesIsClosedOnceItsSocketIsFull) {
  client = Connect();
  // Long answers fill the socket in fewer calls.
  Hooks().LabelText = [](const std::string&, const std::string&) { return std::string(200, 't'); };
  int sent = 0;
  // The limit of 20000 only keeps the test from running forever; the check that fewer were sent
  // proves that the program closed the connection first. The client is deliberately not drained in
  // the loop.
  while (sent < 20000 && !client->HungUp()) {
    if (!client->Send(MakeCall("GetInfo", {"time"}))) break;
    ++sent;
    platform.Loop().DoEvents();
    if (app().com.Bus->PeerCount() == 0) break;
  }
  EXPECT_EQ(app().com.Bus->PeerCount(), 0u);
  EXPECT_LT(sent, 20000);
  EXPECT_THAT(LogStarting("ERROR: Bus: "), ElementsAre(HasSubstr("reads none of its answers")));
  // Every reply that reached the socket is a reply, one per call at most.
  Drain(*client);
  // Answers already in the socket can still be read after the hang-up. There may be fewer than
  // calls sent, since the last ones found no room.
  EXPECT_LE(Replies(), static_cast<std::size_t>(sent));
  for (const BusPacket& p : received) EXPECT_EQ(p.kind, BusKind::Reply);
  // Another program is served as before.
  auto other = Connect();
  EXPECT_EQ(Result(Call(*other, "DWlog", {"x"})), "");
}

}  // namespace
}  // namespace dw::test
