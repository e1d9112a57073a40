// keytbl.ini: which key runs which command on which screen.
#include "command/KeyTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

class KeyTableTest : public CommandTest {
 protected:
  // The tag is the screen's skin name. A hit comes back with its quotation marks, the form in
  // which the tests below compare it, and a key without a row gives nullopt.
  std::optional<std::string> On(int32_t code, std::string_view tag) { return FindKeyCommand(code, tag); }
};

TEST_F(KeyTableTest, KeyCodesAddTheModifierMaskTimesAThousand) {
  // The three flags weigh 1, 2 and 4. The second flag with key 13 gives 2 * 1000 + 13 = 2013, and
  // all three with key 65 give 7 * 1000 + 65 = 7065.
  EXPECT_EQ(KeyCode(false, true, false, 13), 2013);
  EXPECT_EQ(KeyCode(true, false, false, 37), 1037);
  EXPECT_EQ(KeyCode(true, true, true, 65), 7065);
  EXPECT_EQ(KeyCode(false, false, false, 27), 27);
}

TEST_F(KeyTableTest, WithoutAFileTheBuiltInRowsApply) {
  LoadKeyTable();
  EXPECT_EQ(app().command.KeyTable.size(), 10u);
  EXPECT_THAT(On(13, "osk.skin"), Optional(std::string("\"ENTER\"")));
  EXPECT_THAT(On(13, "NumOsk.skin"), Optional(std::string("\"ENTER\"")));
  // The same key 13 that gives "ENTER" on the two keyboard screens gives another command here, so
  // the lookup has to weigh the screen as well as the code.
  EXPECT_THAT(On(13, "menu.skin"), Optional(std::string("\"CTRLEXEC\"")));
  EXPECT_THAT(On(37, "menu.skin"), Optional(std::string("\"CTRLLEFT\"")));
  EXPECT_THAT(On(34, "menu.skin"), Optional(std::string("\"PGDOWN\"")));
  EXPECT_EQ(On(2013, "menu.skin"), std::nullopt);
}

TEST_F(KeyTableTest, EscTakesTheExitPath) {
  LoadKeyTable();
  std::vector<std::string> exits;
  // The recorder takes the place of the exit handling, so the test sees the command text without a
  // screen being left.
  cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
    exits.push_back(Cmd);
    return ExitPathNext::Drain;
  };
  EXPECT_TRUE(RunKeyCommand(27, menu));
  // 2027 is key 27 with the second modifier. No built-in row has that code, so nothing runs and
  // `exits` still holds one entry below.
  EXPECT_FALSE(RunKeyCommand(2027, menu));
  EXPECT_THAT(exits, ElementsAre("CANCEL"));  // matched in lower case, passed as written
}

TEST_F(KeyTableTest, FileRowsBindByCodeAndScreen) {
  // The text mixes "\r\n", "\n" and a lone "\r" as line ends and leaves the last line open. Of its
  // rows, the remark, the blank line, code 0 and "x13" are dropped, which leaves the five counted
  // below.
  dir.Write("KeyTbl.INI",
            "; keys\r\n2013, \"ctrlenter\"\n1037,\"shiftleft\"\r0,\"never\"\nx13,\"never\"\n"
            "40,\"down on radio\", radio.skin\n40,\"down\"\n\n55,\"only here\",Radio.Skin");
  LoadKeyTable();
  EXPECT_EQ(app().command.KeyTable.size(), 5u);
  EXPECT_THAT(On(2013, "menu.skin"), Optional(std::string("\"ctrlenter\"")));
  EXPECT_THAT(On(1037, "menu.skin"), Optional(std::string("\"shiftleft\"")));
  // Key 40 has a row for radio.skin and, after it, one for any screen. The radio gets its own row
  // and the menu falls through to the general one.
  EXPECT_THAT(On(40, "radio.skin"), Optional(std::string("\"down on radio\"")));
  EXPECT_THAT(On(40, "menu.skin"), Optional(std::string("\"down\"")));
  EXPECT_THAT(On(55, "radio.skin"), Optional(std::string("\"only here\"")));
  EXPECT_EQ(On(55, "menu.skin"), std::nullopt);
  EXPECT_EQ(On(13, "osk.skin"), std::nullopt);  // a file replaces the built-in rows
  EXPECT_EQ(On(0, "menu.skin"), std::nullopt);
}

TEST_F(KeyTableTest, AFileThatKeepsNoLineBindsNothing) {
  dir.Write("keytbl.ini", "; nothing bound\r\nabc\r\n");
  LoadKeyTable();
  EXPECT_THAT(app().command.KeyTable, IsEmpty());
  // Key 27 has a built-in row, yet it stays unbound: a file that exists switches the built-in rows
  // off even when none of its lines is usable.
  EXPECT_FALSE(RunKeyCommand(27, menu));
}

TEST_F(KeyTableTest, ARowWhoseCodeIsNotANumberNeverMatches) {
  // The bad row stands first on purpose. Were "13x" read as 13, key 13 would find "a" before "b".
  dir.Write("keytbl.ini", "13x,\"a\"\n13,\"b\"\n");
  LoadKeyTable();
  EXPECT_THAT(On(13, "menu.skin"), Optional(std::string("\"b\"")));
}

}  // namespace
}  // namespace dw::test
