// "enter" with a typed file name, in a scratch folder: the playlist saved
// under it, the browser's selected file renamed to it, and the confirmed
// deletion of the selected file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KeyboardEnterFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// Gives the calling screen a shown browser list over a scratch folder. The purposes act on the row
// selected there, not on anything on the keyboard screen, so a test writes its files, calls Select
// and then Enter.
class KeyboardFilePurposes : public KeyboardEnterWordTest {
 protected:
  void SetUp() override {
    KeyboardEnterWordTest::SetUp();
    dl = &calling->Window().Add<TouchList>("DL");
    calling->DL = dl;
    calling->ShowDL = true;
    dl->FileTypes = "*.*";
  }
  // The browser shows the folder "files/" with the row of name selected.
  void Select(const std::string& name) {
    // Setting the path fills the list, so files have to be written before Select is called to be
    // found as rows.
    dl->SetPath(dir / "files/");
    // Max() is the last row's index, not the count, hence the `<=`.
    for (int32_t r = 0; r <= dl->Max(); ++r)
      if (text::IEquals(dl->GetItem(r), name)) dl->SetValue(r);
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on with the
    // wrong row selected.
    ASSERT_TRUE(text::IEquals(dl->Text(), name)) << name;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t r = 0; r <= dl->Max(); ++r) rows.push_back(dl->GetItem(r));
    return rows;
  }

  TouchList* dl = nullptr;
};

TEST_F(KeyboardFilePurposes, RenameFileGivesTheSelectedFileTheTypedNameAndShowsTheFolderAgain) {
  dir.Write("files/a.txt", "A");
  Select("a.txt");
  EXPECT_EQ(Enter("renamefile", "b.txt"), StageResult::ExitPath);
  EXPECT_FALSE(fs::exists(dir / "files/a.txt"));
  EXPECT_EQ(dir.Read("files/b.txt"), "A");
  // The list is read again without a new Select, so this holds only if the rename itself refreshed
  // the rows.
  EXPECT_THAT(Rows(), Contains(::testing::StrCaseEq("b.txt")));
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(KeyboardFilePurposes, RenameFileNeverReplacesAFileOfTheNewName) {
  dir.Write("files/a.txt", "A");
  dir.Write("files/b.txt", "B");
  dir.Write("files/C.TXT", "C");
  // "b.txt" matches an existing file exactly, "c.txt" matches C.TXT except for case. Both count as
  // taken, even on a file system that would keep the two spellings apart.
  for (const char* name : {"b.txt", "c.txt"}) {
    SCOPED_TRACE(name);
    ClearLog();
    Select("a.txt");
    Enter("renamefile", name);
    EXPECT_THAT(Log(), ElementsAre(StartsWith("WARNING! renamefile: ")));
  }
  EXPECT_EQ(dir.Read("files/a.txt"), "A");
  EXPECT_EQ(dir.Read("files/b.txt"), "B");
  EXPECT_EQ(dir.Read("files/C.TXT"), "C");
  // A name differing only in letter case renames the file itself.
  Select("a.txt");
  // The clash check ignores case, so a.txt would clash with itself here. This rename has to be
  // exempt from it.
  Enter("renamefile", "A.txt");
  EXPECT_EQ(dir.Read("files/A.txt"), "A");
}

TEST_F(KeyboardFilePurposes, TypedNamesThatWouldLeaveTheFolderAreRefused) {
  dir.Write("files/a.txt", "A");
  fs::create_directories(dir / "files/d");
  app().shell.playlistpath = dir / "lists/";
  fs::create_directories(dir / "lists");
  // Both purposes build a path from typed text, so each goes through the same four names. The
  // backslash is refused even on systems where it is an ordinary character.
  for (const char* purpose : {"renamefile", "savelist"}) {
    for (const char* name : {"../x", "d/x", "d\\x", ".."}) {
      SCOPED_TRACE(std::string(purpose) + " " + name);
      ClearLog();
      Select("a.txt");
      Enter(purpose, name);
      // ElementsAre asks for exactly one warning, which names the purpose, so a refused name must
      // not also run into a second error.
      EXPECT_THAT(Log(), ElementsAre(std::string("WARNING! ") + purpose +
                                     ": a typed file name may not hold \"/\", \"\\\" or \"..\""));
    }
  }
  EXPECT_EQ(dir.Read("files/a.txt"), "A");
  EXPECT_TRUE(fs::is_empty(dir / "files/d"));
  EXPECT_FALSE(fs::exists(dir / "x"));
  // Where "../x" would land if savelist joined it to "lists/" and added its extension. The line
  // above checks the same for renamefile.
  EXPECT_FALSE(fs::exists(dir / "x.m3u"));
  EXPECT_TRUE(fs::is_empty(dir / "lists"));
}

TEST_F(KeyboardFilePurposes, DeleteFileTakesFilesAndLinksButKeepsFolders) {
  dir.Write("files/a.txt", "A");
  dir.Write("kept.txt", "K");
  // The link's target lies outside the browsed folder, so a deletion that followed the link would
  // show as a lost kept.txt.
  fs::create_symlink(dir / "kept.txt", dir / "files/link.txt");
  fs::create_directories(dir / "files/sub");
  dir.Write("files/sub/inner.txt", "I");

  Select("a.txt");
  // For a deletion the typed text has no meaning; the selected row alone names the file.
  EXPECT_EQ(Enter("deletefile", "ignored"), StageResult::ExitPath);
  EXPECT_FALSE(fs::exists(dir / "files/a.txt"));
  EXPECT_THAT(Rows(), Not(Contains(::testing::StrCaseEq("a.txt"))));

  Select("link.txt");
  Enter("deletefile", "");
  // is_symlink looks at the link itself, where exists would follow it to kept.txt.
  EXPECT_FALSE(fs::is_symlink(dir / "files/link.txt"));
  EXPECT_EQ(dir.Read("kept.txt"), "K");

  Select("sub");
  Enter("deletefile", "");
  // The folder and its content stay, and the empty log below shows that this refusal, unlike a
  // refused rename, is silent.
  EXPECT_EQ(dir.Read("files/sub/inner.txt"), "I");
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(KeyboardFilePurposes, WithoutABrowserListOnTheCallingScreenNoFileIsTouched) {
  dir.Write("files/a.txt", "A");
  Select("a.txt");
  // The DL pointer and the selected row stay valid; the flag alone has to stop both purposes.
  calling->ShowDL = false;
  Enter("renamefile", "b.txt");
  Enter("deletefile", "");
  EXPECT_EQ(dir.Read("files/a.txt"), "A");
  EXPECT_FALSE(fs::exists(dir / "files/b.txt"));
}

TEST_F(KeyboardFilePurposes, SaveListWritesThePlaylistInThePlaylistFolder) {
  // No slash at the end here, while the test of refused names sets "lists/" with one. The file has
  // to land inside the folder either way.
  app().shell.playlistpath = dir / "lists";
  fs::create_directories(dir / "lists");
  app().player.PlaylistPaths = {"/music/a.mp3", "/music/b.mp3"};
  // The second title is empty, so its song gets a path line without an #EXTINF line before it.
  app().player.PlaylistTitles = {"A", ""};
  EXPECT_EQ(Enter("savelist", "trip"), StageResult::ExitPath);
  EXPECT_EQ(dir.Read("lists/trip.m3u"), "#EXTM3U\r\n#EXTINF:0,A\r\n/music/a.mp3\r\n/music/b.mp3\r\n");
  // A name that already ends in the extension, in any letter case, does not get a second one.
  Enter("savelist", "Drive.M3U");
  EXPECT_TRUE(fs::exists(dir / "lists/Drive.M3U"));
  // No name, no file.
  Enter("savelist", "");
  EXPECT_FALSE(fs::exists(dir / "lists/.m3u"));
  EXPECT_THAT(Log(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
