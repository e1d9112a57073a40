// Alternative frequencies and traffic announcements in the real program,
// headless, on the shipped skin with the simulated tuner as the card family
// with RDS: what the poll learns reaches rcache.ini, a station with poor
// reception is followed to its alternative and the radio screen shows it,
// and an announcement interrupts the music and gives it back: the music is
// the source again, on the screen the driver was on or went to meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The program on the shipped skin, radio mode 2 on the simulated tuner with
// these stations and presets.
void StartWithStations(ProgramLauncher& p, const std::string& stations, const std::string& rcache, bool tones) {
  ShippedSkinSetup setup;
  setup.tones = tones;
  setup.play = tones;
  PrepareShippedSkin(p, setup);
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "radiomode=2\r\nradiodevice=sim\r\n";
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary) << stations;
  std::ofstream(p.CacheFolder() + "/rcache.ini", std::ios::binary) << rcache;
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
}

std::string Ask(ProgramLauncher& p, const std::string& code) {
  std::string out;
  p.Send({"--as", "Probe", "--wait", "1", "request;Probe;" + code}, &out);
  return out;
}

// Asks until the answer holds want (a busy machine may take longer), at
// most limit; answers the last answer.
std::string AskUntil(ProgramLauncher& p, const std::string& code, const std::string& want,
                     std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string out;
  do {
    out = Ask(p, code);
    if (out.find(want) != std::string::npos) break;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RdsServicesSystem, TheCodeAndAlternativesLearnedReachRcacheWhenTheRadioStops) {
  ProgramLauncher p;
  StartWithStations(p, "10110|90|1|0D3A|ALPHA FM|Alpha|10|1|0|10450|0\r\n",
                    " 10110 \r\n10110,Alpha,&H0000\r\n", false);
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  EXPECT_TRUE(p.WaitForLog("PollRDS: preset 1 learned the station's code &HD3A", Patience())) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("PollRDS: preset 1 learned the station's alternative frequencies ,10450", Patience()));
  // The music player stops the radio, which saves its presets.
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;audio_player.skin"));
  const std::string rcache = p.CacheFolder() + "/rcache.ini";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (ReadFile(rcache).find("&HD3A") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  EXPECT_THAT(ReadFile(rcache), HasSubstr("10110,Alpha,&HD3A,10450\r\n")) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

// A preset where nothing is heard learns nothing of the station tuned
// before it: no alternatives, no code. The stations sit on odd tenths of a
// MHz: the radio settles FM onto those a second after a tune, and a station
// on 95.00 would move to 94.90 before its preset learned anything.
TEST(RdsServicesSystem, APresetOnASilentFrequencyLearnsNoAlternativesOfTheStationBefore) {
  ProgramLauncher p;
  StartWithStations(p,
                    "10110|90|1|0D3A|ALPHA FM|Alpha|10|1|0|10450|0\r\n"
                    "9510|90|1|0D3B|BRAVO FM|Bravo|10|1|0|9870|0\r\n",
                    " 10110 \r\n10110,Alpha,&H0000\r\n8990,Silent,&H0000\r\n9510,Bravo,&H0000\r\n", false);
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("PollRDS: preset 1 learned the station's alternative frequencies ,10450", Patience()))
      << p.LogText();
  ASSERT_EQ(p.Send({"presetup"}), 0);
  EXPECT_THAT(AskUntil(p, "frequence", "frequence||89.90"), HasSubstr("frequence||89.90"));
  // The poll runs every tick: what it would learn on the silent frequency
  // comes at its first one.
  EXPECT_FALSE(p.WaitForLog("PollRDS: preset 2 learned the station's alternative frequencies ,10450", 3s));
  // The next station's own are learned as before.
  ASSERT_EQ(p.Send({"presetup"}), 0);
  EXPECT_TRUE(p.WaitForLog("PollRDS: preset 3 learned the station's alternative frequencies ,9870", Patience()))
      << p.LogText();
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;audio_player.skin"));
  const std::string rcache = p.CacheFolder() + "/rcache.ini";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (ReadFile(rcache).find("&HD3B") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  const std::string written = ReadFile(rcache);
  EXPECT_THAT(written, HasSubstr("\r\n8990,Silent,&H0000\r\n")) << written;
  EXPECT_THAT(written, HasSubstr("\r\n10110,Alpha,&HD3A,10450\r\n")) << written;
  EXPECT_THAT(written, HasSubstr("\r\n9510,Bravo,&HD3B,9870\r\n")) << written;
  EXPECT_EQ(p.Stop(), 0);
}

TEST(RdsServicesSystem, PoorReceptionFollowsTheStationToItsAlternativeOnTheRadioScreen) {
  ProgramLauncher p;
  // Nothing comes through on 101.10; Alpha is clear on 104.50.
  StartWithStations(p,
                    "10110|90|1|0D3A|ALPHA FM|Alpha|10|1|0||100\r\n"
                    "10450|90|1|0D3A|ALPHA FM|Alpha|10|1|0||0\r\n",
                    " 10110 \r\n10110,Alpha,&HD3A,10450\r\n", false);
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  ASSERT_EQ(p.Send({"af"}), 0);
  ASSERT_TRUE(p.WaitForLog("PollRDS: the station moves from 10110 to 10450", Patience())) << p.LogText();
  EXPECT_THAT(AskUntil(p, "frequence", "frequence||104.50"), HasSubstr("frequence||104.50"));
  EXPECT_THAT(Ask(p, "INDICATOR;af"), HasSubstr("INDICATOR||af||ON"));
  EXPECT_EQ(p.Stop(), 0);
  // Leaving saves the frequency the station is on now.
  EXPECT_EQ(ReadFile(p.CacheFolder() + "/rcache.ini").substr(0, 7), " 10450 ");
}

TEST(RdsServicesSystem, AnAnnouncementInterruptsTheMusicAndTheMusicPlaysOnAfter) {
  ProgramLauncher p;
  // Every 14 s an announcement of 6 s, counted from the tuner's opening.
  StartWithStations(p, "traffic=14,6\r\n10110|90|1|0D3A|ALPHA FM|Alpha|10|1|0||0\r\n", " 10110 \r\n", true);
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  ASSERT_EQ(p.Send({"ta"}), 0);
  // Back to the main menu, then the music player.
  ASSERT_EQ(p.Send({"exit"}), 0);
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;audio_player.skin"));
  ASSERT_EQ(p.Send({"play"}), 0);
  ASSERT_THAT(AskUntil(p, "status", "status||PLAY"), HasSubstr("status||PLAY")) << p.LogText();

  ASSERT_TRUE(p.WaitForLog("CheckTrafficAnnouncement: a traffic announcement: the radio is shown", Patience())) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("Executing: RADIO"));
  // The hand-over writes resume.ini while it runs: under load the file may
  // come a little after the log line.
  std::string resume;
  const auto due = std::chrono::steady_clock::now() + 15s;
  while ((resume = ReadFile(p.CacheFolder() + "/resume.ini")).empty() && std::chrono::steady_clock::now() < due)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(resume.substr(0, 3), "0\r\n") << "the first tone's place kept";

  ASSERT_TRUE(p.WaitForLog("CheckTrafficAnnouncement: the announcement is over: back to what played", Patience())) << p.LogText();
  EXPECT_THAT(AskUntil(p, "status", "status||PLAY"), HasSubstr("status||PLAY")) << p.LogText();
  EXPECT_THAT(AskUntil(p, "activesource", "activesource||Audio"), HasSubstr("activesource||Audio")) << p.LogText();
  EXPECT_TRUE(ShippedScreenShown(p, "audio")) << "the screen the announcement took the driver from\n" << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST(RdsServicesSystem, AScreenChosenDuringTheAnnouncementStaysShownAfterIt) {
  ProgramLauncher p;
  StartWithStations(p, "traffic=14,6\r\n10110|90|1|0D3A|ALPHA FM|Alpha|10|1|0||0\r\n", " 10110 \r\n", true);
  ASSERT_EQ(p.Send({"radio"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: radio"));
  ASSERT_EQ(p.Send({"ta"}), 0);
  ASSERT_EQ(p.Send({"exit"}), 0);
  ASSERT_EQ(p.Send({"load;audio_player.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;audio_player.skin"));
  ASSERT_EQ(p.Send({"play"}), 0);
  ASSERT_THAT(AskUntil(p, "status", "status||PLAY"), HasSubstr("status||PLAY")) << p.LogText();

  ASSERT_TRUE(p.WaitForLog("CheckTrafficAnnouncement: a traffic announcement: the radio is shown", Patience())) << p.LogText();
  ASSERT_TRUE(ShippedScreenShown(p, "radio")) << p.LogText();
  // The driver goes to the More screen while the announcement lasts.
  ASSERT_EQ(p.Send({"load;more.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  ASSERT_TRUE(p.WaitForLog("CheckTrafficAnnouncement: the announcement is over: back to what played", Patience())) << p.LogText();
  EXPECT_THAT(AskUntil(p, "status", "status||PLAY"), HasSubstr("status||PLAY")) << p.LogText();
  EXPECT_THAT(AskUntil(p, "activesource", "activesource||Audio"), HasSubstr("activesource||Audio")) << p.LogText();
  EXPECT_TRUE(ShippedScreenShown(p, "more")) << p.LogText();
  EXPECT_EQ(p.LogStarting("Executing: load;audio_player.skin").size(), 1u) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
