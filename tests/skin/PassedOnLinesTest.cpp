// "F", "J", "M" and "X" lines: movies and picture indicators reach the
// screen, the picture indicators with the code of their screen, and plug-in
// lines reach the plug-in manager.
#include "skin/PassedOnLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "draw/Flash.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLines.h"
#include "skin/SkinText.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using Call = std::pair<std::string, std::string>;

// A fixture that sends raw skin lines through DispatchSkinLine to the fixture's screen and then
// looks at what the line left behind: an entry in the indicator table, an entry in SF, or a
// recorded call to the plug-in loader.
class PassedOnLinesTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // Replaces the loader with a recorder, so loads holds the two arguments of the calls in the
    // order they were made.
    app().command.PluginManager.LoadPlugin = [this](const std::string& name, const std::string& type) {
      loads.emplace_back(name, type);
    };
  }
  // The loop copies each string because the elements of an initializer_list are const, and the
  // copy gives the dispatcher a modifiable one.
  void Lines(const std::string& skinFile, std::initializer_list<std::string> lines) {
    SkinSource source{"", skinFile};
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  const IndicatorItem& LastIndicator() { return screen().IndicatorTable().back(); }
  SkinText text{""};
  std::vector<Call> loads;
};

TEST_F(PassedOnLinesTest, PictureIndicatorsTakeTheCodeOfTheirScreen) {
  // The code follows from the skin file's name in any letter case, and KeepAspect is expected only
  // for the picture viewer when the line brings no code of its own: the last case has the same
  // file but "mine", and gets no aspect.
  struct Case { std::string file; std::string line; std::string code; bool aspect; };
  const std::vector<Case> cases = {
      {"picviewer.skin", "J,10,10,200,200", "\"PICTURE\"", true},
      {"PicViewer.SKIN", "m,10,10,200,200", "\"PICTURE\"", true},
      {"calls.skin", "J,10,10,200,200", "\"COVERART\"", false},
      {"audio_browser3.skin", "M,10,10,200,200", "\"COVERART\"", false},
      {"contactdetails.skin", "j,10,10,200,200", "\"COVERART\"", false},
      {"menu.skin", "J,10,10,200,200", "\"ALBUMART\"", false},
      {"audio_browser4.skin", "M,10,10,200,200", "\"ALBUMART\"", false},
      {"picviewer.skin", "J,10,10,200,200,\"mine\"", "\"mine\"", false},  // its own code stays
  };
  for (const auto& c : cases) {
    Lines(c.file, {c.line});
    const IndicatorItem& ind = LastIndicator();
    EXPECT_EQ(ind.Code, c.code) << c.file << " " << c.line;
    EXPECT_EQ(ind.KeepAspect, c.aspect) << c.file << " " << c.line;
    EXPECT_EQ((std::vector<int32_t>{ind.Left, ind.Top, ind.Width, ind.Height}),
              (std::vector<int32_t>{10, 10, 200, 200}));
  }
  // The table already holds one entry before the first line, so case n sits at index n + 1.
  // Indexes 1 and 3 are therefore the first and third cases, both J lines.
  EXPECT_EQ(screen().IndicatorTable().size(), cases.size() + 1);
  EXPECT_TRUE(screen().IndicatorTable()[1].Fade);
  EXPECT_TRUE(screen().IndicatorTable()[3].Fade);
}

TEST_F(PassedOnLinesTest, PlugInLinesNameOnePlugInOfTheSkin) {
  // Seven lines give three loads. A semicolon separates like a comma and blanks around the name
  // are trimmed, while an absent, empty or blank name and a line with a second field load nothing.
  // The second argument is "menu.skin" although the lines come from audio_player.skin.
  Lines("audio_player.skin", {"X,myplug", "x,  Spaced Name  ", "X;semi", "X,a,b", "X,", "X", "X,   "});
  EXPECT_THAT(loads, ElementsAre(Call{"myplug", "menu.skin"}, Call{"Spaced Name", "menu.skin"},
                                 Call{"semi", "menu.skin"}));
  EXPECT_TRUE(Log().empty());
}

TEST_F(PassedOnLinesTest, FlashLinesReachTheScreenWhole) {
  Size(400, 240, 800, 480);
  Lines("a.skin", {"F,10,10,80,40,\"clock.swf\"", "f,0,0,10,10,\"solid.swf\",solid"});
  // SF has one entry before these lines, so the two movies are at 1 and 2. With the design size
  // doubled on screen, 10,10,80,40 becomes 20,20,160,80.
  ASSERT_EQ(screen().SF.size(), 3u);
  const Flash& movie = *screen().SF[1];
  EXPECT_EQ(movie.Movie(), skin.Path() + "clock.swf");
  EXPECT_EQ((std::vector<double>{movie.Left(), movie.Top(), movie.Width(), movie.Height()}),
            (std::vector<double>{20, 20, 160, 80}));
  EXPECT_FALSE(movie.Visible()) << "until the screen is shown";
  EXPECT_TRUE(movie.Transparent);
  EXPECT_FALSE(screen().SF[2]->Transparent);
}

}  // namespace
}  // namespace dw::test
