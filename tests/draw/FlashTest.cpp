// The Flash host control on a screen: its player from the object factory,
// the copy of the screen behind it, its place and stacking, and the
// commands its movie sends.
#include "draw/Flash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/Runtime.h"
#include "screen/ScreenFixture.h"
#include "support/MoviePlayers.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class FlashTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    app().shell.fastmode = 0;
    platform.Runtime().Messages().SetRecorder(
        [this](const std::string& text, const std::string&, platform::MessageIcon) { boxes.push_back(text); });
  }
  // Layer 4 whose row y has the colour y (its red and green bytes).
  void RowLayer() {
    auto layer = std::make_shared<MemoryBitmap>();
    ASSERT_TRUE(layer->CreateAtSize(800, 480));
    for (int32_t y = 0; y < 480; ++y) {
      int32_t w = 800, h = 1;
      layer->Fill(static_cast<uint32_t>(y), 0, y, w, h);
    }
    screen().DCPic(4, layer);
  }
  // The layer row a pixel of the movie's surface shows.
  static uint32_t Row(const Flash& movie, int x, int y) {
    const uint32_t p = movie.Picture().Pixel(x, y);
    return ((p >> 16) & 0xFFu) | (((p >> 8) & 0xFFu) << 8);
  }

  std::vector<std::string> boxes;
};

TEST_F(FlashTest, TheCopyBehindTheMovieIsTheScreensLayerOneRowDown) {
  RowLayer();
  Flash& movie = screen().NewMovie();
  movie.SetPlace(100, 50, 40, 30);
  movie.MakeTransparent(100, 50);
  EXPECT_EQ(Row(movie, 0, 0), 51u);
  EXPECT_EQ(Row(movie, 39, 29), 80u);
  EXPECT_THAT(boxes, IsEmpty());

  // The bottom row of the screen has nothing below it: the copy stops there.
  Flash& low = screen().NewMovie();
  low.SetPlace(0, 470, 10, 10);
  low.MakeTransparent(0, 470);
  EXPECT_EQ(Row(low, 0, 8), 479u);
  EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(FlashTest, ASolidMovieIsLeftAloneAndAMissingLayerAsksForALowerScreenLimit) {
  Flash& movie = screen().NewMovie();
  movie.SetPlace(0, 0, 20, 20);
  const uint32_t before = movie.Picture().Pixel(5, 5);
  movie.Transparent = false;
  movie.MakeTransparent(0, 0);  // no layer either: nothing is even looked at
  EXPECT_EQ(movie.Picture().Pixel(5, 5), before);
  EXPECT_THAT(boxes, IsEmpty());

  app().screen.Screens = {handle, handle};
  movie.Transparent = true;
  movie.MakeTransparent(0, 0);
  EXPECT_THAT(boxes, ElementsAre("You've ran out of video resources! Please set the screen limit a number lower than: 1"));
  EXPECT_EQ(movie.Picture().Pixel(5, 5), before);
}

TEST_F(FlashTest, ThePlayerHoldsTheMovieAndItsVariablesAndIsSizedToTheControl) {
  Flash& movie = screen().NewMovie();
  EXPECT_EQ(movie.Movie(), "") << "no movie yet";
  movie.SetPlace(10.4, 20.6, 99.5, 50);
  EXPECT_EQ(movie.Bounds(), (platform::Rect{10, 21, 100, 50}));
  EXPECT_DOUBLE_EQ(movie.Left(), 10.4);
  movie.SetMovie("/skins/a/clock.swf");
  EXPECT_EQ(movie.Movie(), "/skins/a/clock.swf");
  EXPECT_EQ(PlayerOf(movie).Width(), 100);
  EXPECT_EQ(PlayerOf(movie).Height(), 50);
  movie.SetVar("TITLE", "x");
  EXPECT_EQ(MovieVar(movie, "TITLE"), "x");
  // The first show sizes the player to the control again.
  movie.SetPlace(0, 0, 30, 40);
  movie.SetVisible(true);
  EXPECT_EQ(PlayerOf(movie).Width(), 30);
  EXPECT_EQ(PlayerOf(movie).Height(), 40);
  EXPECT_EQ(movie.hwnd(), screen().hWnd().id);
}

TEST_F(FlashTest, WithoutAPlayerTheMovieReadsEmptyAndVariablesGoNowhere) {
  platform.Runtime().Objects().Unregister(platform::kMoviePlayerName);
  Flash& movie = screen().NewMovie();
  EXPECT_EQ(movie.Player(), nullptr);
  movie.SetMovie("/m.swf");
  movie.SetVar("A", "1");
  EXPECT_EQ(movie.Movie(), "");
}

TEST_F(FlashTest, TheMoviesCommandsReachTheHostWithTheirParameterEvenWhenEmpty) {
  Flash& movie = screen().NewMovie();
  std::vector<std::string> heard;
  movie.FlashCommand = [&](std::string& c, std::string& p) { heard.push_back(c + "|" + p); };
  PlayerOf(movie).SendCommand("play", "");
  PlayerOf(movie).SendCommand("vol+", "buttondown");
  EXPECT_THAT(heard, ElementsAre("play|", "vol+|buttondown"));
}

TEST_F(FlashTest, ZOrderOnePutsTheMovieBehindTheScreensOtherControls) {
  Flash& movie = screen().NewMovie();
  movie.ZOrder(1);
  EXPECT_EQ(screen().Window().Controls().front(), &movie);
  movie.ZOrder(0);
  EXPECT_EQ(screen().Window().Controls().back(), &movie);
}

}  // namespace
}  // namespace dw::test
