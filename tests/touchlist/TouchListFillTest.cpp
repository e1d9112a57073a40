// Filling a browser list from real folders: listing, shortcuts, going in and
// out, DVD folders and playlists.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchListFixture.h"

namespace dw::test {
namespace {

// Browser lists are filled from real folders below a temporary directory, and the tests then walk
// through them with SetPath, GoIn and GoOut. SetPath builds the rows from FileTypes and the shell
// settings as they are at that moment, so a change to either shows only after the next listing.
// GoIn acts on the selected row, which is why tests select first and flush the queued tags before
// checking those of the next step. While a playlist is open, path() is empty and the shared
// ListFolder remembers the way back. The helpers build a sample folder and find or select rows by
// their full text.
class TouchListFill : public TouchListTest {
 protected:
  // The music folder of the listing checks.
  std::string Music() {
    const std::string music = Folder("music");
    for (const char* f : {"a.MP3", "b.Wma", "c.txt", "README"}) dir.Write(std::string("music/") + f, "x");
    // A folder whose name ends like a song. The listing shows it as an SNG row, not as a DIR row.
    Folder("music/x.mp3");
    Folder("music/rock");
    return music;
  }

  // The text to find is the whole row: kind, item and, if there is one, the line break and display
  // text. The result is -1 when no row matches.
  int32_t IndexOf(const std::string& item) const {
    const auto& rows = list->Items();
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int32_t>(it - rows.begin());
  }

  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the old
  // selection. The Flush drops the tags of the selection itself, so a later Queued() shows only
  // what followed.
  void Select(const std::string& item) {
    const int32_t i = IndexOf(item);
    ASSERT_GE(i, 0) << item;
    list->SetValue(i);
    Flush();
  }
};

TEST_F(TouchListFill, FolderListingOrderAndKinds) {
  const std::string music = Music();
  dir.Write("music/browse.dwl", dir.Path() + "films;My films\r\n");
  list->FileTypes = "mp3,wma";
  list->SetPath(music);
  // Shortcuts come first, then the up entry, folders and files. A file row carries the re-cased
  // name itself (a.MP3 shows as A.mp3), while a folder row keeps the name on disk and adds the
  // re-cased one as display text.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BRW" + dir.Path() + "films\nMy films", "DIR..", "DIRrock\nRock",
                                              "SNGA.mp3", "SNGB.wma", "SNGX.mp3"}));
  // The shortcut, the up entry and rock count as folders; x.mp3 does not, since it is listed as a
  // song.
  EXPECT_EQ(list->DirCount, 3);
  EXPECT_EQ(list->path(), music);
  // The shortcut sorts before the up entry, so row 0 stays selected.
  EXPECT_EQ(list->Value(), 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0", "SCRL"}));
  EXPECT_TRUE(list->ListChanged);
  EXPECT_EQ(list->Source, 0);
}

TEST_F(TouchListFill, FileTypesCompareWholeExtensions) {
  struct Case {
    std::string fileTypes;
    std::vector<std::string> rows;
  };
  const std::string folder = Folder("types");
  for (const char* f : {"a.mp3", "b.MPC", "notes.m", "c.mp", "d.", "noext"}) dir.Write(std::string("types/") + f, "x");
  // Blanks, a leading dot and case in FileTypes do not matter. The comparison is of whole
  // extensions: "m" takes notes.m but not a.mp3. "*.*" takes "d." with its empty extension but not
  // "noext", which has no dot, and an empty FileTypes takes no files.
  const Case cases[] = {
      {app().shell.audiofiles, {"DIR..", "SNGA.mp3", "SNGB.mpc"}},
      {" .mp3 , MPC ", {"DIR..", "SNGA.mp3", "SNGB.mpc"}},
      {"*.*", {"DIR..", "SNGA.mp3", "SNGB.mpc", "SNGC.mp", "SNGD.", "SNGNotes.m"}},
      {"", {"DIR.."}},
      {"m", {"DIR..", "SNGNotes.m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileTypes);
    list->FileTypes = c.fileTypes;
    list->SetPath(folder);
    EXPECT_EQ(Rows(), c.rows);
  }
}

TEST_F(TouchListFill, NamesShowAsOnDiskWithNoformat) {
  const std::string music = Music();
  app().shell.noformat = true;
  list->FileTypes = "mp3";
  list->SetPath(music);
  // With names left as they are on disk, the folder row has nothing different to show and so
  // carries no display text.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "DIRrock", "SNGa.MP3", "SNGx.mp3"}));
}

TEST_F(TouchListFill, HiddenEntriesAndNamesWithLineBreaksAreLeftOut) {
  const std::string folder = Folder("hidden");
  dir.Write("hidden/.secret.mp3", "x");
  Folder("hidden/.config");
  // A line break separates item and display text within a row, so such a name could not be told
  // apart from a row with a title.
  dir.Write("hidden/two\nlines.mp3", "x");
  dir.Write("hidden/ok.mp3", "x");
  list->FileTypes = "mp3";
  list->SetPath(folder);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGOk.mp3"}));
}

TEST_F(TouchListFill, PathLetSelectsTheRowBelowTheUpEntry) {
  const std::string video = Folder("m/Video");
  dir.Write("m/Video/clip.avi", "x");
  list->FileTypes = "*.*";
  // The path is given without its final "/", and path() returns it with one.
  list->SetPath(dir.Path() + "m/Video");
  EXPECT_EQ(list->path(), video);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGClip.avi"}));
  // The up entry is in row 0, so the first real entry below it is selected. Where the up entry is
  // the only row, the selection stays at 0.
  EXPECT_EQ(list->Value(), 1);
  EXPECT_EQ(list->View.SelRow, 1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK1", "SCRL"}));
}

TEST_F(TouchListFill, RootHasNoUpEntry) {
  list->SetPath("/");
  EXPECT_EQ(list->path(), "/");
  EXPECT_NE(Rows().front(), "DIR..");
  EXPECT_EQ(list->Value(), 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0", "SCRL"}));
}

TEST_F(TouchListFill, AnyOtherFolderHasAnUpEntryUnlessHidedots) {
  // The folder does not exist. The list still takes its path and offers the up entry, so the user
  // can get out again.
  const std::string missing = dir.Path() + "x/";
  list->SetPath(missing);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
  EXPECT_EQ(list->DirCount, 1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0", "SCRL"}));

  app().shell.hidedots = true;
  list->SetPath(Music());
  list->FileTypes = "mp3";
  const auto rows = Rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "DIR.."), 0);
  // GoOut still works without the up entry.
  EXPECT_TRUE(list->GoOut());
  EXPECT_EQ(list->path(), dir.Path());
}

TEST_F(TouchListFill, PathLetWithDriveLetterAndBackslashes) {
  const std::string video = Folder("Video");
  dir.Write("Video/a.avi", "x");
  app().shell.drivemap = "D=" + dir.Path();
  list->FileTypes = "avi";
  // With D mapped to the temporary directory, D:\Video becomes Video/ below it, and path() holds
  // the translated form.
  list->SetPath("D:\\Video");
  EXPECT_EQ(list->path(), video);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGA.avi"}));
}

TEST_F(TouchListFill, EmptyPathLetKeepsTheRows) {
  list->AddItem("keep");
  // Set to something other than 0 so that the reset shows: an empty path leaves the rows alone but
  // still puts Source back to 0.
  list->Source = 2;
  list->SetPath("");
  EXPECT_EQ(list->path(), "");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTkeep"}));
  EXPECT_EQ(list->Source, 0);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListFill, GoInAndOutKeepsTheFolderJustLeftSelected) {
  const std::string music = Folder("music");
  Folder("music/rock");
  Folder("music/Rock2");
  dir.Write("music/a.MP3", "x");
  list->FileTypes = "mp3";
  list->SetPath(music);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "DIRrock\nRock", "DIRRock2", "SNGA.mp3"}));
  // One folder row has a display text and the other has none, since Rock2 already looks as it
  // would be shown. GoIn has to reach the name on disk from both.
  for (const std::string name : {"rock\nRock", "Rock2"}) {
    SCOPED_TRACE(name);
    Select("DIR" + name);
    EXPECT_TRUE(list->GoIn());
    EXPECT_EQ(list->path(), name == "Rock2" ? music + "Rock2/" : music + "rock/");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0", "SCRL"}));
    Flush();
    EXPECT_TRUE(list->GoOut());
    EXPECT_EQ(list->path(), music);
    // The row is looked up afresh after going out: rock is in row 1 and Rock2 in row 2. The second
    // case tells a remembered folder from the default selection of row 1.
    const int32_t at = IndexOf("DIR" + name);
    EXPECT_EQ(list->Value(), at);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK" + std::to_string(at), "SCRL"}));
  }
  // The up entry goes out.
  Select("DIRrock\nRock");
  ASSERT_TRUE(list->GoIn());
  list->SetValue(0);
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path(), music);
  // The path of a file row is the file on disk.
  EXPECT_EQ(FindOnDisk(list->path(), list->GetItem(IndexOf("SNGA.mp3"))), music + "a.MP3");
}

TEST_F(TouchListFill, GoInFindsNamesReCasedOutsideAscii) {
  const std::string music = Folder("music");
  // The literal is split because "c" is a hexadecimal digit: written in one piece, the escape \xA9
  // would run on into "cole".
  Folder("music/\xC3\xA9" "cole");  // "école" shows as "École"
  list->SetPath(music);
  Select("DIR\xC3\xA9" "cole\n\xC3\x89" "cole");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path(), music + "\xC3\xA9" "cole/");
  EXPECT_TRUE(list->GoOut());
  // The selection returns to the row of the folder just left, whose display text has the capital
  // letter while the name on disk does not.
  EXPECT_EQ(list->GetDesc(list->Value()), "\xC3\x89" "cole");
}

TEST_F(TouchListFill, FoldersDifferingOnlyInCaseEachOpenTheirOwn) {
  const std::string music = Folder("music");
  // This needs a file system that tells case apart; otherwise the three names would be a single
  // folder.
  for (const char* name : {"rock", "ROCK", "Rock"}) dir.Write(std::string("music/") + name + "/" + name + ".mp3", "x");
  list->FileTypes = "mp3";
  list->SetPath(music);
  for (const std::string name : {"rock", "ROCK", "Rock"}) {
    SCOPED_TRACE(name);
    const auto rows = Rows();
    // The match is on the exact name on disk, which must end the row or be followed by the line
    // break before the display text. A search by display text would not do, as it is "Rock" for
    // all three.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) {
      return r.rfind("DIR" + name, 0) == 0 && (r.size() == name.size() + 3 || r[name.size() + 3] == '\n');
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(list->GetDesc(static_cast<int32_t>(row - rows.begin())), "Rock");  // all show alike
    list->SetValue(static_cast<int32_t>(row - rows.begin()));
    Flush();
    ASSERT_TRUE(list->GoIn());
    EXPECT_EQ(list->path(), music + name + "/");
    EXPECT_EQ(list->GetItem(1), ProperCase(name + ".mp3"));
    Flush();
    ASSERT_TRUE(list->GoOut());
    EXPECT_EQ(list->Value(), row - rows.begin());  // the very row left
  }
}

TEST_F(TouchListFill, GoOutAtTheRootGoesNowhere) {
  list->SetPath("/");
  Flush();
  const auto rows = Rows();
  // There is no folder above the root, so the call reports false and leaves path, rows and queue
  // untouched.
  EXPECT_FALSE(list->GoOut());
  EXPECT_EQ(list->path(), "/");
  EXPECT_EQ(Rows(), rows);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListFill, PathLimitKeepsABrowserInItsStartFolder) {
  const std::string music = Music();
  struct Case {
    std::string tag;
    bool pathlimit;
    bool goesOut;
  };
  std::string upper = music;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // Only one combination holds the browser back: pathlimit is on and Tag names the current folder,
  // whatever its case and with or without the final "/". DEFAULT, an empty Tag or another folder
  // sets no limit here.
  const Case cases[] = {
      {upper, true, false},
      {music.substr(0, music.size() - 1), true, false},  // the folder named without its "/"
      {upper, false, true},
      {"DEFAULT", true, true},
      {"default", true, true},
      {dir.Path(), true, true},
      {"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    app().shell.pathlimit = c.pathlimit;
    list->Tag = c.tag;
    // Each case starts from the music folder again, because the one before may have gone out to
    // its parent.
    list->SetPath(music);
    EXPECT_EQ(list->GoOut(), c.goesOut);
    EXPECT_EQ(list->path(), c.goesOut ? dir.Path() : music);
  }
}

TEST_F(TouchListFill, PathLimitReadsTheScreensBrowserList) {
  const std::string music = Music();
  TouchList& custom = screen->Add<TouchList>("CL");
  // The start folder is set on the fixture's list, not on custom. Custom is held back all the
  // same, and let go once that list's Tag changes.
  list->Tag = music;
  custom.SetPath(music);
  EXPECT_FALSE(custom.GoOut());
  list->Tag = "DEFAULT";
  EXPECT_TRUE(custom.GoOut());
}

TEST_F(TouchListFill, DvdFolderOpensIntoItsVideoFolderAndLeavesAsOne) {
  const std::string films = Folder("films");
  Folder("films/Dvd1/VIDEO_TS");
  dir.Write("films/Dvd1/VIDEO_TS/VIDEO_TS.IFO", "x");
  dir.Write("films/Dvd1/VIDEO_TS/VTS_01_1.VOB", "x");
  Folder("films/Other");
  list->FileTypes = "mp3";
  list->SetPath(films);
  Select("DIRDvd1");
  EXPECT_TRUE(list->GoIn());
  // One GoIn goes down two levels, through Dvd1 straight into its VIDEO_TS folder.
  EXPECT_EQ(list->path(), films + "Dvd1/VIDEO_TS/");
  // The IFO file is listed although FileTypes asks only for mp3, and the VOB file beside it is
  // left out.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGVideo_ts.ifo"}));
  Flush();
  EXPECT_TRUE(list->GoOut());
  // Going out climbs both levels again and selects Dvd1, so the user does not meet the folder
  // between them.
  EXPECT_EQ(list->path(), films);
  EXPECT_EQ(list->GetItem(list->Value()), "Dvd1");
}

TEST_F(TouchListFill, ShortcutsOpenTheirFolder) {
  const std::string music = Music();
  const std::string films = Folder("films");
  dir.Write("films/f.mp3", "x");
  Folder("Series");
  app().shell.drivemap = "F=" + dir.Path();
  // Of the four lines, the one without ";" gives no row. The drive letter in F:\Series is already
  // translated when the row is made, and a shortcut to a missing folder is still listed.
  dir.Write("music/browse.dwl", dir.Path() + "films;My films\nno separator here\nF:\\Series;Series\n" + dir.Path() +
                                    "gone;Gone\n");
  list->FileTypes = "mp3";
  list->SetPath(music);
  // Three shortcuts, the up entry and rock make 5.
  EXPECT_EQ(list->DirCount, 5);
  EXPECT_EQ(IndexOf("BRWno separator here"), -1);
  const auto rows = Rows();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.starts_with("BRW"); }), 3);

  Select("BRW" + dir.Path() + "films\nMy films");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path(), films);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGF.mp3"}));

  list->SetPath(music);
  Select("BRW" + dir.Path() + "Series\nSeries");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path(), dir.Path() + "Series/");

  // A shortcut to a missing folder shows the current folder again.
  list->SetPath(music);
  Select("BRW" + dir.Path() + "gone\nGone");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path(), music);
  // The full listing is back: three shortcuts, the up entry, rock, A.mp3 and X.mp3 are seven rows,
  // so the last index is 6.
  EXPECT_EQ(list->Max(), 6);
}

TEST_F(TouchListFill, PlaylistsOpenOnlyFromRowsWithATitle) {
  const std::string music = Folder("music");
  app().shell.drivemap = "C=" + dir.Path();
  // The playlist opens with a UTF-8 byte order mark, which must not hide the #EXTM3U line, and
  // mixes CRLF and LF line ends.
  dir.Write("music/MIX.M3U",
            "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:123,Song One\r\n/m/one.mp3\r\n# note\r\nC:\\Music\\two.mp3\r\n\r\n"
            "#EXTINF:5\nthree.mp3\n");
  dir.Write("music/other.mp3", "x");
  list->FileTypes = "mp3,m3u";
  list->SetPath(music);
  ASSERT_EQ(Rows(), (std::vector<std::string>{"DIR..", "SNGMix.m3u", "SNGOther.mp3"}));

  // Without a display text a row is played, not opened, whatever its extension.
  Select("SNGMix.m3u");
  EXPECT_FALSE(list->GoIn());
  EXPECT_EQ(list->path(), music);
  EXPECT_TRUE(Queued().empty());

  // Both rows now have a display text. Other.mp3 still does not open because it is no playlist, so
  // a title alone is not enough.
  list->SetItem(1, "Mix.m3u\nMix", "SNG");
  list->SetItem(2, "Other.mp3\nOther", "SNG");
  list->SetValue(2);
  Flush();
  EXPECT_FALSE(list->GoIn());

  list->SetValue(1);
  Flush();
  EXPECT_TRUE(list->GoIn());
  // Inside a playlist there is no current folder. ListFolder holds the playlist's path with its
  // name as on disk, MIX.M3U, although the row said Mix.m3u.
  EXPECT_EQ(list->path(), "");
  EXPECT_EQ(app().touchlist.ListFolder, music + "MIX.M3U");
  // The text after the comma of #EXTINF titles the next file only, so two.mp3 has none. A line
  // without a comma, #EXTINF:5, becomes the title as it stands. Other comments and blank lines
  // give no rows.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"SNG/m/one.mp3\nSong One", "SNG" + dir.Path() + "Music/two.mp3",
                                              "SNGthree.mp3\n#EXTINF:5"}));
  EXPECT_EQ(list->DirCount, 0);
  EXPECT_EQ(list->Value(), 0);
  // Opening a playlist queues only the scroll tag, even though the selection moves from row 1 to
  // row 0.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCRL"}));
  Flush();

  EXPECT_TRUE(list->GoOut());
  EXPECT_EQ(list->path(), music);
  EXPECT_EQ(app().touchlist.ListFolder, "");
  EXPECT_EQ(list->Value(), 1);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK1", "SCRL"}));
}

TEST_F(TouchListFill, CommentOnlyPlaylistGivesTheEmptyList) {
  const std::string music = Folder("music");
  dir.Write("music/notes.m3u", "#EXTM3U\n# nothing here\n");
  list->FileTypes = "m3u";
  list->SetPath(music);
  list->SetItem(1, "Notes.m3u\nNotes", "SNG");
  list->SetValue(1);
  // A playlist that can be read but names no files still counts as opened, unlike one that is
  // missing.
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
}

TEST_F(TouchListFill, PlaylistThatCannotBeOpened) {
  const std::string music = Folder("music");
  Folder("music/sub");
  list->SetPath(music);
  // Row 1 was the folder sub; it is overwritten with a playlist that does not exist on disk.
  list->SetItem(1, "missing.m3u\nMissing", "SNG");
  list->SetValue(1);
  Flush();
  // The result is false, yet path and ListFolder have already changed to the playlist and the rows
  // are gone. That state is what lets GoOut find the way back.
  EXPECT_FALSE(list->GoIn());
  EXPECT_EQ(list->path(), "");
  EXPECT_EQ(app().touchlist.ListFolder, music + "missing.m3u");
  EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
  EXPECT_TRUE(Queued().empty());
  // Going out returns to the playlist's folder.
  EXPECT_TRUE(list->GoOut());
  EXPECT_EQ(list->path(), music);
}

TEST_F(TouchListFill, RowsThatOpenNothing) {
  list->AddItem("station");
  EXPECT_FALSE(list->GoIn());
  // An iPod genre opens its artists; without a loaded database there are none.
  list->SetItem(0, "Rock", "IPG");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->Items(), (std::vector<std::string>{""}));
  list->SetItem(0, "station", "");
  list->AddItem("folder");
  list->SetItem(1, "rock", "DIR");
  list->SetValue(1);
  // Value() still says 1 while only row 0 is left, so GoIn has to check the selection against the
  // rows before it uses it.
  list->RemoveItem(1);  // the selection now lies past the end
  EXPECT_FALSE(list->GoIn());
  EXPECT_EQ(list->path(), "");
}

TEST_F(TouchListFill, UnreadableFoldersGiveAPartialList) {
  const std::string file = dir.Write("plain.txt", "x");
  // The path names a plain file. It is treated like a folder with nothing to list, and only the up
  // entry appears.
  list->SetPath(file);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
  list->SetPath(dir.Path() + "missing/deeper");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
  if (::geteuid() != 0) {  // permissions do not bind the superuser
    const std::string locked = Folder("locked");
    // The shortcut file lies inside the folder that is about to be closed, so it must give no row
    // either.
    dir.Write("locked/browse.dwl", "/x;X\n");
    ::chmod(locked.c_str(), 0);
    list->SetPath(locked);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
    ::chmod(locked.c_str(), 0755);
  }
}

TEST_F(TouchListFill, VideoShuffleMixesTheListing) {
  const std::string folder = Folder("clips");
  // The numbers run from 100 to 129, all of the same width, so sorting by text and by number give
  // the same order.
  for (int i = 0; i < 30; ++i) dir.Write("clips/c" + std::to_string(100 + i) + ".avi", "x");
  list->FileTypes = "avi";
  list->SetPath(folder);
  const auto sorted = Rows();
  ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  // Shuffling needs both this flag and the videoshuffle setting; the next listing has only the
  // flag and stays sorted.
  app().touchlist.VideoIsActive = true;
  list->SetPath(folder);
  EXPECT_EQ(Rows(), sorted);  // videoshuffle off
  app().shell.videoshuffle = true;
  list->SetPath(folder);
  const auto shuffled = Rows();
  // Every row must still be there exactly once; only the order may differ.
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), sorted.begin(), sorted.end()));
  // With 30 files, a shuffle that lands on the sorted order by chance is too unlikely to matter.
  EXPECT_NE(shuffled, sorted);
}

TEST_F(TouchListFill, EmptyPathFillsFromTheProgramFolder) {
  // A DIR row in a list that shows no folder counts from the program's folder.
  list->SetItem(0, "nowhere-" + std::to_string(::getpid()), "DIR");
  EXPECT_TRUE(list->GoIn());
  EXPECT_EQ(list->path().front(), '/');
  EXPECT_EQ(list->path().back(), '/');
  EXPECT_EQ(Rows(), (std::vector<std::string>{"DIR.."}));
}

}  // namespace
}  // namespace dw::test
