// The real program running a start command made of the scripting verbs:
// a variable chooses the screen to show, a setting line goes into dw.ini,
// a line into a text file in the program folder, and a choice without an
// alternative runs nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kChosenScreenRgb = 0xCC3311;

TEST(ScriptingSystem, AStartCommandChoosesTheScreenAndWritesItsFiles) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini =
      "startcommand=setvar;go;1||byvar;go;x<<load;second.skin||savetoini;mykey;hello||"
      "addtofile;out.txt;x||byvar;go;a\r\n[extra]\r\nUnrelated = kept as written \r\n";
  ASSERT_TRUE(p.Start(options));
  const std::string warning = "WARNING! byvar: there is no alternative 1 of 1; nothing runs";
  ASSERT_TRUE(p.WaitForLog(warning)) << p.dir.Read("debug.txt");

  auto frame = p.Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Pixel(60, 30) & 0xFFFFFFu, kChosenScreenRgb);
  EXPECT_THAT(p.LogStarting("Executing: load;"), ElementsAre("Executing: load;second.skin"));

  const std::string ini = p.dir.Read("dw.ini");
  const std::string before = "skinpath=" + p.dir / "skin/" +
                             "\r\ndebugmode=true\r\nstartcommand=setvar;go;1||byvar;go;x<<load;second.skin||"
                             "savetoini;mykey;hello||addtofile;out.txt;x||byvar;go;a\r\n[extra]\r\n"
                             "Unrelated = kept as written \r\n";
  EXPECT_EQ(ini, before + "mykey=hello\r\n");
  // One line, whatever the labels answer for the code "x".
  const std::string out = p.dir.Read("out.txt");
  EXPECT_TRUE(out.ends_with("\r\n")) << out;
  EXPECT_EQ(out.find("\r\n"), out.size() - 2) << out;
  EXPECT_THAT(p.LogStarting("WARNING! byvar"), ElementsAre(warning));
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
