// The program and system codes: folders, screen, version, skin, day and
// night, the screen count, the memory figures and FormatMemSize in 64 bits
// with the user's separators.
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "command/PluginTable.h"
#include "platform/system/MemoryReader.h"
#include "shell/FileManager.h"
#include "shell/SystemState.h"
#include "startup/LoaderForm.h"
#include "support/FakeMemoryReader.h"
#include "support/Processes.h"
#include "support/TempDir.h"
#include "values/FormatMemSize.h"
#include "values/LabelTextFixture.h"

namespace dw::test {
namespace {

constexpr double kGiB = 1024.0 * 1024 * 1024;
constexpr uint64_t kGiBBytes = 1024ull * 1024 * 1024;

// A numeric locale object for de_DE.UTF-8: the system's when it has one,
// else compiled by localedef into folder (found through LOCPATH, which is
// put back afterwards). nullptr when neither works.
locale_t GermanNumbers(const TempDir& folder) {
  if (locale_t german = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr))) return german;
  const pid_t pid = Spawn({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8", folder / "de_DE.UTF-8"}, {});
  if (pid < 0 || WaitExit(pid, std::chrono::seconds(120)) < 0) return nullptr;
  const char* before = std::getenv("LOCPATH");
  const std::string kept = before ? before : "";
  ::setenv("LOCPATH", folder.Path().c_str(), 1);
  // glibc keeps the path list it makes of LOCPATH for the rest of the
  // process: not a leak of ours, so the leak check does not count it.
#ifdef __SANITIZE_ADDRESS__
  __lsan_disable();
#endif
  locale_t german = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
#ifdef __SANITIZE_ADDRESS__
  __lsan_enable();
#endif
  before ? ::setenv("LOCPATH", kept.c_str(), 1) : ::unsetenv("LOCPATH");
  return german;
}

class ProgramCodesTest : public LabelTextTest {
 protected:
  void Memory(platform::MemoryStatus s) { systemState().memory = std::make_shared<FakeMemoryReader>(s); }
};

TEST_F(ProgramCodesTest, FormatMemSizeInMegabytesOrKilobytes) {
  const NumberSymbols point{".", ","};
  struct Case {
    double bytes;
    std::string format, expected;
  } cases[] = {
      {kGiB, "", "1024"},
      {kGiB, "\"kb\"", "1048576"},
      {kGiB, "\"KB\"", "1048576"},
      {kGiB, "\"0.0\"", "1024.0"},
      {kGiB, "\"0.00 MB\"", "1024.00 MB"},
      {kGiB, "\"#,##0\"", "1,024"},
      {kGiB, "\"00000\"", "01024"},
      {kGiB, "\"0.##\"", "1024"},
      {kGiB, "\"\"", "1024"},  // two characters or fewer: the default
      {kGiB, "x", "1024"},
      {1048575, "", "0"},        // 1023 kilobytes, the rest dropped
      {1048575, "\"kb\"", "1023"},
      {1023.5, "\"kb\"", "1"},  // rounded before the division
      {1023.4, "\"kb\"", "0"},
      {0, "\"#\"", ""},
      {8 * kGiB, "", "8192"},  // beyond 32 bits
      {2 * kGiB, "\"kb\"", "2097152"},
      {1e30, "", ""},  // beyond 64 bits: nothing
      {std::nan(""), "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMemSize(c.bytes, c.format, point), c.expected) << c.bytes << " " << c.format;
}

TEST(NumberPatternTest, PlacesDigitsSeparatorsAndText) {
  const NumberSymbols point{".", ","};
  struct Case {
    double value;
    std::string pattern, expected;
  } cases[] = {
      {1234.5, "0.0", "1234.5"},
      {1234.56, "#,##0.00", "1,234.56"},
      {1e6, "0,000", "1,000,000"},
      {0.5, "#.##", ".5"},
      {0.5, "0.##", "0.5"},
      {2, "0.##", "2"},  // no point without decimals
      {3.1, "0.000", "3.100"},
      {-3, "0", "-3"},
      {-0.001, "0.00", "0.00"},  // no sign on a rounded zero
      {2.5, "0", "2"},           // halves to even
      {7, "\"MB: \"0", "MB: 7"},
      {7, "0\\%", "7%"},
      {7, "0 MB", "7 MB"},
      {123, "", "123"},
      {1, "0." + std::string(40, '0'), "1." + std::string(40, '0')},
      {std::numeric_limits<double>::infinity(), "0", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberPattern(c.value, c.pattern, point), c.expected) << c.pattern;
}

TEST_F(ProgramCodesTest, FormatMemSizeUsesTheLocalesSeparatorsWithoutTouchingTheProcess) {
  EXPECT_EQ(FormatMemSize(kGiB, "\"0.0\"", NumberSymbols{",", "."}), "1024,0");
  EXPECT_EQ(FormatMemSize(kGiB * 2048, "\"#,##0.0\"", NumberSymbols{",", "."}), "2.097.152,0");
  // A German locale object: the system's, or one built for this test.
  TempDir folder;
  locale_t german = GermanNumbers(folder);
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale and no localedef to build one";
  EXPECT_EQ(FormatMemSize(kGiB, "\"0.0\"", NumberSymbolsOf(german)), "1024,0");
  EXPECT_EQ(FormatMemSize(kGiB * 2048, "\"#,##0.0\"", NumberSymbolsOf(german)), "2.097.152,0");
  ::freelocale(german);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(ProgramCodesTest, TheCLocaleWritesAPoint) {
  locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  ASSERT_TRUE(c);
  const NumberSymbols symbols = NumberSymbolsOf(c);
  ::freelocale(c);
  EXPECT_EQ(FormatMemSize(kGiB, "\"#,##0.0\"", symbols), "1,024.0");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(ProgramCodesTest, MemoryCodesFormatTheFigures) {
  Memory({8 * kGiBBytes, 5 * kGiBBytes, 2 * kGiBBytes, kGiBBytes});
  struct Case {
    std::string code, format, expected;
  } cases[] = {
      {"allmem", "", "8192"},  // 8 GiB: nothing before the 64-bit mend
      {"freemem", "", "5120"},
      {"pagesize", "", "2048"},
      {"pagemem", "\"kb\"", "1048576"},
      {"allfreemem", "", "6144"},
      {"totalmem", "", "10240"},
      {"MEM", "", "60%"},  // 6 of 10 GiB free
      {"cpu", "", ""},     // no CPU meter yet
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.code, c.format), c.expected) << c.code;
}

TEST_F(ProgramCodesTest, ProgramState) {
  app().screen.CurScreen = "menu.skin";
  app().shell.skinpath = "/skins/day/";
  app().shell.dayskin = "/skins/day/";
  app().shell.nightskin = "/skins/night/";
  EXPECT_EQ(Text("dwscreen"), "menu.skin");
  EXPECT_EQ(Text("dwskin"), "/skins/day/");
  EXPECT_EQ(Text("dwver"), VersionDateText());
  EXPECT_FALSE(Text("dwver").empty());
  EXPECT_EQ(Text("=[||dwscreen||=]"), "[menu.skin]");
}

TEST_F(ProgramCodesTest, DayNightComparesTheSkinFolders) {
  struct Case {
    std::string skin, day, night, expected;
  } cases[] = {
      {"/n/", "/d/", "/n/", "NIGHT"},
      {"/d/", "/d/", "/n/", "DAY"},
      {"/o/", "/d/", "/n/", "OTHER"},
      {"/s/", "/s/", "/s/", "NIGHT"},  // all three equal
      {"/D/", "/d/", "/n/", "OTHER"},  // exact comparison
  };
  for (const Case& c : cases) {
    app().shell.skinpath = c.skin;
    app().shell.dayskin = c.day;
    app().shell.nightskin = c.night;
    EXPECT_EQ(Text("dwdaynight"), c.expected) << c.skin;
  }
}

TEST_F(ProgramCodesTest, FoldersFollowTheFileManager) {
  TempDir program, documents;
  InitFileManager(program.Path(), documents.Path());
  EXPECT_EQ(Text("dwpath"), AppFolderPath(""));
  EXPECT_EQ(Text("dwpath"), program.Path());
  EXPECT_EQ(Text("dwdatapath"), DataPath(""));
  EXPECT_EQ(Text("dwcachepath"), CacheFolder());
  EXPECT_EQ(Text("dwconfigpath"), ConfigFolder());
  EXPECT_NE(Text("dwcachepath"), "");
}

// A spy plug-in that answers "P" for "dwscreen".
class ScreenPlugin : public PluginTable {
 public:
  int Count() const override { return 1; }
  bool IsActive(int) const override { return true; }
  int processcommand(int, std::string&, ScreenHandle&) override { return 0; }
  std::string returnlabel(int, std::string& code, std::string&) override { return code == "dwscreen" ? "P" : ""; }
};

TEST_F(ProgramCodesTest, APluginAnswersBeforeTheBuiltInCode) {
  app().screen.CurScreen = "radio.skin";
  app().command.Plugins = std::make_unique<ScreenPlugin>();
  EXPECT_EQ(Text("dwscreen"), "Pradio.skin");
}

}  // namespace
}  // namespace dw::test
