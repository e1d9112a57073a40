// The real program, headless, with a stand-in browser (tests/support/
// fake-browser) as browserpath: the web screen starts it once and lays its
// window over the screen's program rectangle, the web words type their keys
// into it, "weburl;" closes it and starts it again with the address, and an
// address that would be read as an option starts nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WebBrowserSystem : public ::testing::Test {
 protected:
  bool Start(const std::string& extraEnv = {}) {
    ProgramLauncher::Options options;
    options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/web";
    options.ini = "browsertype=0\r\nbrowserpath=" + std::string(DW_SOURCE_DIR) + "/tests/support/fake-browser\r\n";
    options.env = {"FAKE_BROWSER_LOG=" + p.File("browser.txt"),
                   "FAKE_BROWSER_DWSEND=" + std::string(DW_BINARY_DIR) + "/dwsend"};
    if (!extraEnv.empty()) options.env.push_back(extraEnv);
    return p.Start(options);
  }
  void TearDown() override {
    p.Send({"--close"});
    p.Stop();
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(p.File("browser.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::vector<std::string> Starts() const {
    std::vector<std::string> starts;
    for (const std::string& l : Lines())
      if (l.starts_with("argv")) starts.push_back(l);
    return starts;
  }
  // Waits until the log holds line (counted from the end back to `after`).
  bool WaitFor(const std::string& line, size_t after = 0) const {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      const auto lines = Lines();
      for (size_t i = after; i < lines.size(); ++i)
        if (lines[i] == line) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  std::string Path() const { return "[" + std::string(DW_SOURCE_DIR) + "/tests/support/fake-browser]"; }

  ProgramLauncher p;
};

TEST_F(WebBrowserSystem, TheWebScreenStartsTheBrowserOnceAndLaysItOverTheRectangle) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground")) << p.LogText();
  EXPECT_THAT(Starts(), ElementsAre("argv " + Path()));
  // Designed at 800 x 600, shown at 1024 x 768: 100,50,600,400 scaled to
  // 128,64,768,512, and the window one pixel larger all round so that its
  // frame's edge lies outside the rectangle.
  std::vector<std::string> lines = Lines();
  std::string lastMove;
  for (const std::string& l : lines) {
    if (l == "@topmost 1") break;
    if (l.starts_with("@move")) lastMove = l;
  }
  EXPECT_EQ(lastMove, "@move 127 63 770 514");
  EXPECT_THAT(lines, Contains("@topmost 1"));

  // Back to the menu and in again: the running browser is placed again.
  const size_t before = lines.size();
  ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground", before));
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(WebBrowserSystem, TheWordsTypeTheirKeysIntoTheBrowser) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground"));
  const size_t before = Lines().size();
  for (const char* word : {"webback", "WebForward", "webup", "!webup", "webdown", "!webdown", "webfav", "webzoom-"})
    ASSERT_EQ(p.Send({word}), 0) << word;
  ASSERT_TRUE(WaitFor("@keys ^{-}", before));
  std::vector<std::string> keys;
  const auto lines = Lines();
  for (size_t i = before; i < lines.size(); ++i)
    if (lines[i].starts_with("@keys")) keys.push_back(lines[i]);
  EXPECT_THAT(keys, ElementsAre("@keys %{LEFT}", "@keys %{RIGHT}", "@keys {PGUP}", "@keys {UP}", "@keys {PGDN}",
                                "@keys {DOWN}", "@keys ^b", "@keys ^{-}"));
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
}

TEST_F(WebBrowserSystem, AnAddressClosesTheBrowserAndStartsItWithTheAddressAlone) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground"));
  ASSERT_EQ(p.Send({"weburl;http://a.example/x"}), 0);
  ASSERT_TRUE(WaitFor("argv " + Path() + " [http://a.example/x]"));
  const auto lines = Lines();
  const auto close = std::find(lines.begin(), lines.end(), "@close");
  const auto second = std::find(lines.begin(), lines.end(), "argv " + Path() + " [http://a.example/x]");
  EXPECT_LT(close, second) << "the old browser is asked to close before the new one starts";

  // Text that would be read as an option, or a script, starts nothing.
  for (const char* refused : {"weburl;-profile /tmp/p", "weburl;javascript:alert(1)", "weburl;ftp://x"})
    ASSERT_EQ(p.Send({refused}), 0);
  ASSERT_EQ(p.Send({"weburl;x\" --new-instance"}), 0);
  ASSERT_TRUE(WaitFor("argv " + Path() + " [x\" --new-instance]"));
  EXPECT_EQ(Starts().size(), 3u);
  EXPECT_EQ(p.LogStarting("WARNING! Browser: address not opened").size(), 3u) << p.LogText();
}

// A refused address is refused before anything else: the browser that is
// open stays open, and "web" from the menu places it again.
TEST_F(WebBrowserSystem, ARefusedAddressLeavesTheOpenBrowserAlone) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground"));
  ASSERT_EQ(p.Send({"weburl;-profile /tmp/p"}), 0);
  ASSERT_TRUE(p.WaitForLog("WARNING! Browser: address not opened (it starts with \"-\"): \"-profile /tmp/p\""))
      << p.LogText();
  const size_t before = Lines().size();
  ASSERT_EQ(p.Send({"load;menu.skin"}), 0);
  ASSERT_EQ(p.Send({"web"}), 0);
  ASSERT_TRUE(WaitFor("@foreground", before)) << p.LogText();
  EXPECT_THAT(Lines(), ::testing::Not(Contains("@close")));
  EXPECT_THAT(Starts(), ElementsAre("argv " + Path()));
}

TEST_F(WebBrowserSystem, ABrowserThatWillNotCloseIsGivenUpOnAfterFiveSeconds) {
  ASSERT_TRUE(Start("FAKE_BROWSER_STAYS=1"));
  ASSERT_EQ(p.Send({"load;wbrowser.skin"}), 0);
  ASSERT_TRUE(WaitFor("@foreground"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(p.Send({"weburl;example.com"}), 0);
  ASSERT_TRUE(p.WaitForLog("WARNING! Browser: window still open")) << p.LogText();
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4500ms);
  // The program still answers and ends when asked.
  EXPECT_EQ(p.Send({"webhome"}), 0);
}

TEST_F(WebBrowserSystem, WhileItWaitsForAWindowThatNeverComesTheProgramStillEndsWhenAsked) {
  // A program that opens no window: the wait for one keeps the loop running
  // and stops when the program is asked to end.
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/web";
  options.ini = "browsertype=0\r\nbrowserpath=/bin/sleep\r\n";
  ASSERT_TRUE(p.Start(options));
  ASSERT_EQ(p.Send({"web"}), 0);
  ASSERT_TRUE(p.WaitForLog("Browser: started \"/bin/sleep\"; waiting up to 15 s for its window")) << p.LogText();
  const auto asked = std::chrono::steady_clock::now();
  p.Send({"--close"});
  EXPECT_TRUE(p.Ended(3s));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
}

}  // namespace
}  // namespace dw::test
