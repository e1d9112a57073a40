// The save volume of a write-protected machine: the files copied to the
// drive that `drivemap` gives the letter in `hormdrive`, the volume locked
// and let go, and the files back after waking; a missing drive, a volume
// that cannot be opened or locked, and a cache folder that cannot be read.
#include "shell/power/Horm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "shell/SleepFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

// Gives the sleep tests a small set of files to save. The test folder holds two ini files and one
// text file, and the player folder below it holds a playlist. PrepareForHibernate copies from
// there into save/Horm, and ResumeFromHibernate copies back, so a test can compare contents on
// both sides of a sleep.
class HormTest : public SleepTest {
 protected:
  void SetUp() override {
    SleepTest::SetUp();
    app().shell.winamppath = dir / "player/";
    dir.Write("player/winamp.m3u", "#EXTM3U\r\nsong.mp3\r\n");
    // The program folder is the cache folder too here.
    dir.Write("resume.ini", "1\r\n0\r\n");
    dir.Write("TAGCACHE.INI", "tags\r\n");
    dir.Write("notes.txt", "not an ini file");
    // The cast is unchecked, so SleepTest::SetUp must already have put a SleepPlayer in place;
    // keep this after that call.
    static_cast<SleepPlayer&>(*app().player.Player).writesListFile = true;
  }
  // Tells that a file exists under save/Horm, not what it holds; contents are compared through
  // dir.Read.
  bool Saved(const std::string& name) const { return std::filesystem::exists(dir / ("save/Horm/" + name)); }
};

TEST_F(HormTest, TheFilesGoToTheSaveDriveBeforeSleepingAndComeBackAfterWaking) {
  // The path comes back without a trailing slash, which is why the expected OpenVolume call below
  // adds one.
  const std::string save = UseSaveDrive();
  PrepareForHibernate();
  EXPECT_EQ(dir.Read("save/Horm/Cache/resume.ini"), "1\r\n0\r\n");
  // The upper-case extension is taken too, so picking the ini files must not depend on case.
  EXPECT_EQ(dir.Read("save/Horm/Cache/TAGCACHE.INI"), "tags\r\n");
  EXPECT_TRUE(Saved("Cache/dw.ini"));
  EXPECT_FALSE(Saved("Cache/notes.txt"));
  EXPECT_EQ(dir.Read("save/Horm/winamp.m3u"), "#EXTM3U\r\nsong.mp3\r\n");
  // The saved log already holds the CopyFiles line, so the log has to be copied after that line is
  // written.
  EXPECT_THAT(dir.Read("save/Horm/debug_shutdown.txt"), HasSubstr("HORM: CopyFiles"));
  // No source found yet: the player's place is saved.
  EXPECT_THAT(calls, ElementsAre("CloseComPorts", "SaveResume(false, false)", "StopTrack",
                                 "SavePlaylist(" + dir / "player/winamp.m3u" + ")", "SaveTagCache",
                                 "OpenVolume(" + save + "/)", "Lock", "Dismount"));
  // The copy must be finished before the lock, and the lock held before the dismount, since
  // nothing can be written to the volume after that.
  EXPECT_THAT(LogStarting("HORM: "), ElementsAre("HORM: CopyFiles", "HORM: Volume L: has valid handle",
                                                 "HORM: Volume L: is locked", "HORM: Volume L: is dismounted"));
  EXPECT_FALSE(app().sleep.HormMounted);

  // What changed while asleep is put back as it was saved.
  dir.Write("resume.ini", "changed");
  // A deleted file has to come back as well as a changed one, so the restore may not rely on a
  // target being there.
  std::filesystem::remove(dir / "TAGCACHE.INI");
  dir.Write("player/winamp.m3u", "changed");
  // Both records start empty for the second half, so the expectations below see the wake alone.
  calls.clear();
  ClearLog();
  ResumeFromHibernate();
  EXPECT_EQ(dir.Read("resume.ini"), "1\r\n0\r\n");
  EXPECT_EQ(dir.Read("TAGCACHE.INI"), "tags\r\n");
  EXPECT_EQ(dir.Read("player/winamp.m3u"), "#EXTM3U\r\nsong.mp3\r\n");
  // The unlock precedes the restore because the files to read lie on the volume locked for the
  // sleep.
  EXPECT_THAT(LogStarting("HORM: "),
              ElementsAre("HORM: Volume is unlocked", "HORM: RestoreFiles", "HORM: playlist reload"));
  EXPECT_THAT(calls, ElementsAre("Unlock", "ClearPlaylist", "StopTrack",
                                 "AddItem(" + dir / "player/winamp.m3u" + ")", "ShowForm(menu.skin)", "OpenComPorts",
                                 "CheckResume", "ShowForm(menu.skin)"))
      << "resume.ini as saved has no shuffle and repeat lines";
  EXPECT_EQ(app().sleep.HormHandle, nullptr);
}

TEST_F(HormTest, ADriveThatIsNotThereCostsOnlyTheSaveSteps) {
  // Three ways to have no drive: no mapping, a mapping for another letter, and the right letter
  // mapped to a folder that does not exist.
  for (const char* drivemap : {"", "M=/tmp", "L=/nonexistent/dashwright-save"}) {
    SCOPED_TRACE(drivemap);
    app().shell.hormdrive = "L";
    app().shell.drivemap = drivemap;
    calls.clear();
    ClearLog();
    PrepareForHibernate();
    EXPECT_THAT(LogStarting("HORM: "),
                ElementsAre("HORM: HORM save drive does not exist, check hormdrive in dw.ini"));
    EXPECT_THAT(CallsStarting("OpenVolume"), IsEmpty()) << "no volume is touched";
    // The closing line of the preparation is still logged, so a missing drive does not cut the
    // remaining steps short.
    EXPECT_THAT(Log(), Contains("PrepareForHibernate: Event/File Flush (end sub)"));
    EXPECT_FALSE(app().sleep.HormMounted);
    ResumeFromHibernate();
    EXPECT_THAT(Log(), Contains("HORM: Restore drive does not exist at this time, resumedelay?"));
  }
}

TEST_F(HormTest, AVolumeThatCannotBeOpenedStaysMounted) {
  UseSaveDrive();
  volumeFails = true;
  PrepareForHibernate();
  // The copy starts before the volume is opened, so a failed open comes too late to prevent it.
  EXPECT_THAT(LogStarting("HORM: "), ElementsAre("HORM: CopyFiles", "HORM: unable to get volume L: handle"));
  EXPECT_TRUE(app().sleep.HormMounted);
  ResumeFromHibernate();
  EXPECT_FALSE(app().sleep.HormMounted) << "the wake lets it go";
  // The log is not cleared after the sleep, so this covers both halves. The "unable to get volume"
  // line does not begin with this prefix.
  EXPECT_THAT(LogStarting("HORM: Volume"), IsEmpty()) << "no handle, no unlock";
}

TEST_F(HormTest, TheLockIsAskedForTenTimesAHundredMillisecondsApart) {
  UseSaveDrive();
  struct Case {
    int refusals;
    size_t locks;
    bool mounted;
    const char* line;
  };
  // Nine refusals let the tenth attempt succeed after 900 ms. Ten refusals use up the attempts and
  // take 1000 ms, so a pause follows the last refusal too.
  for (const Case& c : {Case{9, 10, false, "HORM: Volume L: is dismounted"},
                        Case{10, 10, true, "HORM: Volume L: wont lock, something has access"}}) {
    SCOPED_TRACE(c.refusals);
    lockRefusals = c.refusals;
    calls.clear();
    ClearLog();
    const auto before = platform.Clock().Now();
    // Called directly, without the copy, so the time measured is that of the lock attempts alone.
    DismountHormVolume("L");
    EXPECT_EQ(platform.Clock().Now() - before, std::chrono::milliseconds(100 * c.refusals));
    EXPECT_EQ(CallsStarting("Lock").size(), c.locks);
    EXPECT_EQ(app().sleep.HormMounted, c.mounted);
    EXPECT_EQ(LogStarting("HORM: ").back(), c.line);
    EXPECT_NE(app().sleep.HormHandle, nullptr) << "held across the sleep";
    // A failed lock keeps the handle as well, so both rounds must release it before the next one
    // opens the volume again.
    ReleaseHormVolume();
    EXPECT_FALSE(app().sleep.HormMounted);
    EXPECT_EQ(app().sleep.HormHandle, nullptr);
  }
}

TEST_F(HormTest, ACacheFolderThatCannotBeReadSkipsItsCopiesOnly) {
  UseSaveDrive();
  // A profile whose cache folder is missing; the log goes there too.
  std::filesystem::create_directories(dir / "profile");
  app().files.FileMode = FileModes::Profile;
  app().files.ProfilePath = dir / "profile/";
  PrepareForHibernate();
  // resume.ini does exist in the program folder, but in profile mode that is not where the cache
  // files are looked for.
  EXPECT_FALSE(Saved("Cache/resume.ini"));
  EXPECT_TRUE(Saved("winamp.m3u"));
  EXPECT_THAT(dir.Read("save/Horm/debug_shutdown.txt"), HasSubstr("HORM: CopyFiles"));
  EXPECT_THAT(calls, Contains("Dismount")) << "the volume is locked all the same";
  EXPECT_FALSE(app().sleep.HormMounted);
  EXPECT_THAT(dir.Read("profile/debug.txt"), HasSubstr("PrepareForHibernate: Event/File Flush (end sub)"));
  // A missing cache folder is passed over without an error line.
  EXPECT_THAT(dir.Read("profile/debug.txt"), Not(HasSubstr("ERROR")));
}

TEST_F(HormTest, TheRealVolumeOpensAnExistingFolderOnly) {
  const std::string save = UseSaveDrive();
  // A newly built SleepState brings its own OpenVolume, so these calls bypass the recorder that
  // fills the call list in the other tests.
  SleepState fresh;
  auto volume = fresh.OpenVolume(save);
  // This must be an ASSERT: the lines below dereference the volume.
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->Lock());
  EXPECT_TRUE(volume->Dismount());
  EXPECT_TRUE(volume->Unlock());
  EXPECT_EQ(fresh.OpenVolume(dir / "none"), nullptr);
  EXPECT_EQ(fresh.OpenVolume(dir / "player/winamp.m3u"), nullptr) << "a file is no volume";
}

}  // namespace
}  // namespace dw::test
