// Commands from a beating main menu's Flash movies, sent through the
// simulated player as a movie would: the unescaping, the answers set on the
// asking movie, held and released commands with the heartbeat, the queue,
// the bounded "waitexec", and the movie's pointer events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "draw/Flash.h"
#include "platform/forms/Form.h"
#include "screen/HeartbeatFixture.h"
#include "support/MoviePlayers.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Sends commands from two movies on the main menu to their host and follows each to where it ends.
// A question is answered at once in a variable of the asking movie, an ordinary command goes into
// the command queue, and a held one waits for its release or repeats. Ticks() and Seconds() let
// the heartbeat run, which empties the queue and drives the repeats, so before them a queued
// command can be seen in Queue() but not yet in Execs(). The movies are numbered from 1 in the
// order they were added.
class MovieCommandsTest : public HeartbeatTest {
 protected:
  // The menu has to be placed before movies are added to it. The log is cleared last, so the tests
  // see no lines from the setting up.
  void SetUp() override {
    HeartbeatTest::SetUp();
    PlaceMenu();
    SkinForm& s = Menu();
    s.AddFlash("F,10,20,100,50,\"one.swf\"");
    s.AddFlash("F,300,20,100,50,\"two.swf\"");
    ClearLog();
  }
  // Movie index sends a command to its host.
  void Send(int index, const std::string& command, const std::string& parameter = "") {
    PlayerOf(*Menu().SF[static_cast<size_t>(index)]).SendCommand(command, parameter);
  }
  std::string Var(int index, const std::string& name) { return MovieVar(*Menu().SF[static_cast<size_t>(index)], name); }
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }
  platform::SteadyTime Now() { return platform.Loop().Now(); }
};

// The order of the passes shows in two cases. "%2524" becomes "%24" and stays so, because "%24" is
// undone before "%25". "%257c" becomes "%7c" and then "|", because "%7c" is undone after it. "%3b"
// is not undone at all.
TEST_F(MovieCommandsTest, EscapesAreUndoneInOrderEachInOnePassAndTheTextIsQueuedQuoted) {
  const struct {
    const char* sent;
    const char* queued;
  } cases[] = {
      {"%2524", "\"%24\""},
      {"%257c", "\"|\""},
      {"a%7Cb%7cc", "\"a|b|c\""},
      {"@@play", "\"!play\""},
      {"x%3by", "\"x%3by\""},
      {"%3E%3c%5B%5d%7B%7d%5C%20%24%25", "\"><[]{}\\ $%\""},
      {"Load;Second.skin", "\"Load;Second.skin\""},
  };
  for (const auto& c : cases) Send(1, c.sent);
  std::vector<std::string> want;
  for (const auto& c : cases) want.push_back(c.queued);
  EXPECT_EQ(Queue(), want);

  // The caller sees the unescaped text (with the repeat mark for "asrepeat").
  std::string name = "say%20hi", parameter = "AsRepeat";
  // Both arguments are variables because the call writes the final text back into the name. The
  // repeat mark "!" is put in front after the unescaping, and the parameter is matched whatever
  // its case.
  Menu().MovieFlashCommand(1, name, parameter);
  EXPECT_EQ(name, "!say hi");
  EXPECT_EQ(Queue().back(), "\"!say hi\"");
  EXPECT_THAT(Execs(), IsEmpty()) << "queued, not run";
}

// The words are accepted in any mix of case. The answer to "getind" or "getlabel" goes into a
// variable named after the parameter in capitals, while the hook still receives the parameter as
// it was sent.
TEST_F(MovieCommandsTest, QuestionsAreAnsweredOnTheAskingMovieOnly) {
  SkinForm& s = Menu();
  s.PL->AddItem("first");
  s.PL->AddItem("second");
  for (int i = 0; i < 5; ++i) s.DL->AddItem("row");
  // Positions are told to a movie counted from 1, so the selected row 3 is answered as "4".
  s.DL->SetValue(3);
  app().mixer.MixerVols = "100\r200\r";
  // The paths are joined by carriage returns with the empty first entry kept, so the answer begins
  // with a carriage return.
  app().player.PlaylistPaths = {"", "/music/a.mp3", "/music/b.mp3"};
  app().screen.Hooks.GetIndicatorState = [](const std::string& code, ScreenHandle) {
    return code == "shift" ? "True" : "False";
  };
  app().command.Hooks.LabelText = [](const std::string& code, const std::string& format) {
    return "label " + code + (format.empty() ? "" : " " + format);
  };
  Send(1, "GETPL");
  Send(1, "getdlpos");
  Send(1, "getVols");
  Send(1, "getplpaths");
  Send(1, "getind", "shift");
  Send(1, "getlabel", "Title");
  Send(2, "getclpos");
  EXPECT_EQ(Var(1, "CUSTOMPL"), s.PL->GetList());
  EXPECT_EQ(Var(1, "DLPOS"), "4");
  EXPECT_EQ(Var(1, "MIXERVOLS"), "100\r200\r");
  EXPECT_EQ(Var(1, "PLPATHS"), "\r/music/a.mp3\r/music/b.mp3");
  EXPECT_EQ(Var(1, "SHIFT"), "True");
  EXPECT_EQ(Var(1, "TITLE"), "label Title");
  EXPECT_EQ(Var(2, "CLPOS"), "1");
  EXPECT_EQ(Var(2, "CUSTOMPL"), "") << "the other movie hears nothing";
  EXPECT_EQ(Var(1, "CLPOS"), "");
  // A question must leave no trace as a command, neither waiting nor run.
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_THAT(Execs(), IsEmpty());
}

TEST_F(MovieCommandsTest, AsRepeatQueuesTheCommandWithTheRepeatMark) {
  Send(1, "next");
  Send(1, "play", "ASREPEAT");
  EXPECT_THAT(Queue(), ElementsAre("\"next\"", "\"!play\""));
  Ticks(1);  // the heartbeat runs the queue
  EXPECT_THAT(Queue(), IsEmpty());
}

TEST_F(MovieCommandsTest, AHeldRepeatableCommandRepeatsWithTheHeartbeatAndItsReleaseRunsNothing) {
  Send(1, "vol+", "buttondown");
  Seconds(1);
  Send(1, "vol+", "buttonup");
  const int repeats = ExecCount("\"vol+\"", true);
  // The number of repeats depends on the heartbeat's timing, so there is only a lower bound. The
  // second check shows that neither the press nor the release ran the command as a plain one.
  EXPECT_GE(repeats, 7);
  EXPECT_EQ(ExecCount("\"vol+\"", false), 0);
  Seconds(1);
  EXPECT_EQ(ExecCount("\"vol+\"", true), repeats) << "released, it stops";
}

TEST_F(MovieCommandsTest, AHeldCommandThatDoesNotRepeatRunsOnceAtItsRelease) {
  Send(1, "mute", "ButtonDown");
  Seconds(1);
  EXPECT_THAT(Execs(), IsEmpty());
  Send(1, "mute", "buttonup");
  // No tick has passed since the release, so the command ran directly and not by way of the queue.
  EXPECT_THAT(Execs(), ElementsAre("\"mute\", False"));
  // A release with nothing pressed runs nothing.
  Send(1, "mute", "buttonup");
  Send(2, "other", "buttonup");
  EXPECT_THAT(Execs(), ElementsAre("\"mute\", False"));
}

TEST_F(MovieCommandsTest, AHugeCommandIsQueuedWhole) {
  const std::string huge(1 << 20, 'x');
  Send(1, huge + "%24", std::string(1 << 20, 'p'));
  ASSERT_EQ(Queue().size(), 1u);
  // The three extra characters are the "$" that the escape became and the two quotes. The long
  // parameter is no known word and adds nothing.
  EXPECT_EQ(Queue()[0].size(), huge.size() + 3);
  EXPECT_EQ(Queue()[0].substr(Queue()[0].size() - 2), "$\"");
}

TEST_F(MovieCommandsTest, WaitExecReturnsAtOnceOnAnEmptyQueueAndWhenTheQueueIsDrained) {
  const auto start = Now();
  Send(1, "waitexec");
  // The loop's time has not moved, so the empty queue caused no wait at all.
  EXPECT_EQ(Now(), start);

  app().command.CommandQueue.Add("\"first\"");
  app().command.CommandQueue.Add("\"second\"");
  Send(1, "WaitExec");
  EXPECT_THAT(Queue(), IsEmpty());
  // Time has to pass here, because it is the heartbeat that empties the queue during the wait. The
  // upper bound shows that the wait ends soon after that and not at its limit.
  EXPECT_GT(Now(), start);
  EXPECT_LE(Now() - start, std::chrono::milliseconds(200));
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

// The queue is emptied only after the running command has ended, so a wait inside that command
// would hold up the very thing it waits for. It has to return even though "later" is still queued.
TEST_F(MovieCommandsTest, WaitExecInsideARunningCommandReturnsAtOnce) {
  platform::SteadyTime asked{}, answered{};
  cs().Handlers.OwnWords.Add("askwait", [&](std::string&, ScreenHandle, bool&) {
    app().command.CommandQueue.Add("\"later\"");
    asked = Now();
    Send(1, "waitexec");
    answered = Now();
    return StageResult::Done;
  });
  Run("\"askwait\"");
  EXPECT_EQ(answered, asked);
  EXPECT_THAT(Queue(), IsEmpty()) << "the running command drains the queue after it";
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

TEST_F(MovieCommandsTest, WaitExecGivesUpAfterTenSecondsWhenNoHeartbeatDrainsTheQueue) {
  // With the menu's timer off nothing empties the queue, so only the time limit can end the wait.
  Menu().TimerUpdate->SetEnabled(false);
  app().command.CommandQueue.Add("\"stuck\"");
  const auto start = Now();
  Send(1, "waitexec");
  EXPECT_GE(Now() - start, std::chrono::seconds(10));
  EXPECT_LT(Now() - start, std::chrono::milliseconds(10100));
  // Giving up does not throw the command away: it stays queued.
  EXPECT_THAT(Queue(), ElementsAre("\"stuck\""));
  EXPECT_THAT(LogStarting("WARNING!"),
              ElementsAre(HasSubstr("WARNING! SF_FlashCommand: waitexec gave up after 10 s")));
}

// The movie lies at (10, 20), so its own point (10, 20) is (20, 40) on the screen, the corner of
// the button.
TEST_F(MovieCommandsTest, APressOnAMovieIsAPressOnTheScreenAtTheMoviesPlacePlusThePoint) {
  Menu().AddBtn("B,20,40,10,10,\"hit\"");
  Flash& movie = *Menu().SF[1];
  movie.SetVisible(true);
  RecordEndOfChain();
  platform.Input().PointerDown(20, 40);  // the movie's own (10, 20)
  // The pressed command is kept in capitals, while the event raised at the release carries the
  // name as the button line wrote it.
  EXPECT_EQ(Menu().Press().PressedCommand, "\"HIT\"");
  // The release is one pixel away but still inside the button, so it counts as a press of it.
  platform.Input().PointerUp(21, 41);
  EXPECT_THAT(Execs(), ElementsAre("\"ONBTNPRESS||hit\", False"));
  // Outside the button the press reaches the screen, but no button.
  platform.Input().PointerDown(100, 60);
  // (100, 60) is still on the movie, which reaches to (110, 70), so the press takes the same path
  // and must clear the command of the press before.
  EXPECT_EQ(Menu().Press().PressedCommand, "");
}

}  // namespace
}  // namespace dw::test
