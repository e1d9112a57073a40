// A screen's embedded program placed from the skin's design rectangle: the
// scaling and rounding, the screen's position, and every reason to place
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "support/WindowScene.h"

namespace dw {
namespace {

// Table-driven check of how a design rectangle becomes a window move. Each row fills a fresh
// screen's program name, rectangle text, design size, actual size and position. The fixture
// supplies one window for the program to be found by, and the test compares the recorded moves
// with the row's list. An empty list means that nothing may be moved.
struct PlaceCase {
  const char* name;
  std::string appName;
  // Comma-separated: a leading field that is "x" in each row, then left, top, width and height in
  // design units.
  std::string appWindow;
  // Design size, actual size, then screen offset. Left 100 with ow 800 and w 1024 gives 100 * 1024
  // / 800 = 128; one is added before rounding, so 2 * 1000 / 800 + 1 = 3.5 becomes 4. A zero ow or
  // oh must place nothing.
  int32_t ow, oh, w, h, posX, posY;
  bool visible;
  // What the program window is moved to (EmbedAppWindow puts it one pixel
  // up and left, two wider and higher than the rectangle it is given).
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of PlaceCase;
// failures then show the row's name instead of raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceAppWindowTable : public test::WindowSceneTest, public ::testing::WithParamInterface<PlaceCase> {
 protected:
  void SetUp() override {
    test::WindowSceneTest::SetUp();
    x->workArea = platform::Rect{0, 0, 1024, 768};
    app().startup.MouseParkPos = {1024, 768};
    // The rows ask for "tool window" in lower case, so a match also shows that case is ignored.
    x->Add(1, "Tool Window", {"tool"});
  }
};

TEST_P(PlaceAppWindowTable, PlacesOrNot) {
  const PlaceCase& c = GetParam();
  ScreenHandle screen = NewScreen();
  screen->AppName = c.appName;
  screen->AppWindow = c.appWindow;
  screen->OW = c.ow;
  screen->OH = c.oh;
  screen->W = c.w;
  screen->H = c.h;
  screen->PosX = c.posX;
  screen->PosY = c.posY;
  // The hidden row relies on a new screen staying hidden until Show is called.
  if (c.visible) screen->Window().Show();
  PlaceAppWindow(*screen);
  std::vector<std::string> moves;
  // Other recorded calls are dropped, so a row fails only over moves, their order or their number.
  for (const std::string& call : x->calls)
    if (call.starts_with("Move ")) moves.push_back(call);
  EXPECT_EQ(moves, c.calls);
}

// The last argument turns each row's name into the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceAppWindowTable,
    ::testing::Values(
        // (129, 65, 512, 384) handed on.
        PlaceCase{"ScaledFromDesignSize",
                  "tool window",
                  "x,100,50,400,300",
                  800,
                  600,
                  1024,
                  768,
                  0,
                  0,
                  true,
                  {"Move 1 128 64 514 386"}},
        PlaceCase{"MovedByTheScreensPosition",
                  "tool window",
                  "x,100,50,400,300",
                  800,
                  600,
                  1024,
                  768,
                  10,
                  20,
                  true,
                  {"Move 1 138 84 514 386"}},
        // 3.5 -> 4, 8.5 -> 8, 2.5 -> 2, 7.5 -> 8: halves to the even neighbour.
        PlaceCase{"HalvesToEven", "tool window", "x,2,6,2,6", 800, 800, 1000, 1000, 0, 0, true, {"Move 1 3 7 4 10"}},
        PlaceCase{"AFieldWithoutANumberCountsZero",
                  "tool window",
                  "x,abc,50,400,300",
                  800,
                  600,
                  1024,
                  768,
                  0,
                  0,
                  true,
                  {"Move 1 0 64 514 386"}},
        PlaceCase{"NoAppName", "", "x,100,50,400,300", 800, 600, 1024, 768, 0, 0, true, {}},
        PlaceCase{"HiddenScreen", "tool window", "x,100,50,400,300", 800, 600, 1024, 768, 0, 0, false, {}},
        PlaceCase{"MissingFields", "tool window", "x,100", 800, 600, 1024, 768, 0, 0, true, {}},
        PlaceCase{"NoDesignWidth", "tool window", "x,100,50,400,300", 0, 600, 1024, 768, 0, 0, true, {}},
        PlaceCase{"NoDesignHeight", "tool window", "x,100,50,400,300", 800, 0, 1024, 768, 0, 0, true, {}},
        PlaceCase{"HugeNumbers", "tool window", "x,1e300,50,400,300", 800, 600, 1024, 768, 0, 0, true, {}},
        PlaceCase{"NoSuchProgram", "other", "x,100,50,400,300", 800, 600, 1024, 768, 0, 0, true, {}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dw
