// Scrolling a list fills in the titles of the rows in view, and only those:
// the browser list's untitled file rows, the play list's rows whose cached
// title is empty.
#include <gmock/gmock.h>

#include "screen/ListEventFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Scrolls a list with the "SCRL" tag and checks which titles were looked up and what the rows
// became. The lookup hook notes its arguments in asked and answers from the file name alone, so
// the results don't depend on real tags. View() sets the rows in view without a real scroll.
// Titles that were found stay in the rows, and for the play list also in PlaylistTitles, so a test
// that scrolls again must restore both or expect fewer questions.
class ListTitles : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    app().shell.useid3 = 1;
    // A question is noted as path, "tags" or "names", format and extension setting, joined by "|".
    // The answer for "/m/one.mp3" is "T-one.mp3"; a name beginning with "untitled" gets an empty
    // one, which counts as no title found.
    app().screen.Lists.GetMediaTitle = [this](const std::string& path, bool tags, const std::string& format,
                                              int16_t ext) {
      asked.push_back(path + "|" + (tags ? "tags" : "names") + "|" + format + "|" + std::to_string(ext));
      const size_t slash = path.rfind('/');
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      return name.starts_with("untitled") ? std::string() : "T-" + name;
    };
  }
  // Rows top to top + lines - 1 are in view (the list's label rows).
  static void View(TouchList& list, int32_t top, int32_t lines) {
    // LastRow counts from the top row: View(list, 1, 6) stores 1 and 5.
    list.View.TopIndex = top;
    list.View.LastRow = lines - 1;
  }
  std::vector<std::string> asked;
};

TEST_F(ListTitles, BrowserRowsInViewWithoutTitleBecomeSongsWithTheirTitle) {
  TempDir files;
  // The row says "loud.mp3" but the file is "Loud.mp3". The question must use the spelling on
  // disk, while the row keeps its own value and gains the title after a line feed.
  files.Write("music/Loud.mp3", "x");
  DL().SetPath(files.Path() + "music/");
  app().shell.showid3browse = true;
  app().shell.id3browseformat = "%artist% - %title%";
  DL().ShowExt = 0;
  // Between the two rows out of view stand the ones that must be left alone: a folder, a row that
  // already has a title, a shortcut and a DBL row. The LST row is looked up and becomes an SNG
  // row.
  Fill(DL(), {"SNGabove.mp3", "DIRfolder", "LSTloud.mp3", "SNGnamed.mp3\nGiven", "BRW/x\nShortcut", "DBLlib.mp3",
              "SNGuntitled.mp3", "SNGlast.mp3", "SNGbelow.mp3"});
  View(DL(), 1, 6);  // rows 1 to 7 (the row after the last full one counts)
  Forget();
  Tag(DL(), "SCRL");
  EXPECT_THAT(Calls(), ElementsAre("idle DL_Scrolled"));
  const std::string music = files.Path() + "music/";
  EXPECT_THAT(asked, ElementsAre(music + "Loud.mp3|tags|%artist% - %title%|0", music + "untitled.mp3|tags|%artist% - %title%|0",
                                 music + "last.mp3|tags|%artist% - %title%|0"));
  EXPECT_EQ(DL().Items(), (std::vector<std::string>{"SNGabove.mp3", "DIRfolder", "SNGloud.mp3\nT-Loud.mp3",
                                                    "SNGnamed.mp3\nGiven", "BRW/x\nShortcut", "DBLlib.mp3",
                                                    "SNGuntitled.mp3", "SNGlast.mp3\nT-last.mp3", "SNGbelow.mp3"}));
  // Titled rows are not asked again; a file without a title is.
  asked.clear();
  // The second scroll finds two of the three rows titled, so just the failed one is asked again.
  Tag(DL(), "SCRL");
  EXPECT_THAT(asked, ElementsAre(music + "untitled.mp3|tags|%artist% - %title%|0"));
}

// In lazy mode a scroll ends at the first title found, but an empty answer doesn't end it. Both
// scrolls therefore ask for the untitled row and then for one more, which makes the four
// questions.
TEST_F(ListTitles, TheLazyBrowserFillsOneRowPerScroll) {
  app().shell.lazytag = true;
  DL().SetPath("/nowhere/");
  Fill(DL(), {"SNGuntitled.mp3", "SNGa.mp3", "SNGb.mp3"});
  View(DL(), 0, 5);
  for (const char* expected : {"SNGa.mp3\nT-a.mp3", "SNGb.mp3\nT-b.mp3"}) {
    Tag(DL(), "SCRL");
    // The type takes up three characters, so expected[3] is the first letter of the value: 'a'
    // means row 1, otherwise row 2.
    EXPECT_EQ(DL().Items()[expected[3] == 'a' ? 1 : 2], expected);
  }
  EXPECT_EQ(DL().Items()[2], "SNGb.mp3\nT-b.mp3");
  EXPECT_EQ(asked.size(), 4u);  // the untitled row is asked on each scroll
}

TEST_F(ListTitles, PlayListRowsGetTheirCachedOrLookedUpTitle) {
  auto& player = app().player;
  // Here a row and its path share the same index, unlike the radio presets, which lie one place
  // further on.
  player.PlaylistPaths = {"/m/one.mp3", "/m/two.mp3", "/m/three.mp3", "/m/untitled.mp3", "/m/five.mp3"};
  player.PlaylistTitles = {"", "Known", "", "", ""};
  app().shell.showid3playlist = true;
  app().shell.id3listformat = "%title%";
  app().shell.showextensions = false;
  struct Case {
    const char* name;
    bool numbers;
    std::vector<std::string> rows;
  };
  // The number is the row index plus one, so row 2 becomes "3.T-three.mp3". It is added only when
  // a looked-up title is written: "two" and "untitled" keep their text.
  const Case cases[] = {
      {"numbered", true, {"LST1.T-one.mp3", "LSTtwo", "LST3.T-three.mp3", "LSTuntitled", "LSTfive"}},
      {"without numbers", false, {"LSTT-one.mp3", "LSTtwo", "LSTT-three.mp3", "LSTuntitled", "LSTfive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().shell.listnumbers = c.numbers;
    // The round before stored its titles here, and rows with a cached title would not be asked
    // again.
    player.PlaylistTitles = {"", "Known", "", "", ""};
    asked.clear();
    Fill(PL(), {"LSTone", "LSTtwo", "LSTthree", "LSTuntitled", "LSTfive"});
    // Three lines put rows 0 to 3 in view, counting the one after the last full row. Row 4 has no
    // title either but must not be asked.
    View(PL(), 0, 3);
    Forget();
    Tag(PL(), "SCRL");
    EXPECT_THAT(Calls(), IsEmpty());  // no idle call
    EXPECT_THAT(asked, ElementsAre("/m/one.mp3|tags|%title%|0", "/m/three.mp3|tags|%title%|0",
                                   "/m/untitled.mp3|tags|%title%|0"));
    EXPECT_EQ(PL().Items(), c.rows);
    // Titles are cached without the number, so the expected cache is the same in both cases.
    EXPECT_EQ(player.PlaylistTitles, (std::vector<std::string>{"T-one.mp3", "Known", "T-three.mp3", "", ""}));
  }
}

// Unlike the lazy browser, the play list stops after one question even when the answer is empty.
// The row at the top is asked again on the next scroll, and the rows below it are not reached.
TEST_F(ListTitles, TheLazyPlayListLooksUpOneRowPerScrollFoundOrNot) {
  auto& player = app().player;
  player.PlaylistPaths = {"/m/untitled.mp3", "/m/two.mp3", "/m/three.mp3"};
  player.PlaylistTitles = {"", "", ""};
  app().shell.lazytag = true;
  Fill(PL(), {"LSTa", "LSTb", "LSTc"});
  View(PL(), 0, 5);
  Tag(PL(), "SCRL");
  EXPECT_THAT(asked, ElementsAre("/m/untitled.mp3|names||-1"));
  Tag(PL(), "SCRL");
  EXPECT_THAT(asked, ElementsAre("/m/untitled.mp3|names||-1", "/m/untitled.mp3|names||-1"));
}

TEST_F(ListTitles, NoTitleIsLookedUpWhenTheSettingOrTheSourceForbidsIt) {
  auto& player = app().player;
  player.PlaylistPaths = {"/m/a.mp3", "/m/b.mp3"};
  player.PlaylistTitles = {"", ""};
  Fill(PL(), {"LSTa", "LSTb"});
  DL().SetPath("/nowhere/");
  Fill(DL(), {"SNGa.mp3", "SNGb.mp3"});
  struct Case {
    const char* name;
    int16_t useid3;
    bool radio, xm, sr;
    bool browserAsks;
  };
  // useid3 at 0 silences both lists. An active radio or satellite source silences the play list
  // alone, since its rows are then not files, and the browser still asks for its two rows.
  const Case cases[] = {
      {"useid3 0", 0, false, false, false, false},
      {"radio", 1, true, false, false, true},
      {"xm", 1, false, true, false, true},
      {"sirius", 1, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().shell.useid3 = c.useid3;
    app().radio.RadioIsActive = c.radio;
    app().radio.XMIsActive = c.xm;
    app().radio.SRIsActive = c.sr;
    asked.clear();
    Tag(PL(), "SCRL");
    EXPECT_THAT(asked, IsEmpty());
    Tag(DL(), "SCRL");
    EXPECT_EQ(asked.size(), c.browserAsks ? 2u : 0u);
    // The scroll gave these rows titles; without fresh ones the next case would ask nothing.
    Fill(DL(), {"SNGa.mp3", "SNGb.mp3"});
  }
  // A play list of one row is never looked up.
  app().radio = {};
  Fill(PL(), {"LSTa"});
  asked.clear();
  Tag(PL(), "SCRL");
  EXPECT_THAT(asked, IsEmpty());
}

}  // namespace
}  // namespace dw::test
