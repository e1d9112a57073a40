// "savetoini" and "savetoskin": a setting line written into dw.ini or the
// skin folder's skin.ini, found as the loaders find it.
#include "command/words/SettingsFileWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "skin/SkinFolderSettings.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The tests compare whole files, byte for byte, so a change to line ends, blanks or neighbouring
// lines shows up.
class SettingsFileWordsTest : public CommandTest {
 protected:
  void Command(const std::string& text) { Run("\"" + text + "\""); }
  // An empty sub lists the test folder itself.
  std::vector<std::string> Names(const std::string& sub) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir / sub)) out.push_back(e.path().filename().string());
    return out;
  }
  // The capital in Volume, the blank after the last path and the CR LF ends are all there to be
  // kept by a careful rewrite and lost by a careless one.
  static constexpr const char* kIni = "[dw]\r\nskinpath=Skins/Mine/\r\nVolume=30\r\nmusicpath=C:\\Music\\ \r\n";
};

// The key is found in any letter case and the line is written with the key as typed, so Volume=30
// becomes volume=50 in its old place. A new key goes to the end. "++" is stored as "||", only the
// first semicolon after the key divides, so "b;c" is one value, and a missing value is stored as
// empty.
TEST_F(SettingsFileWordsTest, SaveToIniReplacesOrAddsTheLineAndKeepsEveryOtherByte) {
  const struct {
    const char* cmd;
    const char* ini;
  } cases[] = {
      {"savetoini;volume;50", "[dw]\r\nskinpath=Skins/Mine/\r\nvolume=50\r\nmusicpath=C:\\Music\\ \r\n"},
      {"savetoini;mykey;hello", "[dw]\r\nskinpath=Skins/Mine/\r\nVolume=30\r\nmusicpath=C:\\Music\\ \r\nmykey=hello\r\n"},
      {"SaveToIni;a;x++y", "[dw]\r\nskinpath=Skins/Mine/\r\nVolume=30\r\nmusicpath=C:\\Music\\ \r\na=x||y\r\n"},
      {"savetoini;a;b;c", "[dw]\r\nskinpath=Skins/Mine/\r\nVolume=30\r\nmusicpath=C:\\Music\\ \r\na=b;c\r\n"},
      {"savetoini;e", "[dw]\r\nskinpath=Skins/Mine/\r\nVolume=30\r\nmusicpath=C:\\Music\\ \r\ne=\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    dir.Write("dw.ini", kIni);
    // Set to the file's old value, so the check below can tell that the command writes only the
    // file.
    app().shell.Variables.Set("volume", "30");
    Command(c.cmd);
    EXPECT_EQ(dir.Read("dw.ini"), c.ini);
    EXPECT_EQ(app().shell.Variables.Get("volume"), "30") << "what is in memory stays";
    EXPECT_THAT(Names(""), UnorderedElementsAre("dw.ini", "debug.txt"));
  }
}

// A line break in the value would split the setting into two lines, and "k=x" as a key would be
// read back as key k with value x=1. Each is refused with one error, and the file stays as it was.
TEST_F(SettingsFileWordsTest, ALineThatWouldBreakTheFileIsRefused) {
  for (const char* cmd : {"savetoini;k;a\nb", "savetoini;k;a\rb", "savetoini;k=x;1"}) {
    SCOPED_TRACE(cmd);
    dir.Write("dw.ini", kIni);
    ClearLog();
    Command(cmd);
    EXPECT_EQ(dir.Read("dw.ini"), kIni);
    ASSERT_EQ(LogStarting("ERROR: ").size(), 1u);
    EXPECT_THAT(LogStarting("ERROR: ")[0], ::testing::StartsWith("ERROR: SAVETOINI refused"));
  }
  // Without a key there is no setting to write.
  ClearLog();
  // A missing key is passed over quietly, unlike the refusals above: no error and no line about an
  // unknown command.
  Command("savetoini;");
  Command("savetoskin;;v");
  EXPECT_EQ(dir.Read("dw.ini"), kIni);
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// The file is found as Skin.ini and rewritten under that name. A second skin.ini beside it would
// leave two files that differ only in case.
TEST_F(SettingsFileWordsTest, SaveToSkinRewritesTheSkinIniWhateverItsLetterCase) {
  const std::string skin = dir.Path() + "Skins/Night/";
  dir.Write("Skins/Night/Skin.ini", "preload=a.skin\r\nk=old\r\n");
  app().shell.skinpath = skin;
  Command("savetoskin;k;v");
  EXPECT_THAT(Names("Skins/Night"), ElementsAre("Skin.ini"));
  EXPECT_EQ(dir.Read("Skins/Night/Skin.ini"), "preload=a.skin\r\nk=v\r\n");
  // The loader, reading the folder again, finds the new value there.
  app().shell.Variables.Remove("k");
  LoadSkinIni();
  EXPECT_EQ(app().shell.Variables.Get("k"), "v");
}

// Writing menu.skin also makes the folder. The new file holds just the setting, with no section
// line above it.
TEST_F(SettingsFileWordsTest, SaveToSkinCreatesSkinIniInAFolderWithoutOne) {
  dir.Write("Skins/Day/menu.skin", "");
  app().shell.skinpath = dir.Path() + "Skins/Day/";
  Command("savetoskin;a;x++y");
  EXPECT_EQ(dir.Read("Skins/Day/skin.ini"), "a=x||y\r\n");
  EXPECT_THAT(Names("Skins/Day"), UnorderedElementsAre("menu.skin", "skin.ini"));
}

TEST_F(SettingsFileWordsTest, SaveToIniFindsTheSettingsFileInAnotherCase) {
  // The exact name has to go first, or it would be found and DW.INI left alone.
  std::filesystem::remove(dir / "dw.ini");
  dir.Write("DW.INI", "a=1\r\n");
  Command("savetoini;b;2");
  EXPECT_EQ(dir.Read("DW.INI"), "a=1\r\nb=2\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "dw.ini"));
}

}  // namespace
}  // namespace dw::test
