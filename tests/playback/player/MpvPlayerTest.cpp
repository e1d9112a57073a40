// The libmpv adapter's own duties: the play list file, ends of tracks,
// restarts, the command whitelist, label texts, broken files and shutdown.
#include <gtest/gtest.h>

#include <mpv/client.h>

#include <clocale>
#include <filesystem>

#include "draw/DimmerWindow.h"
#include "platform/system/MpvLibrary.h"
#include "playback/MpvFixture.h"
#include "support/ProcessCounts.h"
#include "shell/Text.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

using MpvPlayerTest = test::MpvFixture;

std::vector<std::string> FileLines(const test::TempDir& dir, const std::string& name) {
  return text::SplitLines(dir.Read(name));
}

// The play list file's lines made from the adapter's list.
std::vector<std::string> ListLines(PlayerAdapter& p) {
  // Builds what the file should hold, in list order. A label line comes only before entries that
  // have a tag, and its length is written as 0 whatever an imported list said.
  std::vector<std::string> out{"#EXTM3U"};
  for (int32_t i = 0; i < p.GetPlaylistLength(); ++i) {
    if (!p.Tag(i, "").empty()) out.push_back("#EXTINF:0," + p.Tag(i, ""));
    out.push_back(p.list(i));
  }
  return out;
}

// One of mpv's own numbers for the adapter's open handle.
double MpvNumber(MpvPlayer& p, const char* name) {
  // Stays -1 when there is no handle or mpv cannot give the property, a value none of the volume
  // checks would accept.
  double value = -1;
  if (p.Handle()) platform::Mpv()->get_property(p.Handle(), name, MPV_FORMAT_DOUBLE, &value);
  return value;
}

std::string MpvText(MpvPlayer& p, const char* name) {
  std::string text;
  if (!p.Handle()) return text;
  // The string belongs to mpv's allocator, so it is copied and then given back with mpv's own
  // free. A null result leaves the text empty.
  if (char* v = platform::Mpv()->get_property_string(p.Handle(), name)) {
    text = v;
    platform::Mpv()->free(v);
  }
  return text;
}

using test::OpenDescriptorCount;

TEST_F(MpvPlayerTest, BeforeItsHandleOpensTheAdapterAnswersFromItsOwnState) {
  MpvPlayer& p = Start();
  ASSERT_EQ(p.Handle(), nullptr) << "start opens no handle";
  p.AddItem(Wav("a.wav", 3000));
  p.AddItem(Wav("b.wav", 3000));
  p.SetVolume(51);
  p.SetEQ(0, 10);
  p.SetEQEnabled(true);
  p.Repeat(true);
  p.SetPlaylistPos(1);
  p.SetTrackPosition(1000);
  p.StopTrack();
  // Set again after the stop. Pausing and moving the cursor afterwards leave this position alone,
  // so 1000 is still reported below and is where playing begins.
  p.SetTrackPosition(1000);
  p.Pause();
  p.FastForward();
  p.NextTrack();  // past the end, repeat: the top
  EXPECT_TRUE(p.Running());
  EXPECT_EQ(p.Status(), "STOPPED");
  EXPECT_EQ(p.GetPlaylistLength(), 2);
  EXPECT_EQ(p.GetPlaylistPos(), 0);
  EXPECT_EQ(p.list(1), dir / "b.wav");
  EXPECT_EQ(p.GetVolume(), 51);
  EXPECT_EQ(p.GetEQ(0), 10);
  EXPECT_EQ(p.GetTrackPosition(), 1000);
  EXPECT_EQ(p.GetTrackLength(), 0);
  EXPECT_THROW(p.Khz(), std::exception);
  // Moves the cursor only. NextTrack had wrapped it from 1 to 0, and this brings it back to 1
  // without opening a handle.
  p.ExCMD("cuenext");
  EXPECT_EQ(p.GetPlaylistPos(), 1);
  EXPECT_EQ(p.Handle(), nullptr) << "nothing above needs mpv";

  // Playing does: the handle opens at once, with what was set meanwhile.
  p.ExCMD("play");
  ASSERT_NE(p.Handle(), nullptr);
  EXPECT_EQ(p.Status(), "PLAYING");
  // The adapter's volume runs from 0 to 255 and mpv's from 0 to 100, so 51 must arrive as 20.
  EXPECT_NEAR(MpvNumber(p, "volume"), 51 * 100.0 / 255, 0.01);
  EXPECT_NE(MpvText(p, "af").find("equalizer"), std::string::npos) << MpvText(p, "af");
  // Loading goes on after play returns and the length stays 0 until mpv knows the file, so the
  // position is read only after this wait.
  ASSERT_TRUE(Until([&] { return p.GetTrackLength() > 0; }));
  EXPECT_EQ(p.GetPlaylistPos(), 1);
  EXPECT_GE(p.GetTrackPosition(), 1000) << "from the position asked for while stopped";
}

TEST_F(MpvPlayerTest, TheLoopOpensTheHandleOnceTheLibraryIsIn) {
  MpvPlayer& p = Start();
  p.SetVolume(102);
  // The program loads the library on a thread once its first screen shows.
  const platform::MpvPreload preload;
  // No call on the player asks for playback here. Waiting runs the loop, which opens the handle
  // once the library is loaded, and the volume set earlier is carried over: 102 of 255 is 40
  // percent.
  ASSERT_TRUE(Until([&] { return p.Handle() != nullptr; }));
  EXPECT_NEAR(MpvNumber(p, "volume"), 40.0, 0.01);
  EXPECT_EQ(p.Status(), "STOPPED");
  EXPECT_TRUE(p.Running());
}

TEST_F(MpvPlayerTest, AShutdownBeforeTheHandleOpensLeavesNothingBehind) {
  { const platform::MpvPreload preload; }  // joined: the library is in, its notice due at once
  ASSERT_TRUE(platform::MpvLibraryLoaded());
  // Counted once the library is loaded, so descriptors that loading itself opens are not mistaken
  // for leftovers of the player.
  const size_t descriptors = OpenDescriptorCount();
  Start();
  player.reset();  // destroyed before the loop opened its handle
  EXPECT_EQ(OpenDescriptorCount(), descriptors);

  MpvPlayer& p = Start();
  p.Shutdown();
  EXPECT_FALSE(p.Running());
  // Gives the loop time to deliver the notice that the library is in, which must not open a handle
  // for a player already shut down.
  RunFor(200ms);
  EXPECT_EQ(p.Handle(), nullptr) << "a player shut down opens no handle";
  EXPECT_EQ(OpenDescriptorCount(), descriptors);

  bool hide = false;
  p.start(hide);
  EXPECT_TRUE(Until([&] { return p.Handle() != nullptr; })) << "started again, it opens";
}

TEST_F(MpvPlayerTest, TheVersionIsKeptForTheNextStartOfTheSameLibrary) {
  std::string version;
  // Polls, as the file may be written after GetVersion has returned. The version is captured by
  // reference, so the helper compares with whatever it holds at the time of the call.
  const auto kept = [&] {
    return Until([&] { return dir.Read("mpv-version.txt").find("version=" + version + "\n") != std::string::npos; });
  };
  {
    MpvPlayer& first = Start();
    version = first.GetVersion();  // nothing kept: read from the library file
    EXPECT_EQ(version.rfind("mpv ", 0), 0u) << version;
    EXPECT_TRUE(kept());
  }

  MpvPlayer& second = Start();
  EXPECT_EQ(second.GetVersion(), version);
  EXPECT_EQ(second.Handle(), nullptr) << "the kept version needs no handle";

  // The first line looks like a proper entry, so accepting the file in part would give "mpv 9".
  // The stray bytes after it must make the whole file count as damaged.
  dir.Write("mpv-version.txt", "version=mpv 9\n\x01\xff");
  MpvPlayer& third = Start();
  EXPECT_EQ(third.GetVersion(), version) << "a damaged file is not believed";
  EXPECT_TRUE(kept()) << "and is mended";
}

TEST_F(MpvPlayerTest, EveryListChangeIsInThePlayListFileWhenTheCallReturns) {
  MpvPlayer& p = Start();
  Wav("one.wav", 500);
  Wav("mix/B.wav", 500);
  Wav("mix/a.WAV", 500);
  Wav("mix/sub/deep.wav", 500);
  dir.Write("mix/readme.txt", "x");
  Wav("two.wav", 500);
  // The names are relative to the list's own folder and come out as full paths. The labels are
  // kept, but their lengths 1 and 2 are not.
  dir.Write("list.m3u", "#EXTM3U\r\n#EXTINF:1,Second song\r\ntwo.wav\r\n#EXTINF:2,One\r\none.wav\r\n");

  p.AddItem(dir / "one.wav");
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  p.AddItem(dir / "list.m3u");
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  // A folder adds the audio files directly in it, sorted without regard to case: a.WAV comes
  // before B.wav, while the text file and the subfolder's deep.wav are left out.
  p.AddItem(dir / "mix");
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  // A path that does not exist is still listed. It is found out only when its turn to play comes.
  p.AddItem(dir / "missing.wav");
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  // Written out in full because the comparisons above only show that the file and the adapter
  // agree, not that either is right.
  EXPECT_EQ(FileLines(dir, "winamp.m3u"),
            (std::vector<std::string>{"#EXTM3U", dir / "one.wav", "#EXTINF:0,Second song", dir / "two.wav",
                                      "#EXTINF:0,One", dir / "one.wav", dir / "mix/a.WAV", dir / "mix/B.wav",
                                      dir / "missing.wav"}));
  // The imported list's header line must not be copied into the middle of the file.
  EXPECT_EQ(dir.Read("winamp.m3u").find("\r\n#EXTM3U"), std::string::npos);
  EXPECT_NE(dir.Read("winamp.m3u").find("#EXTM3U\r\n"), std::string::npos);

  p.DelItem(0);
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  p.SavePlaylist(dir / "copy.m3u");
  EXPECT_EQ(dir.Read("copy.m3u"), dir.Read("winamp.m3u"));
  p.ClearPlaylist();
  EXPECT_EQ(dir.Read("winamp.m3u"), "#EXTM3U\r\n");
  // A whole new list at once takes each path as adding it alone would.
  p.AddItem(dir / "one.wav");
  p.ReplacePlaylist({dir / "two.wav", dir / "list.m3u", dir / "mix"});
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
  EXPECT_EQ(FileLines(dir, "winamp.m3u"),
            (std::vector<std::string>{"#EXTM3U", dir / "two.wav", "#EXTINF:0,Second song", dir / "two.wav",
                                      "#EXTINF:0,One", dir / "one.wav", dir / "mix/a.WAV", dir / "mix/B.wav"}));
  // Nothing is left behind by the atomic writes.
  size_t files = 0;
  // Counts regular files only, so the mix and appdata folders do not add to the seven.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_TRUE(std::filesystem::is_empty(dir / "appdata"));
  EXPECT_EQ(files, 7u);  // dw.ini mpv.conf one two list winamp copy
}

TEST_F(MpvPlayerTest, ASelfNamingListAndALineEndAreWarnedAbout) {
  MpvPlayer& p = Start();
  Wav("a.wav", 500);
  // The entry naming the list itself is dropped with one warning instead of being followed again,
  // and a.wav before it is still added.
  dir.Write("self.m3u", "a.wav\r\nself.m3u\r\n");
  p.AddItem(dir / "self.m3u");
  EXPECT_EQ(p.GetPlaylistLength(), 1);
  EXPECT_EQ(LogCount("WARNING!"), 1u);
  // A line end inside a name would become two lines in the play list file and read back as two
  // entries, so the path is refused.
  p.AddItem("a\nb.mp3");
  EXPECT_EQ(p.GetPlaylistLength(), 1);
  EXPECT_EQ(LogCount("WARNING!"), 2u);
  EXPECT_EQ(FileLines(dir, "winamp.m3u"), ListLines(p));
}

TEST_F(MpvPlayerTest, ANewAdapterAndARestartFindTheSameListStoppedAtTheTop) {
  {
    MpvPlayer& first = Start();
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) first.AddItem(Wav(name, 3000));
    int32_t index = 2;
    first.PlayItem(index);
    // The third entry is really playing when the adapter is replaced, so the stopped state and
    // cursor 0 below cannot be left over from an idle player.
    ASSERT_TRUE(Until([&] { return first.GetTrackLength() > 0; }));
  }
  MpvPlayer& p = Start();  // the first one is shut down by its replacement
  EXPECT_EQ(p.GetPlaylistLength(), 3);
  EXPECT_EQ(p.list(2), dir / "c.wav");
  EXPECT_EQ(p.Status(), "STOPPED");
  EXPECT_EQ(p.GetPlaylistPos(), 0);

  // The same object must also come back: start after Shutdown reads the list again and does not
  // resume playing.
  p.Shutdown();
  EXPECT_FALSE(p.Running());
  bool hide = false;
  p.start(hide);
  EXPECT_TRUE(p.Running());
  EXPECT_EQ(p.GetPlaylistLength(), 3);
  EXPECT_EQ(p.Status(), "STOPPED");
}

TEST_F(MpvPlayerTest, ExCmdRunsOnlyItsOwnWords) {
  MpvPlayer& p = Start();
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) p.AddItem(Wav(name, 3000));
  const std::string marker = dir / "x";
  p.ExCMD("run /bin/touch " + marker);
  // A command started in the background would need a moment to create the marker, so its absence
  // is checked after a wait.
  RunFor(300ms);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(LogCount("WARNING! PLAYER: command not supported: run /bin/touch"), 1u);

  // The cue words move the cursor and leave the player stopped, unlike "play", which is accepted
  // in capitals too.
  p.ExCMD("cuenext");
  EXPECT_EQ(p.GetPlaylistPos(), 1);
  EXPECT_EQ(p.Status(), "STOPPED");
  p.ExCMD("cueprev");
  EXPECT_EQ(p.GetPlaylistPos(), 0);
  p.ExCMD("PLAY");
  EXPECT_EQ(p.Status(), "PLAYING");
  p.ExCMD("pause");
  EXPECT_EQ(p.Status(), "PAUSED");
  p.ExCMD("next");
  EXPECT_EQ(p.GetPlaylistPos(), 1);
  p.ExCMD("stop");
  EXPECT_EQ(p.Status(), "STOPPED");
  // Still the one warning from "run", so none of the words since then was refused.
  EXPECT_EQ(LogCount("WARNING!"), 1u);
}

TEST_F(MpvPlayerTest, LengthRateAndNameComeFromMpv) {
  MpvPlayer& p = Start();
  EXPECT_EQ(p.getName(), "mpv");
  EXPECT_EQ(p.GetVersion().rfind("mpv ", 0), 0u) << p.GetVersion();
  EXPECT_TRUE(p.ListSupport());
  EXPECT_FALSE(p.TagSupport());
  p.AddItem(Wav("three.wav", 3000));
  ASSERT_TRUE(test::SoxTone(dir / "tone.mp3", 3, 44100));
  ASSERT_TRUE(test::SoxTone(dir / "tone.ogg", 2, 22050));
  p.AddItem(dir / "tone.mp3");
  p.AddItem(dir / "tone.ogg");
  EXPECT_THROW(p.Khz(), std::exception);  // nothing loaded
  struct Case {
    int32_t entry;
    int32_t lengthMs;
    const char* khz;
  };
  // The rate is given in whole kilohertz with the rest cut off or rounded away: 44100 becomes "44"
  // and 22050 becomes "22".
  for (const Case& c : {Case{0, 3000, "8"}, Case{1, 3000, "44"}, Case{2, 2000, "22"}}) {
    int32_t index = c.entry;
    p.PlayItem(index);
    ASSERT_TRUE(Until([&] { return p.GetTrackLength() > 0; })) << c.entry;
    // Paused so that a file of two or three seconds cannot end while its length and rate are being
    // checked.
    p.Pause();
    EXPECT_NEAR(p.GetTrackLength(), c.lengthMs, 50) << c.entry;
    std::string khz;
    // Khz throws until mpv knows the rate, so an exception here means "not yet" and the wait goes
    // on.
    ASSERT_TRUE(Until([&] {
      try {
        khz = p.Khz();
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }));
    EXPECT_EQ(khz, c.khz);
  }
}

TEST_F(MpvPlayerTest, ABrokenFileIsSkipped) {
  MpvPlayer& p = Start();
  // Thirty bytes end inside the WAV header, before any sound data, so the file exists but cannot
  // be played.
  p.AddItem(dir.Write("broken.wav", test::WavBytes(1000).substr(0, 30)));
  p.AddItem(Wav("good.wav", 10000));
  int32_t index = 0;
  p.PlayItem(index);
  // The cursor alone could move before the good file has loaded. A length above 0 shows that it
  // did.
  ASSERT_TRUE(Until([&] { return p.GetPlaylistPos() == 1 && p.GetTrackLength() > 0; }));
  EXPECT_EQ(p.Status(), "PLAYING");
  EXPECT_EQ(LogCount("WARNING! PLAYER: cannot play: " + dir / "broken.wav"), 1u);

  // A list of nothing but broken files stops after one round.
  p.ClearPlaylist();
  p.AddItem(dir / "broken.wav");
  p.AddItem(dir / "missing.wav");
  // Repeat would send the cursor round for good if failures were not counted. The player has to
  // give up once every entry has failed.
  p.Repeat(true);
  p.PlayItem(index = 0);
  EXPECT_TRUE(Until([&] { return p.Status() == "STOPPED"; }));
  // Shows that the stop lasts and is not just a moment between two attempts.
  RunFor(300ms);
  EXPECT_EQ(p.Status(), "STOPPED");
}

TEST_F(MpvPlayerTest, AnAudioOutputThatDoesNotOpenStopsThePlayerAtTheFirstFile) {
  // An output that cannot open makes every file fail, which must be told apart from a broken file:
  // skipping would run through the whole list for nothing.
  dir.Write("mpv.conf", "ao=nosuchoutput\n");
  std::vector<ErrorScrCall> screens;
  app().draw.Dimmer.OnErrorScr = [&](const ErrorScrCall& call) { screens.push_back(call); };
  MpvPlayer& p = Start();
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) p.AddItem(Wav(name, 3000));
  p.ExCMD("play");
  ASSERT_TRUE(Until([&] { return LogCount("ERROR: PLAYER: ") > 0; })) << Log();
  // Time enough for a wrong skip to the next entry to show in the cursor.
  RunFor(500ms);
  EXPECT_EQ(p.Status(), "STOPPED");
  EXPECT_EQ(p.GetPlaylistPos(), 0) << "not skipped on through the list";
  EXPECT_EQ(LogCount("ERROR: PLAYER: the audio output \"nosuchoutput\" does not open"), 1u) << Log();
  EXPECT_EQ(LogCount("cannot play"), 0u) << Log();
  ASSERT_EQ(screens.size(), 1u) << "the error screen says it";
  EXPECT_NE(screens[0].Message.find("\"nosuchoutput\" does not open"), std::string::npos) << screens[0].Message;

  // The next song logs again; the screen said it already.
  p.ExCMD("next");
  p.ExCMD("play");
  // Waits for the second log entry, so the count of error screens is taken after the second
  // failure has been handled.
  ASSERT_TRUE(Until([&] { return LogCount("ERROR: PLAYER: ") > 1; })) << Log();
  RunFor(500ms);
  EXPECT_EQ(screens.size(), 1u) << "one error screen, not one a song";
}

TEST_F(MpvPlayerTest, AfterShutdownEveryMemberIsHarmless) {
  MpvPlayer& p = Start();
  p.AddItem(Wav("a.wav", 3000));
  int32_t index = 0;
  p.PlayItem(index);
  p.Shutdown();
  // A second shutdown must do nothing, since an owner may shut the player down before destroying
  // it.
  p.Shutdown();
  EXPECT_FALSE(p.Running());
  EXPECT_EQ(p.Status(), "STOPPED");
  p.Play();
  p.Pause();
  p.NextTrack();
  p.PrevTrack();
  p.FastForward();
  p.FastRewind();
  p.SetTrackPosition(1000);
  p.SetVolume(10);
  p.SetEQEnabled(true);
  p.SetEQ(1, 1);
  p.ExCMD("play");
  p.PlayItem(index);
  // The position 1000 set above is not kept, in contrast to a player that is running but has no
  // handle yet.
  EXPECT_EQ(p.GetTrackPosition(), 0);
  EXPECT_EQ(p.GetTrackLength(), 0);
  EXPECT_EQ(p.Status(), "STOPPED");
  EXPECT_THROW(p.Kbps(), std::exception);
  // Runs the loop once more so that a late event for the closed handle would show up within this
  // test.
  RunFor(100ms);
}

TEST_F(MpvPlayerTest, StartsUnderANonCNumberLocale) {
  // libmpv refuses to create a handle unless LC_NUMERIC is "C", and C.UTF-8 is a different name
  // even though its numbers look the same.
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  MpvPlayer& p = Start();
  p.AddItem(Wav("a.wav", 3000));
  p.Play();  // opens the handle
  // Passing null only asks for the current locale. The answer is copied because the next setlocale
  // call may overwrite it, and the locale is put back before the checks so later tests are
  // unaffected.
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_NE(p.Handle(), nullptr);
  EXPECT_EQ(p.Status(), "PLAYING");
  EXPECT_EQ(numeric, "C");
}

class MpvTrackEndTest : public test::MpvFixture {
 protected:
  void SetUp() override { Prepare(true); }
};

TEST_F(MpvTrackEndTest, TheNextEntryFollowsTheRulesAndTheListStays) {
  struct Case {
    const char* name;
    bool repeat, shuffle;
  };
  for (const Case& c : {Case{"neither", false, false}, Case{"repeat", true, false}, Case{"shuffle", false, true}}) {
    SCOPED_TRACE(c.name);
    MpvPlayer& p = Start();
    // The list outlives each player in its file, so without this the second case would start with
    // the entries of the first.
    p.ClearPlaylist();
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) p.AddItem(Wav(name, 2000));
    p.Repeat(c.repeat);
    p.Shuffle(c.shuffle);
    // Starting at the last entry lets its end decide at once: without repeat or shuffle the player
    // stops there, with repeat it goes on at entry 0.
    int32_t index = 2;
    p.PlayItem(index);
    if (!c.repeat && !c.shuffle) {
      // The last entry ends: stopped, the cursor kept.
      EXPECT_TRUE(Until([&] { return p.Status() == "STOPPED"; }));
      EXPECT_EQ(p.GetPlaylistPos(), 2);
    } else if (c.repeat) {
      EXPECT_TRUE(Until([&] { return p.GetPlaylistPos() == 0; }));
      p.StopTrack();
    } else {
      // Draws go on while the list keeps its order.
      int changes = 0;
      int32_t last = p.GetPlaylistPos();
      Until([&] {
        // Counts moves to a different entry, so a draw that picks the same one again is not
        // counted. The result of the wait is ignored, as the check on the count reports a timeout.
        if (p.GetPlaylistPos() != last) ++changes, last = p.GetPlaylistPos();
        return changes >= 3;
      });
      EXPECT_GE(changes, 3);
      p.StopTrack();
    }
    // Shuffle and repeat choose the next index only. The entries themselves must stay in the order
    // in which they were added.
    EXPECT_EQ(p.list(0), dir / "a.wav");
    EXPECT_EQ(p.list(1), dir / "b.wav");
    EXPECT_EQ(p.list(2), dir / "c.wav");
  }
}

}  // namespace
}  // namespace dw
