// The real program, headless, fetching the weather from a weather server of
// the test on 127.0.0.1: the program keeps taking commands while a download
// waits (they run after it), and a close request during a download that
// never ends closes the program at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/FakeHttpServer.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using Route = FakeHttpServer::Route;

const char* const kSearchPath = "/search/search?where=Springfield,XX";
const char* const kLocalPath =
    "/weather/local/ABCD1234?cc=*&dayf=5&unit=m&prod=xoap&par=0000000000&key=k3y9&link=xoap";
const char* const kPlaceList = "<search><loc id=\"ABCD1234\" type=\"1\">Springfield, XX</loc></search>";
const char* const kWeather =
    "<weather><head><ut>C</ut></head><loc id=\"ABCD1234\"><dnam>Springfield, XX</dnam></loc>"
    "<cc><tmp>21</tmp></cc></weather>";

class WeatherSystem : public ::testing::Test {
 protected:
  bool Start(int timeout) {
    ProgramLauncher::Options options;
    options.ini = "weatherbase=" + server.Url("") +
                  "\r\nweatherpartner=0000000000\r\nweatherkey=k3y9\r\nweatherunits=metric\r\n"
                  "cityweather=Springfield,XX\r\ninternettimeout=" +
                  std::to_string(timeout) + "\r\n";
    return p.Start(options);
  }
  bool WaitForRequests(size_t n) const {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (server.Requests().size() < n)
      if (std::chrono::steady_clock::now() >= end) return false;
      else std::this_thread::sleep_for(10ms);
    return true;
  }
  bool Logged(const std::string& prefix, const std::string& part) const {
    for (const std::string& line : p.LogStarting(prefix))
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  FakeHttpServer server;
  ProgramLauncher p;
};

TEST_F(WeatherSystem, ACommandSentDuringADownloadIsTakenAtOnceAndRunsAfterIt) {
  server.Set(kSearchPath, Route().Body(kPlaceList).Delay(2500ms));
  server.Set(kLocalPath, Route().Body(kWeather));
  ASSERT_TRUE(Start(20));
  ASSERT_EQ(p.Send({"reloadweather"}), 0);
  ASSERT_TRUE(WaitForRequests(1));
  ASSERT_EQ(p.Send({"setvar;during;1"}), 0);
  // Taken and queued while the search still waits for its answer.
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (!Logged("Queued: ", "setvar;during;1") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(Logged("Queued: ", "setvar;during;1")) << p.LogText();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(Logged("Executing: ", "setvar;during;1"));
  // It runs once the refresh is done: the weather was fetched first.
  ASSERT_TRUE(p.WaitForLog("Executing: setvar;during;1"));
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.dir.Read("myweather.xml"), std::string(kWeather) + "\r\n");
  EXPECT_THAT(p.LogText(), Not(HasSubstr("k3y9")));
}

TEST_F(WeatherSystem, ACloseRequestDuringAHangingDownloadEndsTheProgramPromptly) {
  server.Set(kSearchPath, Route().Hang());
  ASSERT_TRUE(Start(60));
  ASSERT_EQ(p.Send({"reloadweather"}), 0);
  ASSERT_TRUE(WaitForRequests(1));
  std::this_thread::sleep_for(200ms);
  ASSERT_FALSE(p.Ended());
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_EQ(p.Send({"--close"}), 0);
  EXPECT_EQ(p.WaitForExit(10s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  EXPECT_TRUE(Logged("ERROR: Internet: ", "the program is closing")) << p.LogText();
  // The weather was not asked for on the way out.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_THAT(p.LogText(), Not(HasSubstr("k3y9")));
}

}  // namespace
}  // namespace dw::test
