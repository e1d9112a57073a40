// "$name$" expansion in commands and the settings rewrite.
#include "command/Variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "support/ChildProcess.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how variable references in a command are replaced, both directly and through a full run
// of the dispatcher, and how SaveToIni rewrites one key of a settings file. The settings tests
// write a real file, call SaveToIni with the key, the whole new line and a path without ".ini",
// then compare the bytes read back. Several also look at the log and the folder, so that a failed
// or refused write is seen to leave the old contents and no extra file.
class VariablesTest : public CommandTest {
 protected:
  std::string Expand(std::string text) { return ExpandVariables(text); }
  VariableStore& Vars() { return app().shell.Variables; }
};

// An unset name expands to nothing, which is why "a$b c$d" loses "$b c$" and becomes "ad". A "$"
// without a partner stays, as in "cost $5", and "$S$" finds "s" because names ignore case.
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
  Vars().Set("s", "nosuchword");
  Run("\"$a$\"");
  // The row matches no command, yet its presence brings the second pass: "$a$" becomes "$s$" and
  // then "nosuchword". With no row set, the run above stopped at "$s$".
  app().command.ExecTable = {{"matches nothing", "x", ""}};
  Run("\"$a$\"");
  EXPECT_THAT(unmatched, ElementsAre("$s$", "nosuchword"));
}

class SaveToIniTest : public CommandTest {
 protected:
  std::string File() const { return dir / "set"; }
  std::string Ini() const { return dir.Read("set.ini"); }
  // Lists a folder's entries, so a temporary file left beside the settings file would show up.
  std::vector<std::string> Names(const std::string& sub) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir / sub)) out.push_back(e.path().filename().string());
    return out;
  }
};

TEST_F(SaveToIniTest, ReplacesEveryLineOfTheKeyAndCopiesTheRest) {
  // Mixes CRLF, LF and a lone CR as line ends; all come back as CRLF. "Key" and "KEY" match the
  // key whatever their case, while "key =3" stays because the space belongs to its name.
  dir.Write("set.ini", "[x]\r\nKey=1\nother=5\rkey =3\r\nKEY=2\r\n");
  ClearLog();
  SaveToIni("key", "key=9", File());
  EXPECT_EQ(Ini(), "[x]\r\nkey=9\r\nother=5\r\nkey =3\r\nkey=9\r\n");
  EXPECT_THAT(Log(), ElementsAre("SAVETOINI: " + File() + ".ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "set.new"));
}

TEST_F(SaveToIniTest, AppendsANewKeyAndCreatesAMissingFileSilently) {
  // The last line has no line end, so one must be added before the new key or the result would be
  // "a=1key=9".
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
  // These bytes are not valid UTF-8, so any conversion of the text on the way through would change
  // them.
  const std::string legacy = "name=Caf\xE9 \xA3\x80";
  dir.Write("set.ini", legacy + "\r\nkey=1\r\n");
  SaveToIni("key", "key=2", File());
  EXPECT_EQ(Ini(), legacy + "\r\nkey=2\r\n");
}

TEST_F(SaveToIniTest, AKeyOnTheFirstLineAfterAByteOrderMarkIsReplaced) {
  // Taken as part of the line, the three mark bytes would hide the key and "key=2" would be
  // appended instead. The mark itself is not written back.
  dir.Write("set.ini", "\xEF\xBB\xBFkey=1\r\nx=2\r\n");
  SaveToIni("key", "key=2", File());
  EXPECT_EQ(Ini(), "key=2\r\nx=2\r\n");
}

TEST_F(SaveToIniTest, AFailedWriteLeavesTheFileAsItWas) {
  // A folder the writer may not change, as for an ordinary user even when
  // the tests run as root.
  const std::string before = "key=1\nx=2";
  dir.Write("ro/set.ini", before);
  // Without write permission no file can be created or renamed in the folder, though its contents
  // can still be read.
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ClearLog();
  const int code = RunInChild({.obeyFileModes = true}, [&] {
    SaveToIni("key", "key=9", dir / "ro/set");
    return 0;
  });
  // Restored before the first ASSERT, since an early return would otherwise leave a folder that
  // cannot be emptied.
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read("ro/set.ini"), before);
  EXPECT_THAT(Names("ro"), ElementsAre("set.ini"));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_TRUE(Log()[0].starts_with("ERROR: SAVETOINI could not replace ")) << Log()[0];
}

TEST_F(SaveToIniTest, APrivateSettingsFileStaysPrivate) {
  const std::string ini = dir.Write("dw.ini", "skin=old\r\n");
  // A replacement file created with default permissions could be readable by others, so the
  // owner-only mode has to be carried over.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  SaveToIni("k", "k=v", "dw");
  EXPECT_EQ(dir.Read("dw.ini"), "skin=old\r\nk=v\r\n");
  EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SaveToIniTest, ALinkedSettingsFileIsWrittenThroughTheLink) {
  // create_symlink fails if the name is already taken.
  std::filesystem::remove(dir / "dw.ini");
  dir.Write("shared/dw.ini", "skin=old\r\n");
  std::filesystem::create_symlink("shared/dw.ini", dir / "dw.ini");
  SaveToIni("k", "k=v", "dw");
  // Renaming a new file onto the link would turn it into a plain file and leave the shared one
  // old.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dw.ini"));
  EXPECT_EQ(dir.Read("shared/dw.ini"), "skin=old\r\nk=v\r\n");
  EXPECT_THAT(Names("shared"), ElementsAre("dw.ini"));
}

TEST_F(SaveToIniTest, LinesThatWouldAddLinesOrHideTheKeyAreRefused) {
  const std::string before = "key=1\r\n";
  dir.Write("set.ini", before);
  // A line break inside the text would put "evil=1" on a line of its own, and a CR at either end
  // would add an empty line.
  for (const char* line : {"key=9\nevil=1", "key=9\r", "\rkey=9"}) {
    ClearLog();
    SaveToIni("key", line, File());
    EXPECT_EQ(Ini(), before);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_TRUE(Log()[0].starts_with("ERROR: "));
  }
  // A key containing "=" is refused too: read back, "a=b=1" would be the key "a".
  SaveToIni("a=b", "a=b=1", File());
  EXPECT_EQ(Ini(), before);
}

}  // namespace
}  // namespace dw::test
