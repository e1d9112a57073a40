// The day/night words on a real gamma ramp: the program on its own virtual
// X server (the "x11" labelled ctest entry, which starts it), the server's
// ramp set to the identity before the start and read back after each word
// through libXrandr by tests/support/xgamma.py. Skips without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

class DayNightGammaUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      GTEST_SKIP() << "needs its own X server (ctest runs it under its own Xvfb)";
    }
    display_ = display;
    if (Helper("identity") != 0) {
      GTEST_SKIP() << "this X server keeps no gamma ramp";
    }
  }
  void TearDown() override {
    if (started_) {
      EXPECT_EQ(p.Stop(), 0);
    }
  }

  // Runs the gamma helper; its exit status. "red" leaves its entries in red.txt.
  int Helper(const std::string& what) {
    const std::string script = std::string(DW_SOURCE_DIR) + "/tests/support/xgamma.py";
    const std::string command = "python3 '" + script + "' " + what + " > '" + p.File("red.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<long> Red() {
    std::vector<long> out;
    if (Helper("red") != 0) return out;
    std::istringstream in(p.dir.Read("red.txt"));
    for (long v; in >> v;) out.push_back(v);
    return out;
  }
  // Waits until the red channel's top entry is value; the last one read.
  long TopRedBecomes(long value) {
    long last = -1;
    WaitFor([&] {
      const std::vector<long> red = Red();
      last = red.empty() ? -1 : red.back();
      return last == value;
    });
    return last;
  }

  void Start() {
    PrepareShippedSkin(p, {.tones = false});
    std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
        << "gammamode=2\r\ngammaday=0:0:0\r\ngammanight=-60:-60:-60\r\n";
    ProgramLauncher::Options options;
    options.skin.clear();
    options.busInput = true;
    options.env = {"DW_DISPLAY=sdl", "DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"};
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    started_ = true;
  }

  ProgramLauncher p;
  std::string display_;
  bool started_ = false;
};

TEST_F(DayNightGammaUnderXvfb, WordsSetTheDisplaysRamp) {
  Start();
  ASSERT_EQ(TopRedBecomes(65535), 65535) << "the identity ramp before any word";
  // The night triple -60 is 30 % darker: 65535 x 0.7, halves to even.
  ASSERT_EQ(p.Send({"nightgamma"}), 0);
  EXPECT_EQ(TopRedBecomes(45874), 45874) << p.LogText();
  ASSERT_EQ(p.Send({"daygamma"}), 0);
  EXPECT_EQ(TopRedBecomes(65535), 65535);
  ASSERT_EQ(p.Send({"setgamma;99999;0;0"}), 0);
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<long> red = Red();
    return red.size() > 1 && red[1] == 65535;
  }));
  for (long v : Red()) EXPECT_EQ(v, 65535);

  // The shipped skin's Day / Night button switches the look: night after
  // the day word.
  ASSERT_EQ(p.Send({"daygamma"}), 0);
  ASSERT_EQ(TopRedBecomes(65535), 65535);
  ASSERT_EQ(p.Send({"load;settings.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "settings")) << p.LogText();
  ASSERT_TRUE(TapShippedItem(p, "settings.skin", "B_DAYNIGHT"));
  EXPECT_EQ(TopRedBecomes(45874), 45874) << p.LogText();
}

}  // namespace
}  // namespace dw::test
