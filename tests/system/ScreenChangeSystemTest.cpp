// The real program, headless: the music browser opens at the folder and
// row dw.ini remembers; a row chosen there is what dw.ini remembers once
// "exit" leaves the browser, written in its line with CR LF and every other
// line of the file left byte for byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/BrowserSkin.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// The file's text once it holds part, or as it stands after 20 s.
std::string WhenHolding(const std::string& path, const std::string& part) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.find(part) != std::string::npos || std::chrono::steady_clock::now() >= end) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TEST(ScreenChangeSystem, LeavingTheMusicBrowserRemembersItsFolderAndRowInTheSettingsFile) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin.clear();
  const std::string music = p.File("music/");
  options.ini = "hidedots=true\r\n# the browser's place\r\nmusicbrowse=" + music + ";0\r\nvolume=40\r\n";
  p.Prepare(options);
  WriteBrowserSkin(p.dir);
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) p.dir.Write("music/" + std::string(name), "x");
  const std::string before = p.dir.Read("dw.ini");
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"load;audio_browser.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;audio_browser.skin")) << p.LogText();
  EXPECT_EQ(p.Send({"gotolast"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: gotolast"));
  EXPECT_EQ(p.Send({"exit"}), 0);
  const std::string line = "musicbrowse=" + music + ";2\r\n";
  const std::string after = WhenHolding(p.IniFile(), line);
  std::string expected = before;
  expected.replace(expected.find("musicbrowse="), ("musicbrowse=" + music + ";0\r\n").size(), line);
  EXPECT_EQ(after, expected) << p.LogText();

  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
  // The shutdown leaves the main menu: nothing more is written.
  EXPECT_EQ(p.dir.Read("dw.ini"), expected);
}

}  // namespace
}  // namespace dw::test
