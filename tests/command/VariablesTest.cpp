// "$name$" expansion in commands and the settings rewrite.
#include "command/Variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommandFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VariablesTest : public CommandTest {
 protected:
  std::string Expand(std::string text) { return ExpandVariables(text); }
  VariableStore& Vars() { return app().shell.Variables; }
};

TEST_F(VariablesTest, ReferencesExpandOncePerPass) {
  Vars().Set("s", "radio");
  Vars().Set("inner", "$s$");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"load;$s$.skin", "load;radio.skin"}, {"load;$none$.skin", "load;.skin"}, {"$s$-$s$", "radio-radio"},
      {"$inner$", "$s$"},  // a value is inserted unexpanded
      {"$no$$s$", "$s$"},  // the search goes on one past the vanished reference
      {"a$b c$d", "ad"},   // a lone "$" pairs with the next
      {"cost $5", "cost $5"}, {"$S$", "radio"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.in), c.out) << c.in;
}

TEST_F(VariablesTest, ExecExpandsAgainAfterAnExecTableRow) {
  RecordEndOfChain();
  Vars().Set("a", "$s$");
  Vars().Set("s", "radio");
  Run("\"$a$\"");
  app().command.ExecTable = {{"matches nothing", "x", ""}};
  Run("\"$a$\"");
  EXPECT_THAT(unmatched, ElementsAre("$s$", "radio"));
}

class SaveToIniTest : public CommandTest {
 protected:
  std::string File() const { return dir / "set"; }
  std::string Ini() const { return dir.Read("set.ini"); }
};

TEST_F(SaveToIniTest, ReplacesEveryLineOfTheKeyAndCopiesTheRest) {
  dir.Write("set.ini", "[x]\r\nKey=1\nother=5\rkey =3\r\nKEY=2\r\n");
  ClearLog();
  SaveToIni("key", "key=9", File());
  EXPECT_EQ(Ini(), "[x]\r\nkey=9\r\nother=5\r\nkey =3\r\nkey=9\r\n");
  EXPECT_THAT(Log(), ElementsAre("SAVETOINI: " + File() + ".ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "set.new"));
}

TEST_F(SaveToIniTest, AppendsANewKeyAndCreatesAMissingFileSilently) {
  dir.Write("set.ini", "a=1");
  SaveToIni("key", "key=9", File());
  EXPECT_EQ(Ini(), "a=1\r\nkey=9\r\n");
  ClearLog();
  SaveToIni("key", "key=9", dir / "fresh");
  EXPECT_EQ(dir.Read("fresh.ini"), "key=9\r\n");
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(SaveToIniTest, DwMeansTheSettingsFileInTheConfigFolder) {
  dir.Write("dw.ini", "skin=old\r\n");
  SaveToIni("skin", "skin=new", "dw");
  EXPECT_EQ(dir.Read("dw.ini"), "skin=new\r\n");
  EXPECT_THAT(Log(), ElementsAre("SAVETOINI: " + ConfigPath("dw") + ".ini"));
}

TEST_F(SaveToIniTest, OtherLinesKeepTheirBytes) {
  const std::string legacy = "name=Caf\xE9 \xA3\x80";
  dir.Write("set.ini", legacy + "\r\nkey=1\r\n");
  SaveToIni("key", "key=2", File());
  EXPECT_EQ(Ini(), legacy + "\r\nkey=2\r\n");
}

TEST_F(SaveToIniTest, AKeyOnTheFirstLineAfterAByteOrderMarkIsReplaced) {
  dir.Write("set.ini", "\xEF\xBB\xBFkey=1\r\nx=2\r\n");
  SaveToIni("key", "key=2", File());
  EXPECT_EQ(Ini(), "key=2\r\nx=2\r\n");
}

TEST_F(SaveToIniTest, AFailedWriteLeavesTheFileAsItWas) {
  const std::string before = "key=1\nx=2";
  dir.Write("set.ini", before);
  std::filesystem::create_directory(dir / "set.new");  // the copy cannot be written
  ClearLog();
  SaveToIni("key", "key=9", File());
  EXPECT_EQ(Ini(), before);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_TRUE(Log()[0].starts_with("ERROR: ")) << Log()[0];
}

TEST_F(SaveToIniTest, LinesThatWouldAddLinesOrHideTheKeyAreRefused) {
  const std::string before = "key=1\r\n";
  dir.Write("set.ini", before);
  for (const char* line : {"key=9\nevil=1", "key=9\r", "\rkey=9"}) {
    ClearLog();
    SaveToIni("key", line, File());
    EXPECT_EQ(Ini(), before);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_TRUE(Log()[0].starts_with("ERROR: "));
  }
  SaveToIni("a=b", "a=b=1", File());
  EXPECT_EQ(Ini(), before);
}

}  // namespace
}  // namespace dw::test
