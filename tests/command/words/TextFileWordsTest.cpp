// "writetofile" and "addtofile": a label's text as one CR LF line in a
// text file, found under the data folder without regard to case, written
// only into ordinary files and never half.
#include "command/words/TextFileWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "support/ChildProcess.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

// The fixture puts a stub in place of the label service. The stub notes each request and answers
// by code, so a test can compare both what a word asked for and the bytes that reached the disk.
// The notes pile up in one list over all commands of a test, so a test that checks single commands
// has to clear it between them.
class TextFileWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Hooks().LabelText = [this](const std::string& code, const std::string& format) {
      asked.push_back(code + " " + format);
      // "multi" answers with a text of two lines and "code" with a single x, which makes a written
      // line three bytes long with its CR LF. Other codes come back in brackets, so the file
      // itself shows which code was asked for, even an empty one.
      return code == "multi" ? std::string("a\r\nb") : code == "code" ? std::string("x") : "[" + code + "]";
    };
  }
  void Command(const std::string& text) { Run("\"" + text + "\""); }
  // Lists whatever is in the folder, so a temporary file left behind makes the comparison fail.
  // Directory order is unspecified, so a folder with more than one entry has to be compared
  // without order.
  std::vector<std::string> Names(const std::string& sub) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir / sub)) out.push_back(e.path().filename().string());
    return out;
  }
  std::vector<std::string> asked;
};

TEST_F(TextFileWordsTest, AddAppendsALineAndWriteReplacesTheFile) {
  // The first command finds no file and creates it; the second has to append.
  Command("addtofile;out.txt;code");
  Command("addtofile;out.txt;code");
  EXPECT_EQ(dir.Read("out.txt"), "x\r\nx\r\n");
  Command("writetofile;out.txt;code");
  EXPECT_EQ(dir.Read("out.txt"), "x\r\n");
  Command("writetofile;out.txt;code");
  EXPECT_EQ(dir.Read("out.txt"), "x\r\n");
  // One request for each of the four commands. Without a format field the format is still passed,
  // as an empty pair of quotes.
  EXPECT_THAT(asked, ElementsAre("code \"\"", "code \"\"", "code \"\"", "code \"\""));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(TextFileWordsTest, TheLineIsTheLabelTextInItsQuotedFormatOnOneLine) {
  // CR and LF each become one space, so "a\r\nb" is written as "a", two spaces and "b". A command
  // without a code still asks, with an empty code, and writes the answer.
  const struct {
    const char* cmd;
    const char* asked;
    const char* bytes;
  } cases[] = {
      {"writetofile;f.txt;multi", "multi \"\"", "a  b\r\n"},
      {"writetofile;f.txt;TRACKNAME;%title%", "TRACKNAME \"%title%\"", "[TRACKNAME]\r\n"},
      {"writetofile;f.txt", " \"\"", "[]\r\n"},
      {"writetofile;f.txt;caf\xC3\xA9", "caf\xC3\xA9 \"\"", "[caf\xC3\xA9]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    asked.clear();
    Command(c.cmd);
    EXPECT_THAT(asked, ElementsAre(c.asked));
    EXPECT_EQ(dir.Read("f.txt"), c.bytes);
  }
  // Without a label service the text counts as empty, and the file is still replaced.
  Hooks().LabelText = nullptr;
  Command("writetofile;f.txt;code");
  EXPECT_EQ(dir.Read("f.txt"), "\r\n") << "no labels yet: an empty line";
}

TEST_F(TextFileWordsTest, PathsAreTakenAsTheSystemFindsFiles) {
  // Both existing files are empty, so a single append gives the same three bytes for old and new
  // files alike.
  dir.Write("Sub/keep.txt", "");
  dir.Write("Drive/Logs/old.txt", "");
  // Drive letter C stands for the Drive folder: "c:\logs\new.txt" becomes Drive/Logs/new.txt, with
  // the existing spelling of Logs.
  app().shell.drivemap = "C=" + dir.Path() + "Drive";
  const struct {
    const char* field;
    const char* file;  // under the test folder
  } cases[] = {
      {"sub\\out.txt", "Sub/out.txt"},
      {"SUB/KEEP.TXT", "Sub/keep.txt"},
      {"c:\\logs\\new.txt", "Drive/Logs/new.txt"},
      {"C:/LOGS/OLD.TXT", "Drive/Logs/old.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Command(std::string("addtofile;") + c.field + ";code");
    EXPECT_EQ(dir.Read(c.file), "x\r\n");
  }
  const std::string absolute = dir / "abs.txt";
  Command("writetofile;" + absolute + ";code");
  EXPECT_EQ(dir.Read("abs.txt"), "x\r\n");
  // A second file such as KEEP.TXT beside keep.txt would show up here.
  EXPECT_THAT(Names("Sub"), UnorderedElementsAre("keep.txt", "out.txt"));
  EXPECT_THAT(Names("Drive/Logs"), UnorderedElementsAre("old.txt", "new.txt"));
}

TEST_F(TextFileWordsTest, WhatCannotBeWrittenGetsNothingAndKeepsWhatItHad) {
  dir.Write("folder/inside.txt", "in");
  // Opening a FIFO for writing normally waits for a reader, so a word that opened it without
  // looking at its type could hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  const std::string readOnly = dir.Write("ro.txt", "old\r\n");
  // The folder stays writable, so replacing the file by a rename would still work. The read-only
  // mode of the file itself has to be respected.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  for (const char* verb : {"writetofile", "addtofile"}) {
    for (const char* target : {"folder", "fifo", "ro.txt", "missing/out.txt", "", "/dev/null"}) {
      SCOPED_TRACE(std::string(verb) + " " + target);
      Command(std::string(verb) + ";" + target + ";code");
      EXPECT_EQ(dir.Read("ro.txt"), "old\r\n");
      EXPECT_EQ(dir.Read("folder/inside.txt"), "in");
      EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
      EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
  }
  // The exact list also shows that the folder "missing" was not created on the way to out.txt.
  EXPECT_THAT(Names(""), UnorderedElementsAre("dw.ini", "debug.txt", "folder", "fifo", "ro.txt"));
  EXPECT_THAT(Names("folder"), ElementsAre("inside.txt"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

TEST_F(TextFileWordsTest, AFolderThatMayNotBeChangedKeepsTheOldFileAndNoCopy) {
  dir.Write("locked/out.txt", "old\r\n");
  // Without write permission on the folder no entry can be created or renamed in it, although
  // out.txt itself could still be written in place.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Root is not bound by mode bits, so the commands run in a child that is told to obey them.
  const int code = RunInChild({.obeyFileModes = true}, [&] {
    Command("addtofile;locked/out.txt;code");
    Command("writetofile;locked/out.txt;code");
    return 0;
  });
  // The permissions come back before the first assertion, so a failure cannot leave a folder whose
  // contents cannot be removed.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read("locked/out.txt"), "old\r\n");
  EXPECT_THAT(Names("locked"), ElementsAre("out.txt"));
}

TEST_F(TextFileWordsTest, AGoodWriteKeepsTheFilesModeAndFollowsALink) {
  const std::string file = dir.Write("shared/out.txt", "old\r\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("shared/out.txt", dir / "link.txt");
  Command("addtofile;link.txt;code");
  EXPECT_EQ(dir.Read("shared/out.txt"), "old\r\nx\r\n");
  // A rename onto the link's own path would have put an ordinary file in its place.
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  // A newly created file would get default permissions, so the old mode has to survive both
  // appending and replacing.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  Command("writetofile;shared/out.txt;code");
  EXPECT_EQ(dir.Read("shared/out.txt"), "x\r\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(Names("shared"), ElementsAre("out.txt"));
}

TEST_F(TextFileWordsTest, AFileBeyondTheBoundIsLeftAsItIs) {
  // The bound is compared with the size before the append. One byte over it is refused, while a
  // file of exactly the bound still takes the three bytes of "x\r\n" and ends above it.
  const std::string big(kMaxAddToFileBytes + 1, 'b');
  dir.Write("big.txt", big);
  Command("addtofile;big.txt;code");
  EXPECT_EQ(fs::file_size(dir / "big.txt"), big.size());
  dir.Write("edge.txt", std::string(kMaxAddToFileBytes, 'e'));
  Command("addtofile;edge.txt;code");
  EXPECT_EQ(fs::file_size(dir / "edge.txt"), kMaxAddToFileBytes + 3);
}

TEST_F(TextFileWordsTest, MissingFieldsAndHugeNamesWriteNothing) {
  // Far longer than a file name may be on Linux, so the system refuses it both as a file and as a
  // folder.
  const std::string longName(10000, 'n');
  for (const std::string& cmd : {std::string("writetofile;"), std::string("addtofile;"), std::string("addtofile;;code"),
                                 "addtofile;" + longName + ";code", "writetofile;" + longName + "/x;code"}) {
    SCOPED_TRACE(cmd.substr(0, 30));
    ClearLog();
    Command(cmd);
    EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
    EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
  }
  EXPECT_THAT(Names(""), UnorderedElementsAre("dw.ini", "debug.txt"));
}

}  // namespace
}  // namespace dw::test
