// The real program, headless, on the simulated XM receiver with a skin
// whose xm.skin holds a channel list: "xm" makes XM the source and lists
// the selected favourites list, "next", "xmchan" and "recall" tune it, and
// the shutdown leaves the source before it powers the radio off, writes
// the favourites back sorted and remembers XM for the next start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/Text.h"
#include "support/LogindProgram.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr int kSatelliteSkinWidth = 400;
constexpr int kSatelliteSkinHeight = 240;

size_t PlaceOf(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

class SatelliteSourceSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.skin.clear();
    options.ini = "xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\nresumemusic=2\r\n";
    p.Prepare(options);
    p.dir.Write("skin/general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                                    "xposition=0\r\nyposition=0\r\n");
    for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
      p.dir.Write(std::string("skin/") + name,
                  Bmp24(std::vector<uint32_t>(kSatelliteSkinWidth * kSatelliteSkinHeight, 0x808080),
                        kSatelliteSkinWidth, kSatelliteSkinHeight));
    const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=XM\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
    p.dir.Write("skin/menu.skin", header);
    p.dir.Write("skin/xm.skin",
                header + "S_PL,0,0,400,180,230,234,240,255,210,122,255,210,122,240,160,32,17,20,25,1,12,\"Arial\"\r\n");
    // Favourites list 1 is selected and holds two channels, out of order.
    std::ofstream(p.ConfigFolder() + "/xmfavs.ini", std::ios::binary) << "1\r\nRock,012,005\r\n";
  }

  // The channel list's rows 1 and 2 as pltext reads them once selected.
  std::string FirstTwoRows(const std::string& wanted) {
    return p.WrittenWhen("setlist;1||writetofile;rows.txt;pltext||setlist;2||addtofile;rows.txt;pltext", "rows.txt",
                         2, wanted);
  }

  // Line n (from 1) of resume.ini in the cache folder.
  std::string ResumeLine(size_t n) const {
    std::istringstream in(text::ReadBytes(p.CacheFolder() + "/resume.ini").value_or(""));
    std::string line;
    for (size_t i = 0; i < n; ++i)
      if (!std::getline(in, line)) return "past the end";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  ProgramLauncher::Options options;
  ProgramLauncher p;
};

TEST_F(SatelliteSourceSystemTest, XmBecomesTheSourceTunesByItsWordsAndIsRememberedAtShutdown) {
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("XM---> XMPoweredON: XMON=False,XMTuneTo=0")) << p.LogText();

  ASSERT_EQ(p.Send({"xm"}), 0);
  ASSERT_TRUE(p.WaitForLog("XM---> XMActive: Tune to...1")) << p.LogText();
  // Sorted by number, the whole line-up would begin 001, 002.
  const std::string rows = "005.Channel 5 / Artist 5-1 / Song 5-1 012.Channel 12 / Artist 12-1 / Song 12-1";
  EXPECT_EQ(FirstTwoRows(rows), rows) << p.LogText();

  ASSERT_EQ(p.Send({"next"}), 0);
  EXPECT_TRUE(p.WaitForLog("XM---> Radio channel active = 5")) << p.LogText();
  ASSERT_EQ(p.Send({"xmchan;12"}), 0);
  EXPECT_TRUE(p.WaitForLog("XM---> Radio channel active = 12")) << p.LogText();
  ASSERT_EQ(p.Send({"recall"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: recall")) << p.LogText();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CountLogLines(p, "XM---> Radio channel active = 5") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(CountLogLines(p, "XM---> Radio channel active = 5"), 2u) << "recall goes back to 5";

  EXPECT_EQ(p.Stop(), 0);
  const std::vector<std::string> log = p.Log();
  const size_t leaving = PlaceOf(log, "XM---> XMInActive:");
  ASSERT_LT(leaving, log.size()) << p.LogText();
  EXPECT_LT(leaving, PlaceOf(log, "XM---> XMPowerOFF: XMON=False"));
  EXPECT_EQ(text::ReadBytes(p.ConfigFolder() + "/xmfavs.ini").value_or(""), "1\r\nRock,005,012\r\n");
  EXPECT_EQ(ResumeLine(11), "2") << "XM is the source to resume";

  // The next start takes XM up again as the source it left.
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("CheckResume: XMActive")) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("XM---> XMActive: PORT not OPEN, waiting...")) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("XM---> XMPoweredON: XMON=True,XMTuneTo=5")) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("XM---> XMActive: Tune to...5")) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
