// List files and sorting.
#include <filesystem>
#include <sys/stat.h>

#include "shell/App.h"
#include "touchlist/ListFile.h"
#include "touchlist/TouchListFixture.h"

namespace dw::test {
namespace {

// Lists are written to real files in a temporary folder, read back and compared row by row. A list
// file holds the selected index on its first line and then one row per line: a three-letter kind,
// the item and, after "||", its display text. In memory a line break stands in place of the "||".
// Loading replaces the rows, selects the index and queues the click tag for it, so the tests call
// Flush first where they check only the tags of the load. Sorting changes the order of the rows
// but queues nothing.
TEST_F(TouchListTest, SaveListThenLoadListGivesTheSameList) {
  list->AddItem("plain");
  list->SetItem(0, "/m/a.mp3\nA title", "SNG");
  list->AddItem("second");
  list->AddItem("third\nThird");
  list->SetValue(2);
  const std::string file = dir / "custom.lst";
  list->SaveList(file);
  EXPECT_EQ(dir.Read("custom.lst"), "2\r\nSNG/m/a.mp3||A title\r\nLSTsecond\r\nLSTthird||Third\r\n");

  TouchList& other = screen->Add<TouchList>("CL");
  other.LoadList(file);
  EXPECT_EQ(other.Items(), list->Items());
  EXPECT_EQ(other.Value(), 2);
  EXPECT_EQ(other.GetDesc(0), "A title");
  EXPECT_TRUE(other.ListChanged);
  EXPECT_EQ(std::vector<std::string>(other.QueuedEvents().begin(), other.QueuedEvents().end()),
            (std::vector<std::string>{"CLCK2"}));
}

TEST_F(TouchListTest, SaveListOfTheEmptyListWritesOneEmptyLine) {
  list->SaveList(dir / "empty.lst");
  // The empty list still has one row, the empty string, so a blank line follows the index line.
  EXPECT_EQ(dir.Read("empty.lst"), "0\r\n\r\n");
  list->AddItem("x");
  // An index line without usable rows replaces "x" by the empty list. A file of zero bytes is
  // treated differently and keeps the rows.
  list->LoadList(dir / "empty.lst");
  EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
}

TEST_F(TouchListTest, SaveListThroughALinkKeepsTheLinkAndTheMode) {
  const std::string real = dir.Write("lists/real.lst", "0\r\nLSTold\r\n");
  ::chmod(real.c_str(), 0600);
  // The target is relative, so it is resolved from the folder of the link. Saving has to write to
  // lists/real.lst and not put a plain file in the place of my.lst.
  std::filesystem::create_symlink("lists/real.lst", dir / "my.lst");
  list->AddItem("new");
  list->SaveList(dir / "my.lst");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "my.lst"));
  EXPECT_EQ(dir.Read("lists/real.lst"), "0\r\nLSTnew\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // The folder may hold real.lst alone; a helper file left behind by the save would make the count
  // 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "lists"), {}), 1);
}

TEST_F(TouchListTest, LoadListPlain) {
  // Line ends are mixed on purpose: LF, CRLF and a lone CR. The empty line and the one of three
  // blanks give no row, and Carl still starts a row of his own.
  dir.Write("names.txt", "Anna\nBob||mobile\r\n\r\n   \rCarl\n");
  list->AddItem("old");
  list->AddItem("older");
  list->SetValue(1);
  Flush();
  // With true the file has no index line and no kinds: Anna is a row rather than an index, and
  // each row gets the kind LST.
  list->LoadList(dir / "names.txt", true);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTAnna", "LSTBob\nmobile", "LSTCarl"}));
  EXPECT_EQ(list->Value(), 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0"}));
}

TEST_F(TouchListTest, LoadListIndexLineIsReadAsANumberAndClamped) {
  struct Case {
    std::string index;
    int32_t value;
  };
  // Three rows make 2 the highest index, so 99999999999 ends at 2 and -4 at 0. Text that is no
  // number and an empty line give 0.
  const Case cases[] = {{" 1 ", 1}, {"2.6", 2}, {"junk", 0}, {"-4", 0}, {"99999999999", 2}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    dir.Write("l.lst", c.index + "\r\nLSTa\r\nLSTb\r\nLSTc\r\n");
    list->LoadList(dir / "l.lst");
    EXPECT_EQ(list->Max(), 2);
    EXPECT_EQ(list->Value(), c.value);
  }
}

TEST_F(TouchListTest, LoadListOfAMissingFileChangesNothing) {
  list->AddItem("keep");
  list->ListChanged = false;
  list->LoadList(dir / "missing.lst");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTkeep"}));
  EXPECT_FALSE(list->ListChanged);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, LoadListOfAnEmptyFileKeepsTheRows) {
  dir.Write("zero.lst", "");
  list->AddItem("keep");
  list->AddItem("too");
  list->SetValue(1);
  Flush();
  list->LoadList(dir / "zero.lst");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTkeep", "LSTtoo"}));
  // The rows stay, but the load still moves the selection from 1 to 0 and marks the list as
  // changed.
  EXPECT_EQ(list->Value(), 0);
  EXPECT_TRUE(list->ListChanged);
}

TEST_F(TouchListTest, ListFilesThatCannotBeUsedReachTheCaller) {
  Folder("afolder");
  EXPECT_THROW(list->LoadList(dir / "afolder"), std::runtime_error);
  EXPECT_THROW(list->SaveList(dir / "no/such/folder/x.lst"), std::runtime_error);
  EXPECT_THROW(list->SaveList(dir / "afolder"), std::runtime_error);
  // A save that fails must not leave its .new file beside the target.
  EXPECT_FALSE(std::filesystem::exists(dir / "afolder.new"));
}

TEST_F(TouchListTest, ListFilesByWindowsNames) {
  app().shell.drivemap = "E=" + dir.Path();
  // Only a name that starts with a drive letter is translated: E:\Music\a.mp3 becomes Music/a.mp3
  // below the mapped folder. The backslashes in AC\DC and /m/b\c.mp3 belong to the names and must
  // survive loading and saving.
  dir.Write("Lists/Saved.LST", "0\r\nSNGE:\\Music\\a.mp3||A\r\nLSTAC\\DC\r\nSNG/m/b\\c.mp3\r\n");
  list->LoadList("e:\\lists\\saved.lst");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"SNG" + dir.Path() + "Music/a.mp3\nA", "LSTAC\\DC", "SNG/m/b\\c.mp3"}));
  list->SaveList("E:\\Lists\\saved.lst");  // rewrites the file found in another case
  EXPECT_EQ(dir.Read("Lists/Saved.LST"),
            "0\r\nSNG" + dir.Path() + "Music/a.mp3||A\r\nLSTAC\\DC\r\nSNG/m/b\\c.mp3\r\n");
}

TEST_F(TouchListTest, SortListSortsFromStartIgnoringCase) {
  for (const char* s : {"003.Zeta", "001.beta", "002.Alpha", "010.alpha"}) list->AddItem(s);
  list->ListChanged = false;
  list->SortList();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LST001.beta", "LST002.Alpha", "LST003.Zeta", "LST010.alpha"}));
  EXPECT_TRUE(list->ListChanged);

  list->Clear();
  for (const char* s : {"keep", "b", "A", "c"}) list->AddItem(s);
  list->SortList(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTkeep", "LSTA", "LSTb", "LSTc"}));
  // None of these starts may move a row: from 3 there is only the last row to sort, and INT32_MAX
  // lies past the end. A start of -2 is not taken as 0, which would move "keep" behind "c".
  list->SortList(3);
  list->SortList(-2);
  list->SortList(INT32_MAX);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTkeep", "LSTA", "LSTb", "LSTc"}));
  EXPECT_TRUE(Queued().empty());
}

TEST(ListFile, ParseKeepsExactlyTheRowsRead) {
  // The index stays 3 although two rows remain, so parsing does not clamp it to the rows.
  const auto content = ParseListFile({"3", "", "LSTa", "  ", "LSTb||B"}, false);
  EXPECT_EQ(content.index, 3);
  EXPECT_EQ(content.items, (std::vector<std::string>{"LSTa", "LSTb\nB"}));
  EXPECT_TRUE(ParseListFile({"5"}, false).items.empty());
  // A number below the int32_t range stops at INT32_MIN instead of wrapping round.
  EXPECT_EQ(ListIndex("-99999999999"), INT32_MIN);
  EXPECT_EQ(ListIndex("  7  "), 7);
}

}  // namespace
}  // namespace dw::test
