// "hibernate" and "standby" through the real dispatcher against a recording
// power service: the preparation with "ONSUSPEND" at once, the request to
// sleep, the exit menu left, the HORM box that refuses a hibernation and
// the wake that follows a refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/power/RecordingPower.h"
#include "platform/forms/TimerControl.h"
#include "shell/SleepFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SleepWordsTest : public SleepTest {
 protected:
  void SetUp() override {
    SleepTest::SetUp();
    power = std::make_shared<platform::RecordingPower>();
    app().shutdown.Power = power;
    // A box becomes "title | text", with " | stop" added for the critical icon, so one string
    // comparison covers title, text and icon.
    platform.Runtime().Messages().SetRecorder(
        [this](const std::string& text, const std::string& title, platform::MessageIcon icon) {
          boxes.push_back(title + " | " + text + (icon == platform::MessageIcon::Critical ? " | stop" : ""));
        });
    // Replaces the real "load" word, so leaving the exit menu shows up as a command in `seen` and
    // no skin has to exist on disk.
    cs().Handlers.ArgsWords.Replace("load", [this](std::string& Cmd, ScreenHandle, bool&) {
      seen.push_back(Cmd);
      return StageResult::Done;
    });
  }
  // Where the first line beginning with prefix and holding part stands in
  // the log; its length when none does.
  size_t LogIndex(const std::string& prefix, const std::string& part = "") const {
    const std::vector<std::string> log = Log();
    // A missing line gives the log's length, which is less than no other index, so EXPECT_LT fails
    // when its first line was never logged.
    return static_cast<size_t>(std::find_if(log.begin(), log.end(),
                                            [&](const std::string& l) {
                                              // With the default empty part, find returns 0 and
                                              // the prefix alone decides.
                                              return l.starts_with(prefix) && l.find(part) != std::string::npos;
                                            }) -
                               log.begin());
  }

  // Shared with app().shutdown.Power; the tests keep their own pointer to read the calls and to
  // script refusals.
  std::shared_ptr<platform::RecordingPower> power;
  std::vector<std::string> boxes;
};

TEST_F(SleepWordsTest, EachWordPreparesWithItsEventAtOnceThenAsksTheMachineToSleep) {
  struct Case {
    const char* word;
    const char* request;
  };
  for (const Case& c : {Case{"standby", "Suspend"}, Case{"StandBy", "Suspend"}, Case{"hibernate", "Hibernate"},
                        Case{"HIBERNATE", "Hibernate"}}) {
    SCOPED_TRACE(c.word);
    ClearLog();
    // The calls pile up over the cases, so each case counts from here: in the third one asked is 2
    // and the size must become 3.
    const size_t asked = power->Calls().size();
    Run(std::string("\"") + c.word + "\"");
    ASSERT_EQ(power->Calls().size(), asked + 1);
    EXPECT_EQ(power->Calls().back(), c.request);
    EXPECT_TRUE(Hibernated()) << "prepared until the resume notice";
    EXPECT_EQ(LogStarting("PrepareForHibernate: (Start)").size(), 1u);
    // The busy flag was cleared: the event ran inside the preparation, not
    // after the word.
    EXPECT_LT(LogIndex("Enter Exec: ", "ONSUSPEND"), LogIndex("PrepareForHibernate: (After radio power's)"));
    // Ends the prepared state, so the next word starts from an awake program.
    ResumeFromHibernate();
  }
  EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(SleepWordsTest, OnlyTheExitMenuIsLeftAfterTheWord) {
  ScreenHandle a = AddScreen("a.skin");
  ScreenHandle exitMenu = AddScreen("exit_menu.skin");
  cs().History.Push("a.skin", "load;a.skin");
  // The exit menu lies on top of a.skin in the history, so leaving it must run the command of the
  // entry below, "load;a.skin".
  cs().History.Push("exit_menu.skin", "load;exit_menu.skin");
  app().screen.CurScreen = "exit_menu.skin";
  Run("\"standby\"", exitMenu);
  EXPECT_THAT(seen, ElementsAre("load;a.skin"));
  ResumeFromHibernate();
  seen.clear();
  // From an ordinary screen the request is still made, but no "load" may follow it.
  app().screen.CurScreen = "a.skin";
  Run("\"hibernate\"", a);
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_THAT(power->Calls(), ElementsAre("Suspend", "Hibernate"));
}

TEST_F(SleepWordsTest, ALockedOutSaveVolumeRefusesHibernationWithTheBoxAndWakesAtOnce) {
  const std::string save = UseSaveDrive();
  lockRefusals = 1000;
  ScreenHandle exitMenu = AddScreen("exit_menu.skin");
  cs().History.Push("exit_menu.skin", "load;exit_menu.skin");
  Run("\"hibernate\"", exitMenu);
  EXPECT_THAT(boxes, ElementsAre("HORM ERROR | ALERT!\r\nHORM DRIVE LOCK FAILED, HIBERNATION ABORTED | stop"));
  // The refusal comes before the power service is asked, so no request is recorded.
  EXPECT_THAT(power->Calls(), IsEmpty());
  EXPECT_THAT(seen, IsEmpty()) << "after the box the exit menu stays";
  EXPECT_THAT(Log(), Contains("HORM: Volume L: wont lock, something has access"));
  EXPECT_FALSE(Hibernated());
  // The test has not called ResumeFromHibernate, so this line shows that the word itself ran the
  // wake to its end.
  EXPECT_THAT(Log(), Contains("ResumeFromHibernate: (End Sub)"));
  EXPECT_FALSE(app().sleep.HormMounted);

  // The heartbeat runs the queue again.
  Words({"probe"});
  menu->TimerUpdate->SetEnabled(true);
  // Queued instead of run directly, so the probe reaches `seen` only if the queue is still being
  // emptied after the refusal.
  cs().CommandQueue.Add("\"probe\"");
  platform.Loop().RunFor(std::chrono::milliseconds(500));
  EXPECT_THAT(seen, ElementsAre("probe"));

  // With the drive gone the next hibernation goes ahead.
  std::filesystem::remove_all(save);
  // lockRefusals is unchanged, so it is the missing drive that lets this one through; the single
  // box counted below is still the one from the first attempt.
  Run("\"hibernate\"");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_THAT(power->Calls(), ElementsAre("Hibernate"));
}

TEST_F(SleepWordsTest, StandbyNeverShowsTheBox) {
  UseSaveDrive();
  lockRefusals = 1000;
  Run("\"standby\"");
  // The same refused lock does not stop a standby: the volume counts as mounted and the request
  // goes out.
  EXPECT_TRUE(app().sleep.HormMounted);
  EXPECT_THAT(boxes, IsEmpty());
  EXPECT_THAT(power->Calls(), ElementsAre("Suspend"));
}

TEST_F(SleepWordsTest, ARefusedSleepIsLoggedOnceAndTheProgramWakesAtOnce) {
  for (const char* request : {"Suspend", "Hibernate"}) {
    SCOPED_TRACE(request);
    ClearLog();
    // Refuse takes the request's name, not the word, so the next line maps "Suspend" back to
    // "standby" and "Hibernate" to "hibernate".
    power->Refuse(request);
    Run(std::string("\"") + (std::string(request) == "Suspend" ? "standby" : "hibernate") + "\"");
    EXPECT_THAT(LogStarting("ERROR: "), ElementsAre(HasSubstr(std::string(request) + " was refused: refused by the test")));
    EXPECT_FALSE(Hibernated());
    EXPECT_THAT(Log(), Contains("ResumeFromHibernate: (End Sub)"));
  }
}

}  // namespace
}  // namespace dw::test
