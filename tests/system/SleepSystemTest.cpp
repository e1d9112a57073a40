// The real program asleep and awake against the fake login manager on a
// private bus: the sleep delay it holds (and that no program it starts
// inherits), the sleep notices running the preparation and the resume once
// each, "standby" asking for one suspend, a refused suspend, the warning
// about a login manager that waits too little, and the HORM copies before a
// reboot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/FakeLogind.h"
#include "support/LogindProgram.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Used as a prefix, so the rest of the fake's line, mode and pipe number, is left for the test to
// read.
constexpr const char* kSleepDelay = "Inhibit what=sleep who=Dashwright";

// The open flags of the program's descriptor for the pipe with that inode,
// from /proc; nullopt when it holds none.
std::optional<unsigned long> PipeFlags(pid_t pid, const std::string& inode) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  // The error_code forms keep the walk from throwing. If the folder can't be opened, or the
  // listing fails part way, the loop ends and the result is nullopt.
  for (std::filesystem::directory_iterator it(proc + "/fd", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    // A descriptor closed since it was listed gives an empty path, which matches nothing and is
    // passed over.
    if (std::filesystem::read_symlink(it->path(), linkError).string() != "pipe:[" + inode + "]") continue;
    std::ifstream info(proc + "/fdinfo/" + it->path().filename().string());
    // The kernel prints the flags in octal, hence base 8; stoul skips the blank after the colon.
    // "flags:" is six characters, so "flags: 02000001" is read as octal 2000001.
    for (std::string line; std::getline(info, line);)
      if (line.starts_with("flags:")) return std::stoul(line.substr(6), nullptr, 8);
  }
  return std::nullopt;
}

class SleepSystemTest : public ::testing::Test {
 protected:
  size_t Count(const std::string& line) const { return CountLogLines(program, line); }
  void StartWithLogind(ProgramLauncher::Options options = {}) {
    // The test:: is needed because this member's name hides the free function. ASSERT_TRUE returns
    // without a value, so the helper has to stay void.
    ASSERT_TRUE(test::StartWithLogind(program, logind, std::move(options)));
  }
  // The lines of the log that are one of these, in the order logged.
  std::vector<std::string> Only(const std::vector<std::string>& wanted) const {
    // Repeats are kept, so comparing the result with the wanted list checks the count as well as
    // the order.
    std::vector<std::string> out;
    for (const std::string& line : program.Log())
      if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
    return out;
  }

  // Must stay above logind, whose initializer asks the program for a path; members are built in
  // the order declared and destroyed in reverse.
  ProgramLauncher program;
  FakeLogind logind{program.File("logind")};
};

TEST_F(SleepSystemTest, TheSleepNoticesRunThePreparationAndTheResumeOnceEach) {
  StartWithLogind();
  const std::vector<std::string> taken = logind.LogStarting(kSleepDelay);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_THAT(taken[0], HasSubstr(" mode=delay pipe="));
  // The inode is all that follows the five characters of "pipe=". It must be the bare number,
  // because PipeFlags compares the whole link text.
  const auto flags = PipeFlags(program.Pid(), taken[0].substr(taken[0].find("pipe=") + 5));
  ASSERT_TRUE(flags.has_value()) << "the program holds the sleep delay";
  EXPECT_NE(*flags & 02000000, 0u) << "closed on exec: no program started later holds it";

  const std::vector<std::string> prepare = {
      "WM_POWERBROADCAST: wParam=PBT_APMSUSPEND", "PrepareForHibernate: (Start)",
      "PrepareForHibernate: (After radio power's)", "PrepareForHibernate: Event/File Flush (end sub)"};
  logind.Send("sleep true");
  // The program's log is read right after this wait, so the check below also requires all four
  // preparation lines to be written before the delay is let go.
  ASSERT_TRUE(logind.WaitForLog("Inhibitor closed what=sleep who=Dashwright mode=delay")) << logind.Log();
  EXPECT_EQ(Only(prepare), prepare);

  const std::vector<std::string> resume = {
      "WM_POWERBROADCAST: wParam=PBT_APMRESUMEAUTOMATIC", "ResumeFromHibernate: (start)",
      "ResumeFromHibernate: (after resume delay)", "ResumeFromHibernate: (End Sub)"};
  logind.Send("sleep false");
  ASSERT_TRUE(program.WaitForLog("ResumeFromHibernate: (End Sub)"));
  std::vector<std::string> both = prepare;
  both.insert(both.end(), resume.begin(), resume.end());
  // The whole log is filtered again: four lines of each list make eight, and a second preparation
  // or resume would add more and fail.
  EXPECT_EQ(Only(both), both) << "each once, in this order";
  // Taken before the resume ran.
  EXPECT_EQ(logind.LogStarting(kSleepDelay).size(), 2u) << "a new sleep delay after waking";
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

TEST_F(SleepSystemTest, StandbyAsksForOneSuspendWhoseNoticesPrepareAndResumeOnce) {
  StartWithLogind();
  EXPECT_EQ(program.Send({"standby"}), 0);
  // The test sends no sleep notice itself; the suspend request alone has to bring the program
  // through to the end of the resume.
  ASSERT_TRUE(program.WaitForLog("ResumeFromHibernate: (End Sub)", Patience())) << logind.Log();
  EXPECT_THAT(logind.LogStarting("Suspend"), ElementsAre("Suspend interactive=false"));
  EXPECT_TRUE(logind.WaitForLog("sleep: every delay inhibitor closed")) << logind.Log();
  // The command and the notice both lead to the preparation, so a count of one shows that the
  // second did not repeat it.
  EXPECT_EQ(Count("PrepareForHibernate: (Start)"), 1u);
  EXPECT_EQ(Count("WM_POWERBROADCAST: wParam=PBT_APMSUSPEND"), 1u) << "the notice finds the program prepared";
  EXPECT_EQ(Count("ResumeFromHibernate: (start)"), 1u);
  // Awake: commands run again.
  EXPECT_EQ(program.Send({"load;second.skin"}), 0);
  EXPECT_TRUE(program.WaitForLog("Executing: load;second.skin"));
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

TEST_F(SleepSystemTest, ARefusedSuspendIsLoggedAndTheProgramWakesAtOnce) {
  StartWithLogind();
  // Set before "standby" goes out, so that the request already meets the refusal.
  ASSERT_TRUE(logind.Refuse("Suspend"));
  EXPECT_EQ(program.Send({"standby"}), 0);
  ASSERT_TRUE(program.WaitForLog("ResumeFromHibernate: (End Sub)", Patience()));
  EXPECT_THAT(program.LogStarting("ERROR: standby: Suspend was refused: "), ::testing::SizeIs(1));
  // With no notice sent, the resume waited for above can only come from the program's handling of
  // the refusal.
  EXPECT_THAT(logind.LogStarting("emit PrepareForSleep"), IsEmpty());
}

TEST_F(SleepSystemTest, ALoginManagerThatWaitsLessThanTheSleepDelayIsWarnedOfOnce) {
  const std::string warning = "WARNING! Power: sleepdelay + 2 s is longer than the login manager waits";
  ProgramLauncher::Options options;
  options.ini = "sleepdelay=10\r\n";
  StartWithLogind(options);
  // 10 + 2 = 12 s is longer than the fake's 5 s, so one warning is due. It is looked for without
  // waiting, so it must be logged by the time the start returns.
  EXPECT_THAT(program.LogStarting(warning), ElementsAre(HasSubstr("(5 s)")));

  ProgramLauncher patient;
  FakeLogind longer(patient.File("logind"));
  // Set before the start, when the check is made: 12 s fits within 20 s, so no warning is due.
  longer.SetInhibitDelay(20s);
  ASSERT_TRUE(test::StartWithLogind(patient, longer, options));
  EXPECT_THAT(patient.LogStarting(warning), IsEmpty());
  EXPECT_THAT(patient.LogStarting("Power: "), IsEmpty());
}

TEST_F(SleepSystemTest, ARebootCopiesTheFilesToTheSaveDriveFirst) {
  const std::string save = program.File("save");
  std::filesystem::create_directories(save);
  ProgramLauncher::Options options;
  // The save drive is the letter L, which drivemap points at the test's own folder.
  options.ini = "hormdrive=L\r\ndrivemap=L=" + save + "\r\n";
  StartWithLogind(options);
  EXPECT_EQ(program.Send({"reboot"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // Read after the exit, when the program can add no further request.
  EXPECT_THAT(logind.LogStarting("Reboot"), ElementsAre("Reboot interactive=false"));
  EXPECT_TRUE(std::filesystem::exists(save + "/Horm/Cache/resume.ini"));
  EXPECT_THAT(program.dir.Read("save/Horm/debug_shutdown.txt"), HasSubstr("Shutdown: (7)"))
      << "copied while the shutdown ran";
}

}  // namespace
}  // namespace dw::test
