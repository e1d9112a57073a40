// The weather client against a weather server of the test on 127.0.0.1 (or a
// folder of answers): the requests sent, the record of 147 texts, the saved
// copies that stand in when the service fails, bad answers and ids, the icon
// pictures, the reload words and the weather screen's hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/Exec.h"
#include "extensions/Weather.h"
#include "platform/loop/Timer.h"
#include "playback/source/EnteringScreen.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/DownloadFixture.h"
#include "support/FakeHttpServer.h"
#include "support/TempDir.h"
#include "values/GetIndicatorState.h"

namespace dw {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Route = FakeHttpServer::Route;
using Fields = std::array<std::string, kWeatherFields>;

// ---- Answers as the service sends them (invented place and ids) ----

const char* const kSearchPath = "/search/search?where=Springfield,XX";
const char* const kLocalPath =
    "/weather/local/ABCD1234?cc=*&dayf=5&unit=m&prod=xoap&par=0000000000&key=k3y9&link=xoap";

std::string PlaceList(const std::vector<std::string>& ids) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<search ver=\"3.0\">\n";
  for (const std::string& id : ids) x += "  <loc id=\"" + id + "\" type=\"1\">Springfield, XX</loc>\n";
  return x + "</search>";
}

// One half of day d: the day part ("d") or the night part ("n").
std::string DayPart(char p, int d) {
  const std::string n = std::to_string(d);
  const std::string s(1, p);
  return "      <part p=\"" + s + "\">\n        <icon>" + s + "i" + n + "</icon>\n        <t>" + s + "tx" + n +
         "</t>\n        <wind>\n          <s>" + s + "s" + n + "</s>\n          <gust>" + s + "g" + n +
         "</gust>\n          <d>" + s + "d" + n + "</d>\n          <t>" + s + "w" + n + "</t>\n        </wind>\n" +
         "        <bt>" + s + "bt" + n + "</bt>\n        <ppcp>" + s + "pp" + n + "</ppcp>\n        <hmid>" + s +
         "hm" + n + "</hmid>\n      </part>\n";
}

// A weather answer, pretty-printed as the service sends it: `days` forecast
// days (0: no "dayf" at all) and `places` "loc" elements.
std::string WeatherAnswer(int days = 5, int places = 1) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<weather ver=\"2.0\">\n  <head>\n    <locale>en_US</locale>\n"
      "    <ut>C</ut>\n    <ud>km</ud>\n    <us>km/h</us>\n    <up>mb</up>\n    <ur>mm</ur>\n  </head>\n";
  for (int i = 0; i < places; ++i)
    x += "  <loc id=\"ABCD1234\">\n    <dnam>Springfield, XX</dnam>\n    <tm>9:41 AM</tm>\n    <lat>12.34</lat>\n"
         "    <lon>-56.78</lon>\n    <sunr>6:12 AM</sunr>\n    <suns>7:48 PM</suns>\n    <zone>-5</zone>\n  </loc>\n";
  x += "  <cc>\n    <lsup>1/2/03 9:15 AM Local Time</lsup>\n    <obst>Springfield Field</obst>\n    <tmp>21</tmp>\n"
       "    <flik>20</flik>\n    <t>Partly Cloudy</t>\n    <icon>30</icon>\n"
       "    <bar>\n      <r>1016.9</r>\n      <d>rising</d>\n    </bar>\n"
       "    <wind>\n      <s>14</s>\n      <gust>N/A</gust>\n      <d>250</d>\n      <t>WSW</t>\n    </wind>\n"
       "    <hmid>57</hmid>\n    <vis>16.1</vis>\n    <uv>\n      <i>4</i>\n      <t>Moderate</t>\n    </uv>\n"
       "    <dewp>12</dewp>\n    <moon>\n      <icon>21</icon>\n      <t>Waning Gibbous</t>\n    </moon>\n  </cc>\n";
  if (days > 0) {
    x += "  <dayf>\n    <lsup>1/2/03 8:00 AM Local Time</lsup>\n";
    for (int d = 0; d < days; ++d) {
      const std::string n = std::to_string(d);
      x += "    <day d=\"" + n + "\" t=\"Day" + n + "\" dt=\"Date" + n + "\">\n      <hi>hi" + n + "</hi>\n      <low>lo" +
           n + "</low>\n      <sunr>sr" + n + "</sunr>\n      <suns>ss" + n + "</suns>\n" + DayPart('d', d) +
           DayPart('n', d) + "    </day>\n";
    }
    x += "  </dayf>\n";
  }
  return x + "</weather>";
}

// What the record must hold for WeatherAnswer(days): the field numbers
// written out here, apart from the code that reads them.
Fields ExpectedFields(int days) {
  Fields f;
  const std::pair<int, const char*> single[] = {
      {0, "Springfield, XX"}, {1, "9:41 AM"},   {2, "12.34"},     {3, "-56.78"},   {4, "6:12 AM"},
      {5, "7:48 PM"},         {7, "1/2/03 9:15 AM Local Time"},   {8, "Springfield Field"},
      {9, "21"},              {10, "20"},       {11, "Partly Cloudy"}, {12, "30"}, {13, "1016.9"},
      {14, "rising"},         {15, "14"},       {16, "N/A"},      {17, "250"},     {18, "WSW"},
      {19, "57"},             {20, "16.1"},     {21, "4"},        {22, "Moderate"}, {23, "12"},
      {24, "21"},             {25, "Waning Gibbous"},             {142, "C"},      {143, "km"},
      {144, "km/h"},          {145, "mb"},      {146, "mm"}};
  for (const auto& [n, value] : single) f[static_cast<size_t>(n)] = value;
  if (days == 0) return f;
  // First field of each five, and the text before the day number.
  const std::pair<int, const char*> perDay[] = {
      {31, "hi"},  {36, "lo"},  {41, "sr"},   {46, "ss"},   {51, "di"},   {56, "dtx"},  {61, "ds"},
      {66, "dg"},  {71, "dd"},  {76, "dw"},   {81, "dbt"},  {86, "dpp"},  {91, "dhm"},  {96, "ni"},
      {101, "ntx"}, {106, "ns"}, {111, "ng"}, {116, "nd"},  {121, "nw"},  {126, "nbt"}, {131, "npp"},
      {136, "nhm"}};
  for (int d = 0; d < 5; ++d) {
    const std::string n = std::to_string(d);
    f[static_cast<size_t>(26 + d)] = d < days ? "Day" + n + ",Date" + n : ",";
    if (d < days)
      for (const auto& [first, name] : perDay) f[static_cast<size_t>(first + d)] = name + n;
  }
  return f;
}

// Field by field, so a failure names the field.
void ExpectRecord(const Fields& expected) {
  ASSERT_EQ(app().weather.WeatherData.size(), 1u);
  const Fields& got = app().weather.WeatherData[0].field;
  for (size_t i = 0; i < kWeatherFields; ++i) EXPECT_EQ(got[i], expected[i]) << "field " << i;
}

class WeatherTest : public test::DownloadFixture {
 protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    ShellState& s = app().shell;
    s.weatherbase = server.Url("");
    s.weatherpartner = "0000000000";
    s.weatherkey = "k3y9";
    s.weatherunits = "m";
    s.Variables.Set("cityweather", "Springfield,XX");
    InstallWeather();
  }
  void TearDown() override {
    // No test may leave the service's key in the log.
    EXPECT_THAT(Log(), Not(HasSubstr("k3y9")));
    DownloadFixture::TearDown();
  }

  void ServeGoodAnswers() {
    server.Set(kSearchPath, Route().Body(PlaceList({"ABCD1234", "EFGH5678"})));
    server.Set(kLocalPath, Route().Body(WeatherAnswer()));
  }
  // Both saved copies, as a good refresh of an earlier run left them.
  void SaveGoodCopies() {
    dir.Write("mywsearch.xml", PlaceList({"ABCD1234"}));
    dir.Write("myweather.xml", WeatherAnswer() + "\r\n");
  }
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& r : server.Requests()) lines.push_back(r.line);
    return lines;
  }
  static std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1"; }
  void Word(const std::string& word) { Exec("\"" + word + "\"", ScreenHandle()); }
  // A port where nothing listens.
  static std::string DeadBase() {
    FakeHttpServer closed;
    return closed.Url("");
  }
};

// ---- The whole refresh ----

TEST_F(WeatherTest, AReloadSearchesThePlaceFetchesItsFirstIdAndKeepsBothAnswers) {
  ServeGoodAnswers();
  Word("reloadweather");
  EXPECT_THAT(RequestLines(), ElementsAre(Get(kSearchPath), Get(kLocalPath)));
  ExpectRecord(ExpectedFields(5));
  const WeatherState& w = app().weather;
  EXPECT_TRUE(w.WeatherLoaded);
  EXPECT_EQ(w.WeatherLocCount, -1);
  EXPECT_THAT(w.WeatherLocations, ElementsAre("ABCD1234", "EFGH5678"));
  EXPECT_EQ(dir.Read("myweather.xml"), WeatherAnswer() + "\r\n");
  EXPECT_EQ(dir.Read("mywsearch.xml"), PlaceList({"ABCD1234", "EFGH5678"}));
  EXPECT_EQ(LogLines("ERROR: "), 0);
}

TEST_F(WeatherTest, AFolderOfAnswersGivesTheSameRecordAsTheServer) {
  test::TempDir folder;
  folder.Write("search/search", PlaceList({"ABCD1234"}));
  folder.Write("weather/local/ABCD1234", WeatherAnswer());
  app().shell.weatherbase = "file://" + folder.Path();  // a trailing "/" is forgiven
  RefreshWeather(true);
  EXPECT_TRUE(app().weather.WeatherLoaded);
  ExpectRecord(ExpectedFields(5));
  EXPECT_TRUE(server.Requests().empty());
}

// ---- The record ----

TEST_F(WeatherTest, TheRecordHoldsWhatTheAnswerHasAndEmptyTextsForTheRest) {
  struct Case {
    const char* name;
    std::string answer;
    bool weather;
    Fields expected;
  } cases[] = {
      {"five days", WeatherAnswer(5), true, ExpectedFields(5)},
      {"three days", WeatherAnswer(3), true, ExpectedFields(3)},
      {"no forecast", WeatherAnswer(0), true, ExpectedFields(0)},
      {"two places", WeatherAnswer(5, 2), false, Fields{}},
      {"an error answer", "<error><err type=\"0\">Invalid key</err></error>", false, Fields{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every parse starts from an empty record, also one that is no weather.
    app().weather.WeatherData.assign(1, WeatherInfo{});
    app().weather.WeatherData[0].field.fill("old");
    EXPECT_EQ(ParseWeather(dir.Write("answer.xml", c.answer)), c.weather);
    ExpectRecord(c.expected);
  }
  EXPECT_EQ(ExpectedFields(3)[29], ",");
  EXPECT_EQ(ExpectedFields(3)[30], ",");
}

// ---- Requests ----

TEST_F(WeatherTest, EveryByteOfThePlaceThatCouldChangeTheRequestIsEncoded) {
  const std::string place = "S\xC3\xA3o Paulo, SP&x#y+z%?";
  const std::string sent = "/search/search?where=S%C3%A3o%20Paulo,%20SP%26x%23y%2Bz%25%3F";
  EXPECT_EQ(WeatherSearchAddress("http://h", place), "http://h" + sent);
  EXPECT_EQ(WeatherQueryText("a/b=c d-e.f_g~h"), "a%2Fb%3Dc%20d-e.f_g~h");
  server.Set(sent, Route().Body(PlaceList({"ABCD1234"})));
  EXPECT_TRUE(SearchWeatherLocation(place));
  EXPECT_THAT(RequestLines(), ElementsAre(Get(sent)));
  EXPECT_EQ(WeatherLocalAddress("http://h", "ABCD1234", false, "u"),
            "http://h/weather/local/ABCD1234?cc=*&unit=u&prod=xoap&par=0000000000&key=k3y9&link=xoap");
}

TEST_F(WeatherTest, IdsThatAreNoPlainNameAreSkippedAndNeverSent) {
  const std::string answer = PlaceList({"A/../B", "ABCDEFGHIJKLMNOPQ", "A&x=1", "", "QRST5678"});
  server.Set(kSearchPath, Route().Body(answer));
  RefreshWeather(true);
  EXPECT_THAT(app().weather.WeatherLocations, ElementsAre("QRST5678"));
  EXPECT_EQ(LogLines("WARNING! Weather: "), 4);
  EXPECT_EQ(dir.Read("mywsearch.xml"), answer);
  // The one usable id is fetched, with nothing added to the path or query.
  const auto lines = RequestLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], Get("/weather/local/QRST5678?cc=*&dayf=5&unit=m&prod=xoap&par=0000000000&key=k3y9&link=xoap"));

  // A list of nothing but bad ids finds no place; the last good list stays.
  server.Set(kSearchPath, Route().Body(PlaceList({"A/B", "A?B"})));
  EXPECT_FALSE(SearchWeatherLocation("Springfield,XX"));
  EXPECT_THAT(app().weather.WeatherLocations, ElementsAre("QRST5678"));
  EXPECT_EQ(dir.Read("mywsearch.xml"), answer);
  // A two-letter id is an id.
  server.Set(kSearchPath, Route().Body(PlaceList({"AB"})));
  EXPECT_TRUE(SearchWeatherLocation("Springfield,XX"));
  EXPECT_THAT(app().weather.WeatherLocations, ElementsAre("AB"));
}

// ---- The place ----

TEST_F(WeatherTest, ThePlaceIsTheGpsTownOnlyWhereThePositionIsAllowedAndKnown) {
  NavigationLink& nav = app().screen.Services.navigation;
  nav.currentcity = "Town";
  nav.currentstate = "ST";
  app().navigation.gps.GPSValid = true;
  app().shell.localdatacaptureinterval = 5;
  ServeGoodAnswers();
  server.Set("/search/search?where=Town,ST", Route().Body(PlaceList({"ABCD1234"})));
  const std::string town = Get("/search/search?where=Town,ST");
  const std::string home = Get(kSearchPath);
  auto first = [&](auto&& run) {
    const size_t before = server.Requests().size();
    run();
    const auto lines = RequestLines();
    return lines.size() > before ? lines[before] : std::string("nothing");
  };
  EXPECT_EQ(first([&] { Word("reloadweather"); }), town);
  EXPECT_EQ(first([&] { Word("reloadhomeweather"); }), home);
  // The screen: "homeweather" asks for the home town for one showing.
  const StageHandler* homeWord = app().command.Handlers.SimpleWords.Find("homeweather");
  ASSERT_NE(homeWord, nullptr);
  auto showHome = [&] {
    std::string cmd = "homeweather";
    bool repeat = false;
    (*homeWord)(cmd, ScreenHandle(), repeat);
    sources::SetUpNewScreen("menu.skin", "weather.skin", false);
  };
  app().weather.WeatherLoaded = false;
  EXPECT_EQ(first(showHome), home);
  EXPECT_FALSE(app().weather.HomeWeatherMode);
  app().weather.WeatherLoaded = false;
  EXPECT_EQ(first([&] { sources::SetUpNewScreen("menu.skin", "weather.skin", false); }), town);
  // Weather loaded already: "homeweather" shows it unchanged and is spent.
  EXPECT_EQ(first(showHome), "nothing");
  EXPECT_FALSE(app().weather.HomeWeatherMode);
  // Without a fix, or without the nearest-town data kept up to date, the
  // home town again.
  app().navigation.gps.GPSValid = false;
  EXPECT_EQ(first([&] { Word("reloadweather"); }), home);
  app().navigation.gps.GPSValid = true;
  app().shell.localdatacaptureinterval = 0;
  EXPECT_EQ(first([&] { Word("reloadweather"); }), home);
  // No home town set: no search at all, but the list found before is fetched.
  app().shell.Variables.Remove("cityweather");
  EXPECT_EQ(first([&] { Word("reloadweather"); }), Get(kLocalPath));
}

// ---- Without the service ----

TEST_F(WeatherTest, OfflineTheSavedCopiesServeAndWithoutThemTheNextShowingTriesAgain) {
  struct Case {
    const char* name;
    std::string base;
    bool saved;
  } cases[] = {
      {"no server, saved copies", DeadBase(), true},
      {"no address, saved copies", "", true},
      {"no server, nothing saved", DeadBase(), false},
      {"no address, nothing saved", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().weather = WeatherState();
    app().shell.weatherbase = c.base;
    std::filesystem::remove(dir / "mywsearch.xml");
    std::filesystem::remove(dir / "myweather.xml");
    if (c.saved) SaveGoodCopies();
    const int notSet = LogLines("Weather: no weatherbase set");
    sources::SetUpNewScreen("menu.skin", "weather.skin", false);
    EXPECT_EQ(app().weather.WeatherLoaded, c.saved);
    if (c.saved) {
      EXPECT_EQ(app().weather.WeatherLocCount, -1);
      ExpectRecord(ExpectedFields(5));
    }
    EXPECT_EQ(LogLines("Weather: no weatherbase set"), notSet + (c.base.empty() ? 1 : 0));
    if (c.saved) continue;
    // The next showing tries again, and gets it now.
    app().shell.weatherbase = server.Url("");
    ServeGoodAnswers();
    sources::SetUpNewScreen("menu.skin", "weather.skin", false);
    EXPECT_TRUE(app().weather.WeatherLoaded);
    ExpectRecord(ExpectedFields(5));
  }
}

TEST_F(WeatherTest, AFailedSearchAfterAGoodOneFetchesTheEarlierFirstPlace) {
  ServeGoodAnswers();
  RefreshWeather(true);
  ASSERT_TRUE(app().weather.WeatherLoaded);
  std::filesystem::remove(dir / "mywsearch.xml");
  server.Set(kSearchPath, Route().Status(500).Body("<html>busy</html>"));
  Word("reloadweather");
  EXPECT_EQ(RequestLines().back(), Get(kLocalPath));
  EXPECT_EQ(app().weather.WeatherLocCount, -1);
  EXPECT_TRUE(app().weather.WeatherLoaded);
}

TEST_F(WeatherTest, APlaceTheServiceDoesNotKnowIsARealAnswer) {
  SaveGoodCopies();
  server.Set(kSearchPath, Route().Body("<search ver=\"3.0\"></search>"));
  EXPECT_FALSE(SearchWeatherLocation("Springfield,XX"));
  EXPECT_EQ(LogLines("ERROR: "), 0);
  // Within a refresh: the count says so, the saved list is not read.
  RefreshWeather(true);
  EXPECT_EQ(app().weather.WeatherLocCount, 0);
  EXPECT_TRUE(app().weather.WeatherLocations.empty());
  EXPECT_FALSE(app().weather.WeatherLoaded);
  EXPECT_EQ(dir.Read("mywsearch.xml"), PlaceList({"ABCD1234"}));
}

TEST_F(WeatherTest, ABadAnswerLeavesTheSavedCopiesAndTheirWeatherStands) {
  struct Case {
    const char* name;
    Route route;
    const char* error;  // the start of the one line for each of the two requests
  } cases[] = {
      {"an HTML error page", Route().Status(500).Body("<html><body>Internal error</body></html>"),
       "ERROR: Internet: "},
      {"truncated XML", Route().Body(WeatherAnswer().substr(0, 900)), "ERROR: Weather: "},
      {"an error document", Route().Body("<error><err type=\"100\">Invalid key</err></error>"), "ERROR: Weather: "},
      {"2 MiB", Route().Body(std::string(2 << 20, 'x')), "ERROR: Internet: "},
      {"a server that hangs", Route().Hang(), "ERROR: Internet: "},
  };
  app().shell.internettimeout = 2;
  for (bool saved : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (saved ? ", saved copies" : ", nothing saved"));
      app().weather = WeatherState();
      std::filesystem::remove(dir / "mywsearch.xml");
      std::filesystem::remove(dir / "myweather.xml");
      if (saved) SaveGoodCopies();
      server.Set(kSearchPath, c.route);
      server.Set(kLocalPath, c.route);
      const int errors = LogLines("ERROR: ");
      const int named = LogLines(c.error);
      Word("reloadweather");
      // One line for the search; the weather is asked for only with a list.
      const int requests = saved ? 2 : 1;
      EXPECT_EQ(LogLines("ERROR: "), errors + requests);
      EXPECT_EQ(LogLines(c.error), named + requests);
      EXPECT_EQ(app().weather.WeatherLoaded, saved);
      if (saved) {
        EXPECT_EQ(dir.Read("mywsearch.xml"), PlaceList({"ABCD1234"}));
        EXPECT_EQ(dir.Read("myweather.xml"), WeatherAnswer() + "\r\n");
        ExpectRecord(ExpectedFields(5));
      } else {
        EXPECT_FALSE(std::filesystem::exists(dir / "mywsearch.xml"));
        EXPECT_FALSE(std::filesystem::exists(dir / "myweather.xml"));
      }
    }
  }
}

TEST_F(WeatherTest, AnAnswerThatIsNoWeatherIsNotCountedAsWeather) {
  // A good list, then the service answers the weather request with an error
  // document: the saved weather stands in; without it nothing is loaded.
  server.Set(kSearchPath, Route().Body(PlaceList({"ABCD1234"})));
  server.Set(kLocalPath, Route().Body("<error><err type=\"100\">Invalid key</err></error>"));
  EXPECT_EQ(GetWeather("ABCD1234", true, "m"), "");
  RefreshWeather(true);
  EXPECT_FALSE(app().weather.WeatherLoaded);
  EXPECT_FALSE(std::filesystem::exists(dir / "myweather.xml"));
  EXPECT_EQ(LoadSavedWeather(), "");
  dir.Write("myweather.xml", WeatherAnswer(2) + "\r\n");
  EXPECT_EQ(LoadSavedWeather(), "found");
  RefreshWeather(true);
  EXPECT_TRUE(app().weather.WeatherLoaded);
  ExpectRecord(ExpectedFields(2));
  EXPECT_EQ(dir.Read("myweather.xml"), WeatherAnswer(2) + "\r\n");
}

// ---- Pictures ----

TEST_F(WeatherTest, IconPicturesComeFromTheWeatherFolderByAPlainName) {
  dir.Write("weather/33.gif", "gif");
  dir.Write("weather/32.png", "png");
  dir.Write("weather/32.gif", "gif");
  dir.Write("weather/NA.png", "png");
  dir.Write("weather/Ab.GIF", "gif");
  WeatherState& w = app().weather;
  w.WeatherData.assign(1, WeatherInfo{});
  Fields& f = w.WeatherData[0].field;
  w.WeatherLocCount = -1;
  struct Case {
    const char* name;
    int field;
    const char* code;
    std::string picture;
  } cases[] = {
      {"W2NIGHTICON", 98, "33", dir / "weather/33.gif"},
      {"wicon", 12, "32", dir / "weather/32.png"},
      {"w0dayicon", 51, "ab", dir / "weather/Ab.GIF"},
      {"wmoonicon", 24, "../../etc/x", dir / "weather/NA.png"},
      {"w4dayicon", 55, "a b", dir / "weather/NA.png"},
      {"w1nighticon", 97, "", dir / "weather/NA.png"},
      {"w3dayicon", 54, "44", ""},
      {"w5dayicon", 56, "33", dir / "weather/NA.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f[static_cast<size_t>(c.field)] = c.code;
    EXPECT_EQ(WeatherIconPaths(c.name), c.picture);
  }
  // Without weather every name shows "na"; without that picture, nothing.
  w.WeatherLocCount = 0;
  EXPECT_EQ(WeatherIconPaths("W2NIGHTICON"), dir / "weather/NA.png");
  std::filesystem::remove(dir / "weather/NA.png");
  EXPECT_EQ(WeatherIconPaths("W2NIGHTICON"), "");
}

// The picture folders are looked up once per program folder: a move of the
// program folder must look again, and a picture missing beside the program
// still comes from the installed share folder, one file at a time.
TEST_F(WeatherTest, PicturesFollowTheProgramFolderAndFallBackToTheInstalledOnePerFile) {
  dir.Write("weather/32.png", "png");
  WeatherState& w = app().weather;
  w.WeatherData.assign(1, WeatherInfo{});
  w.WeatherLocCount = -1;
  w.WeatherData[0].field[12] = "32";
  EXPECT_EQ(WeatherIconPaths("wicon"), dir / "weather/32.png");

  test::TempDir prefix;
  prefix.Write("bin/Weather/na.png", "png");
  prefix.Write("share/dashwright/weather/32.gif", "gif");
  prefix.Write("share/dashwright/weather/na.png", "png");
  InitFileManager(prefix / "bin", dir.Path());
  EXPECT_EQ(WeatherIconPaths("wicon"), prefix / "share/dashwright/weather/32.gif");
  w.WeatherData[0].field[12] = "3 2";
  EXPECT_EQ(WeatherIconPaths("wicon"), prefix / "bin/Weather/na.png");
  // Without a picture folder at all, nothing is shown.
  test::TempDir bare;
  InitFileManager(bare / "bin", dir.Path());
  EXPECT_EQ(WeatherIconPaths("wicon"), "");
}

TEST_F(WeatherTest, TheWeatherIndicatorsShowTheIconOnceTheWeatherIsLoaded) {
  dir.Write("weather/30.png", "png");
  ServeGoodAnswers();
  EXPECT_EQ(GetIndicatorState("wicon", ScreenHandle()), "False");
  Word("reloadweather");
  EXPECT_EQ(GetIndicatorState("wicon", ScreenHandle()), dir / "weather/30.png");
}

// ---- While a refresh waits ----

TEST_F(WeatherTest, AReloadDuringARefreshWaitsItsTurnAndANestedRefreshIsLeftOut) {
  server.Set(kSearchPath, Route().Body(PlaceList({"ABCD1234"})).Delay(600ms));
  server.Set(kLocalPath, Route().Body(WeatherAnswer()));
  platform::Timer during(runtime->Loop(), 200, true);
  int fired = 0;
  size_t requestsWhenNested = 0;
  during.SetOnTimer([&] {
    if (++fired != 1) return;
    requestsWhenNested = server.Requests().size();
    Word("reloadweather");  // the dispatcher is busy: it waits in the queue
    RefreshWeather(true);   // a direct call while one runs does nothing
  });
  Word("reloadweather");
  EXPECT_GE(fired, 1);
  EXPECT_EQ(LogLines("Weather: a refresh is running already"), 1);
  EXPECT_EQ(LogLines("Queued: "), 1);
  // The queued word ran after the first refresh, not inside it.
  EXPECT_EQ(requestsWhenNested, 1u);
  EXPECT_THAT(RequestLines(), ElementsAre(Get(kSearchPath), Get(kLocalPath), Get(kSearchPath), Get(kLocalPath)));
  EXPECT_TRUE(app().weather.WeatherLoaded);
  EXPECT_FALSE(app().weather.Refreshing);
}

}  // namespace
}  // namespace dw
