/*
 * Checks the debug log from the text of one line up to the file on disk. DebugLogLine builds the
 * stamped line, WriteDebugLog decides by the switches in app().shell whether an entry is written,
 * DebugLogFile appends to a file it keeps open, and RotateDebugLog moves an old log aside. The
 * fixture settles a temporary folder and a fake clock, so expected lines can be spelled out byte
 * for byte. Two tests fork a child, because they lower a process limit or kill the writer.
 */
#include "shell/DebugLog.h"
#include "shell/DebugLogFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <clocale>
#include <filesystem>
#include <stdexcept>

#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "support/AppFixture.h"
#include "support/DebugLogFiles.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// std::tm counts years from 1900 and months from 0, so 2024 and 3 are stored as 124 and 2. The
// weekday and the day of the year stay 0, so a format that prints them would be wrong here.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The directory iteration holds a descriptor of its own, which is counted too. Only the difference
// between two calls means something, not the number itself.
size_t OpenDescriptors() {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

// A Legacy-mode program folder (the log goes there) on a fake clock at
// 15 March 2024 14:05:09, in the C locale.
class DebugLogTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    std::setlocale(LC_TIME, "C");
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    // The clock reads the member at the moment of each entry, so a test moves time by assigning
    // now. It captures this and must not be called once the fixture is gone.
    app().log.now = [this] { return now; };
  }
  std::string Log() const { return dir.Read("debug.txt"); }
  bool LogExists() const { return paths::FileExists(dir / "debug.txt"); }

  test::TempDir dir;
  std::tm now = At(2024, 3, 15, 14, 5, 9);
};

TEST(DebugLogLine, GeneralDateThenTheTextWithControlCharactersSpelledOut) {
  // The locale belongs to the whole process and decides how the date is written. This test has no
  // fixture to set it, so it does so itself.
  std::setlocale(LC_TIME, "C");
  struct Case { std::tm when; const char* text; const char* want; };
  // A time of exactly 00:00:00 is left out of the stamp, while one second later it is back.
  // Control bytes become \x and two upper-case hex digits; the UTF-8 bytes C3 A9 pass unchanged.
  const Case cases[] = {
      {At(2024, 3, 15, 14, 5, 9), "text", "03/15/24 14:05:09: text"},
      {At(2024, 3, 15, 0, 0, 0), "text", "03/15/24: text"},
      {At(2024, 3, 15, 0, 0, 1), "text", "03/15/24 00:00:01: text"},
      {At(2024, 3, 15, 14, 5, 9), "a\r\nb", "03/15/24 14:05:09: a\\x0D\\x0Ab"},
      {At(2024, 3, 15, 14, 5, 9), "tab\there\x1F", "03/15/24 14:05:09: tab\\x09here\\x1F"},
      {At(2024, 3, 15, 14, 5, 9), "\xC3\xA9t\xC3\xA9 ~", "03/15/24 14:05:09: \xC3\xA9t\xC3\xA9 ~"},
      {At(2024, 3, 15, 14, 5, 9), "", "03/15/24 14:05:09: "},
  };
  for (const auto& c : cases) EXPECT_EQ(DebugLogLine(c.when, c.text), c.want) << c.text;
  // The length 4 is given because a string built from the bare literal would stop at the null byte
  // and never test it.
  EXPECT_EQ(DebugLogLine(At(2024, 3, 15, 1, 2, 3), std::string("n\0ul", 4)),
            "03/15/24 01:02:03: n\\x00ul");
}

// A runaway text makes one line of at most 64 KiB: cut between whole
// characters and whole escapes, ending in a marker that counts what is left.
TEST(DebugLogLine, ALongTextIsCutAtTheBoundWithAMarker) {
  std::setlocale(LC_TIME, "C");
  const std::tm when = At(2024, 3, 15, 14, 5, 9);
  // The stamp counts towards the bound. It takes 19 bytes here, so a text of room bytes is the
  // longest plain one that stays whole.
  const size_t stamp = std::string("03/15/24 14:05:09: ").size();
  const size_t room = kMaxDebugLineBytes - stamp;
  std::string accented;
  while (accented.size() < 200000) accented += "\xC3\xA9";
  struct Case {
    std::string name, text, unit;  // the text repeats `unit`
    bool cut;
  };
  const Case cases[] = {
      {"exactly fits", std::string(room, 'a'), "a", false},
      {"one byte over", std::string(room + 1, 'a'), "a", true},
      {"30 MB", std::string(30u << 20, 'b'), "b", true},
      {"escapes", std::string(30000, '\x01'), "\\x01", true},
      {"two-byte characters", accented, "\xC3\xA9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = DebugLogLine(when, c.text);
    EXPECT_LE(line.size(), kMaxDebugLineBytes);
    const std::string body = line.substr(stamp);
    if (!c.cut) {
      EXPECT_EQ(body, c.text);
      continue;
    }
    // Searched from the end, since the marker is the last thing on the line.
    const size_t marker = body.rfind(" [cut: ");
    ASSERT_NE(marker, std::string::npos);
    const std::string kept = body.substr(0, marker);
    // A remainder would mean that the cut fell inside an escape or a two-byte character.
    EXPECT_EQ(kept.size() % c.unit.size(), 0u);
    for (size_t i = 0; i < kept.size(); i += c.unit.size()) ASSERT_EQ(kept.compare(i, c.unit.size(), c.unit), 0) << i;
    // The marker counts bytes of the original text, not of the line. An escape fills four bytes of
    // the line for one of the text, so 4000 kept bytes of \x01 escapes stand for 1000 text bytes.
    // Plain and accented text take the same room in both.
    const size_t keptBytes = kept.size() / c.unit.size() * (c.unit == "\\x01" ? 1 : c.unit.size());
    EXPECT_EQ(body.substr(marker), " [cut: " + std::to_string(c.text.size() - keptBytes) + " more bytes]");
    // Guards against cutting too early: the line may fall short of the bound by less than the room
    // reserved for the marker plus one unit.
    EXPECT_GT(line.size(), kMaxDebugLineBytes - kDebugLineCutMarkerBytes - c.unit.size());
  }
}

TEST_F(DebugLogTest, NothingIsTouchedWhileDebugmodeIsOff) {
  // The receiver switches only filter entries further, so turning them on must not make up for
  // debugmode being off.
  app().shell.srdebug = app().shell.xmdebug = app().shell.hddebug = true;
  WriteDebugLog("Start -- Version: 1");
  EXPECT_FALSE(LogExists());
  dir.Write("debug.txt", "old\r\n");
  WriteDebugLog("Start -- Version: 1");
  EXPECT_EQ(Log(), "old\r\n");
}

TEST_F(DebugLogTest, EachEntryIsOneAppendedLine) {
  app().shell.debugmode = true;
  dir.Write("debug.txt", "earlier\r\n");
  WriteDebugLog("LoadSkin: menu.skin");
  // Midnight, so the second stamp shows the date alone.
  now = At(2024, 3, 16, 0, 0, 0);
  WriteDebugLog("Shutdown: (3)");
  // Old content keeps its \r\n, while new entries end in a bare \n.
  EXPECT_EQ(Log(), "earlier\r\n03/15/24 14:05:09: LoadSkin: menu.skin\n03/16/24: Shutdown: (3)\n");
}

TEST_F(DebugLogTest, AnOutsideTextCannotForgeAnEntry) {
  app().shell.debugmode = true;
  WriteDebugLog("DWlog: hi\r\n03/15/24 14:05:10: Shutdown: (3)");
  // The line break inside the text is spelled out, so the second stamp stays in the middle of the
  // first line and cannot pass for an entry.
  EXPECT_EQ(Log(), "03/15/24 14:05:09: DWlog: hi\\x0D\\x0A03/15/24 14:05:10: Shutdown: (3)\n");
}

TEST_F(DebugLogTest, ReceiverTraceLinesNeedTheirOwnSwitch) {
  struct Case { const char* text; bool sr, xm, hd; bool written; };
  const Case cases[] = {
      {"XM--->status", false, false, false, false},
      {"XM--->status", false, true, false, true},
      {"xm--->status", false, false, false, true},  // the markers are case-sensitive
      {"Radio: SR--->tune", false, false, false, false},
      {"Radio: SR--->tune", true, false, false, true},
      {"HD--->seek", true, true, false, false},
      {"HD--->seek", false, false, true, true},
      {"SR--->XM--->both", true, false, false, false},  // each marker needs its switch
      {"SR--->XM--->both", true, true, false, true},
      {"Plain", false, false, false, true},
  };
  app().shell.debugmode = true;
  for (const auto& c : cases) {
    // Without a file left from the row before, the existence of debug.txt alone tells whether this
    // entry was written.
    test::RemoveDebugLog(dir / "debug.txt");
    app().shell.srdebug = c.sr;
    app().shell.xmdebug = c.xm;
    app().shell.hddebug = c.hd;
    WriteDebugLog(c.text);
    EXPECT_EQ(LogExists(), c.written) << c.text << " sr=" << c.sr << " xm=" << c.xm << " hd=" << c.hd;
  }
}

TEST_F(DebugLogTest, AnEntryThatCannotBeWrittenIsLostAndLeavesNoFileOpen) {
  app().shell.debugmode = true;
  std::filesystem::create_directory(dir / "debug.txt");  // not even root can append to a folder
  const size_t before = OpenDescriptors();
  // So many failed attempts make even a rare leaked descriptor show up in the count.
  for (int i = 0; i < 10000; ++i) WriteDebugLog("Lost: entry");
  EXPECT_EQ(OpenDescriptors(), before);

  // Profile mode whose profile folder does not exist: nowhere to write.
  test::TempDir prog, docs;
  InitFileManager(prog.Path(), docs.Path());
  for (int i = 0; i < 10000; ++i) WriteDebugLog("Lost: entry");
  EXPECT_EQ(OpenDescriptors(), before);
  // A failed write must not create the missing profile folder as a side effect either.
  EXPECT_FALSE(paths::FolderExists(docs / "Dashwright"));
}

TEST_F(DebugLogTest, TheFileStaysOpenWhileTheLogIsOn) {
  app().shell.debugmode = true;
  WriteDebugLog("one");
  // Taken after the first entry, so the log's own descriptor is included. That is why the count at
  // the end, with the file let go, is one lower.
  const size_t open = OpenDescriptors();
  for (int i = 0; i < 100; ++i) WriteDebugLog("more");
  EXPECT_EQ(OpenDescriptors(), open);  // one descriptor, not one per entry

  // Started afresh on purpose: the next entry begins the new file.
  test::RemoveDebugLog(dir / "debug.txt");
  WriteDebugLog("after removal");
  EXPECT_EQ(Log(), "03/15/24 14:05:09: after removal\n");

  // Another log folder: the entry goes there.
  test::TempDir other;
  other.Write("dw.ini", "");
  // Settling other folders does not touch the open file; the entry that follows has to notice that
  // its path has changed.
  InitFileManager(other.Path(), other.Path());
  WriteDebugLog("moved");
  EXPECT_EQ(other.Read("debug.txt"), "03/15/24 14:05:09: moved\n");
  EXPECT_EQ(Log(), "03/15/24 14:05:09: after removal\n");

  // Switched off: the next call lets the file go.
  app().shell.debugmode = false;
  WriteDebugLog("not written");
  EXPECT_EQ(OpenDescriptors(), open - 1);
}

// Removed or replaced by someone else: found at the next name check, and
// the entries from then on go to the file under the name.
TEST(DebugLogFile, FollowsItsNameAtTheNextCheck) {
  test::TempDir dir;
  const std::string path = dir / "debug.txt";
  // An interval of zero makes the name check due at each Append, so the test needs no waiting.
  DebugLogFile file(std::chrono::milliseconds(0));
  file.Append(path, "a\n");
  std::filesystem::remove(path);
  file.Append(path, "b\n");
  EXPECT_EQ(dir.Read("debug.txt"), "b\n");
  // A rename leaves the open descriptor on the moved file. Finding that some file exists under the
  // name is therefore not enough: the check must see that it is a different one, or "c" would end
  // up in moved.txt.
  std::filesystem::rename(path, dir / "moved.txt");
  dir.Write("debug.txt", "new\n");
  file.Append(path, "c\n");
  EXPECT_EQ(dir.Read("debug.txt"), "new\nc\n");
  EXPECT_EQ(dir.Read("moved.txt"), "b\n");

  // Between checks the open file keeps the entries.
  DebugLogFile slow(std::chrono::hours(1));
  slow.Append(path, "d\n");
  std::filesystem::remove(path);
  slow.Append(path, "e\n");
  // With the next check an hour away, "e" went to the file that no longer has a name, and nothing
  // was created under the path.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A disk that fills half way through a line (here a file size limit, which
// cuts the write the same way): the cut line still gets its line end, so the
// next entry is a line of its own, in this run and in the next.
TEST(DebugLogFile, ALineCutByAFullDiskStillEndsBeforeTheNextEntry) {
  for (const bool sameRun : {true, false}) {
    SCOPED_TRACE(sameRun ? "the next entry in the same run" : "the next entry in a new run");
    test::TempDir dir;
    const std::string path = dir / "debug.txt";
    // The size limit and the ignored signal apply to a whole process, so they are confined to a
    // child. SIGXFSZ would end it by default; when the signal is ignored, the write that passes
    // the limit comes back short or fails instead. The child leaves through _exit, so it neither
    // returns into the test framework nor runs destructors on its copies of the test's objects.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      DebugLogFile file;
      file.Append(path, "first line\n");
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      const rlim_t whole = limit.rlim_cur;
      // The first line takes 11 bytes, which leaves 5 under the limit, so only "secon" of the
      // second line is stored.
      limit.rlim_cur = 16;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      file.Append(path, "second line\n");
      // Only the soft limit was lowered and the hard one kept, so the process may raise it again.
      limit.rlim_cur = whole;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      if (sameRun) file.Append(path, "third line\n");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A new object in another process has nothing but the file itself to show that the last line
    // was cut.
    if (!sameRun) DebugLogFile().Append(path, "third line\n");
    EXPECT_EQ(dir.Read("debug.txt"), "first line\nsecon\nthird line\n");
  }
}

TEST_F(DebugLogTest, RotationWhileOpenStartsAFreshLog) {
  app().shell.debugmode = true;
  app().shell.Variables.Set("debugfresh", "true");
  // This entry opens the file, so the rotation happens under an open descriptor. The entry after
  // it must begin a new debug.txt and not follow the old file to its new name.
  WriteDebugLog("before");
  RotateDebugLog();
  WriteDebugLog("after");
  EXPECT_EQ(dir.Read("debug.old"), "03/15/24 14:05:09: before\n");
  EXPECT_EQ(Log(), "03/15/24 14:05:09: after\n");
}

// A process killed outright keeps every entry it wrote: nothing waits in a
// buffer of ours.
TEST_F(DebugLogTest, AKilledProcessLosesNoWrittenEntry) {
  app().shell.debugmode = true;
  constexpr int kEntries = 1000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGKILL leaves no chance to flush, so an entry still held in the child's memory would be
    // missing from the count below.
    for (int i = 0; i < kEntries; ++i) WriteDebugLog("Exec: entry " + std::to_string(i));
    ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Proves that the signal ended the child and not the _exit after it.
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), kEntries);
  EXPECT_EQ(log.find('\r'), std::string::npos);
  EXPECT_NE(log.find("Exec: entry 999\n"), std::string::npos);
}

TEST_F(DebugLogTest, NothingIsWrittenBeforeTheFoldersAreSettled) {
  // A log name built without a folder would be relative and land in the current folder. An empty
  // temporary one is made current so that such a file would be found.
  test::TempDir cwd;
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(cwd.Path());
  app().files = FileLocations{};
  app().shell.debugmode = true;
  WriteDebugLog("Early: entry");
  // Put back before the check, since the current folder is shared by the whole process and the
  // temporary one goes away with the test.
  std::filesystem::current_path(saved);
  EXPECT_FALSE(paths::FileExists(cwd / "debug.txt"));
}

TEST_F(DebugLogTest, AFailedStepWritesItsErrorLine) {
  SetStepLogHook(nullptr);
  app().shell.debugmode = true;
  // Step keeps the exception from leaving it, so the test runs on. The message reaches the log
  // only where logFailure is passed as true; the second step fails without a line.
  Step("LoadSkin", [] { throw std::runtime_error("bad line"); }, /*logFailure=*/true);
  Step("Quiet", [] { throw std::runtime_error("not logged"); });
  EXPECT_EQ(Log(), "03/15/24 14:05:09: ERROR: LoadSkin: bad line\n");
}

TEST_F(DebugLogTest, RotationNeedsDebugfreshAndDebugmode) {
  struct Case {
    const char* debugfresh;  // nullptr: no such key
    bool debugmode;
    bool hasLog;
    bool rotated;
  };
  // The value is read as a boolean, so "1" and " True ", with its spaces and capital, count as
  // true.
  const Case cases[] = {
      {"true", true, true, true},
      {"1", true, true, true},
      {" True ", true, true, true},
      {"true", false, true, false},
      {nullptr, true, true, false},
      {"false", true, true, false},
      {"yes", true, true, false},  // does not convert: counts as false
      {"true", true, false, true}, // no debug.txt yet: debug.old still goes
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.debugfresh ? c.debugfresh : "(none)") +
                              (c.debugmode ? " on" : " off") + (c.hasLog ? " log" : " nolog");
    // Both files are rebuilt for each row, so debug.old tells the outcome: "older" means
    // untouched, "previous" means replaced by the log, and no file means removed with nothing to
    // take its place.
    std::filesystem::remove(dir / "debug.txt");
    dir.Write("debug.old", "older\r\n");
    if (c.hasLog) dir.Write("debug.txt", "previous\r\n");
    // Without this the row that has no key would still see the value set by the row before it.
    app().shell.Variables.Clear();
    if (c.debugfresh) app().shell.Variables.Set("debugfresh", c.debugfresh);
    app().shell.debugmode = c.debugmode;
    RotateDebugLog();
    if (!c.rotated) {
      EXPECT_EQ(dir.Read("debug.old"), "older\r\n") << label;
      EXPECT_EQ(LogExists(), c.hasLog) << label;
    } else if (c.hasLog) {
      EXPECT_EQ(dir.Read("debug.old"), "previous\r\n") << label;
      EXPECT_FALSE(LogExists()) << label;
    } else {
      EXPECT_FALSE(paths::FileExists(dir / "debug.old")) << label;
    }
  }
  // The next entry begins a fresh log.
  app().shell.debugmode = true;
  WriteDebugLog("Start -- Version: 1");
  EXPECT_EQ(Log(), "03/15/24 14:05:09: Start -- Version: 1\n");
}

}  // namespace
}  // namespace dw
