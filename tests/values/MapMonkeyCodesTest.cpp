// The navigation program's label codes and the "direction" indicator as a
// screen asks for them, on a scripted link object: the link's own keys,
// the arrival texts' two rules, requests with their formats, failing calls
// and a link that is off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/FakeMonkeyTalk.h"
#include "values/GetIndicatorState.h"
#include "values/LabelText.h"
#include "values/MapMonkeyCodes.h"

namespace dw::test {
namespace mapmonkey_codes {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MapMonkeyCodesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InstallMapMonkeyLink();
    InstallMapMonkeyCodes();
    RegisterFakeMonkeyTalk(platform.Runtime(), program);
  }
  static std::string Label(const std::string& code, const std::string& format = "") {
    return GetLabelText(code, format);
  }
  // The link loaded with a known answer for each own key and "asked" for
  // any request.
  void LoadWithKnownAnswers() {
    MapMonkeyForm().Form_Load();
    MapMonkeyForm().ManeuverUpdate(1234, "Keep Left", "Oak Avenue");
    program->answer = "asked";
    program->eta = "12:05";
    program->etr = "25";
  }
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const std::string& c : program->calls)
      if (c.starts_with("Request ")) out.push_back(c);
    return out;
  }

  std::shared_ptr<FakeMonkeyProgram> program = std::make_shared<FakeMonkeyProgram>();
};

struct ArrivalCase {
  const char* answer;
  const char* shown;
};

TEST_F(MapMonkeyCodesTest, ArrivalTextsShowNotKnownAsNAAndADollarTextAsNothing) {
  MapMonkeyForm().Form_Load();
  // Only spaces come before the "$" that counts: a tab is a character.
  const ArrivalCase cases[] = {{"?", "N/A"}, {"$12", ""}, {"  $12", ""}, {"12:30", "12:30"}, {"1$", "1$"},
                               {"", ""},     {" ? ", " ? "}, {"   ", "   "}, {"\t$12", "\t$12"}, {" 1 $", " 1 $"},
                               {"??", "??"}, {"?$1", "?$1"}, {"$", ""},  {" ", " "}};
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.answer);
    program->eta = program->etr = c.answer;
    EXPECT_EQ(Label("mm_eta"), c.shown);
    EXPECT_EQ(Label("MM_ETR"), c.shown) << "the key in any case";
  }
}

TEST_F(MapMonkeyCodesTest, TheLinksOwnKeysWithAnyThirdCharacter) {
  MapMonkeyForm().Form_Load();
  MapMonkeyForm().ManeuverUpdate(1234, "Keep Left", "Oak Avenue");
  EXPECT_EQ(Label("mm_city"), "Springfield");
  EXPECT_EQ(Label("mmXstreet"), "Main Street");
  EXPECT_EQ(Label("mm.Zip"), "62701");
  EXPECT_EQ(Label("mm_satellitecount"), "7");
  EXPECT_EQ(Label("mm_direction"), "Keep Left");
  EXPECT_EQ(Label("mm_distance"), "1.2 KM");
  EXPECT_EQ(Label("mm_nextroad"), "Oak Avenue");
  program->location = {"", "", ""};
  for (const char* code : {"mm_city", "mm_street", "mm_zip"}) EXPECT_EQ(Label(code), "N/A") << code;
  EXPECT_TRUE(Requests().empty()) << "no key above is a request";
}

struct KeyCase {
  const char* code;
  const char* shown;  // "asked": the program was asked for it as a request
};

// The link's own keys in any case, and near misses of every size (a letter
// off in the first or the second eight, one short, one long, a character
// that is a letter's neighbour in the code table) as requests.
TEST_F(MapMonkeyCodesTest, OwnKeysMatchInAnyCaseAndNearMissesAreRequests) {
  LoadWithKnownAnswers();
  const KeyCase cases[] = {
      {"mm_CiTy", "Springfield"}, {"mm_STREET", "Main Street"}, {"mm_zIP", "62701"},
      {"mm_Eta", "12:05"},        {"mm_eTR", "25"},             {"mm_SATELLITEcount", "7"},
      {"mm_satelliteCOUNT", "7"}, {"mm_DIRECTION", "Keep Left"}, {"mm_Distance", "1.2 KM"},
      {"mm_nextRoad", "Oak Avenue"},
      {"mm_cit", "asked"},        {"mm_cityx", "asked"},        {"mm_c1ty", "asked"},
      {"mm_cit9", "asked"},       {"mm_ci\x7By", "asked"},     {"mm_ety", "asked"},
      {"mm_e", "asked"},          {"mm_zap", "asked"},          {"mm_satellitecounu", "asked"},
      {"mm_xatellitecount", "asked"}, {"mm_satellitecoun", "asked"}, {"mm_satellitecountx", "asked"},
      {"mm_satellitecountsatellite", "asked"}, {"mm_distanc", "asked"}, {"mm_direction2", "asked"},
      {"mm_nextroaD_", "asked"},  {"mm_Remaining", "asked"},
      // The size and last letter of a key, another letter before it.
      {"mm_xta", "asked"},        {"mm_nextroae", "asked"},     {"mm_ZIR", "asked"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Label(c.code, "\"\""), c.shown);
  }
  // A NUL byte inside a key is no letter either.
  EXPECT_EQ(MapMonkeyCodeText(std::string_view("mm_ci\0y", 7), "\"\""), "asked");
  EXPECT_EQ(MapMonkeyCodeText(std::string_view("mm_city\0", 8), "\"\""), "asked");
}

// Every letter of an own key counts, wherever it stands: each one may be
// written in either case, and any other letter in its place (same size,
// same last letter) makes the key a request.
TEST_F(MapMonkeyCodesTest, EveryLetterOfAnOwnKeyIsComparedInEitherCase) {
  LoadWithKnownAnswers();
  const KeyCase keys[] = {
      {"city", "Springfield"}, {"street", "Main Street"}, {"zip", "62701"},         {"eta", "12:05"},
      {"etr", "25"},           {"satellitecount", "7"},   {"direction", "Keep Left"}, {"distance", "1.2 KM"},
      {"nextroad", "Oak Avenue"},
  };
  for (const KeyCase& k : keys) {
    const std::string key = k.code;
    for (size_t i = 0; i < key.size(); ++i) {
      std::string upper = key;
      upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
      EXPECT_EQ(Label("mm_" + upper, "\"\""), k.shown) << upper;
      if (i + 1 == key.size()) continue;
      std::string other = key;
      other[i] = other[i] == 'z' ? 'a' : static_cast<char>(other[i] + 1);
      EXPECT_EQ(Label("mm_" + other, "\"\""), "asked") << other;
    }
  }
}

TEST_F(MapMonkeyCodesTest, TheNextRoadIsEmptyWhileItIsThePresentStreet) {
  MapMonkeyForm().Form_Load();
  MapMonkeyForm().ManeuverUpdate(400, "Turn Left", "Main Street");
  EXPECT_EQ(Label("mm_nextroad"), "");
}

struct RequestCase {
  const char* format;
  const char* answer;
  const char* shown;
};

TEST_F(MapMonkeyCodesTest, AnyOtherKeyIsARequestShownWholeOrAsANumber) {
  MapMonkeyForm().Form_Load();
  const RequestCase cases[] = {
      {"\"\"", "12.34 km", "12.34 km"},   {"\"0.0\"", "12.34 km", "12.3"}, {"\"0.0>>km\"", "12.34 km", "12.3"},
      {"\"0\"", "7.6", "8"},              {"", "12.34 km", "12.34"},       {"\"0.00\"", "about 3", "0.00"},
      {"\"\"", "", ""},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.answer);
    program->answer = c.answer;
    EXPECT_EQ(Label("mm_Remaining", c.format), c.shown);
  }
  EXPECT_THAT(Requests(), Contains("Request Remaining D3Request")) << "the key as written";
}

TEST_F(MapMonkeyCodesTest, FailingCallsShowNAAndAFailedRequestCountsAsEmpty) {
  MapMonkeyForm().Form_Load();
  program->failing = {"ETA", "ETR", "SatelliteCount", "GetLocation", "Request"};
  for (const char* code : {"mm_eta", "mm_etr", "mm_satellitecount", "mm_city", "mm_street", "mm_zip"})
    EXPECT_EQ(Label(code), "N/A") << code;
  EXPECT_EQ(Label("mm_Remaining", "\"\""), "");
  EXPECT_EQ(Label("mm_Remaining", "\"0.0\""), "0.0");
}

TEST_F(MapMonkeyCodesTest, EveryKeyIsNAWhileTheLinkIsOff) {
  for (const char* code : {"mm_eta", "mm_city", "mm_distance", "mm_nextroad", "mm_direction", "mm_Remaining"})
    EXPECT_EQ(Label(code, "\"\""), "N/A") << code;
  MapMonkeyForm().Form_Load();
  MapMonkeyForm().Form_Unload();
  const size_t callsBefore = program->calls.size();
  EXPECT_EQ(Label("mm_city"), "N/A");
  EXPECT_EQ(Label("mm_Remaining", "\"\""), "N/A");
  EXPECT_EQ(program->calls.size(), callsBefore) << "an unloaded link is not asked";
}

// The unload takes the program's window out and pumps the loop before it
// lets the link go: a screen refresh in that time finds the link no longer
// up, and the program, still there, is not asked.
TEST_F(MapMonkeyCodesTest, LabelsRefreshedDuringTheUnloadAreNAAndDoNotAskTheProgram) {
  MapMonkeyForm().Form_Load();
  MapMonkeyForm().ManeuverUpdate(400, "Turn Left", "Oak Avenue");
  ASSERT_EQ(Label("mm_city"), "Springfield");
  std::vector<std::string> shown;
  std::vector<std::string> askedMeanwhile;
  bool refreshing = false;
  program->onCall = [&](const std::string& call) {
    if (refreshing) {
      askedMeanwhile.push_back(call);
      return;
    }
    if (!call.starts_with("SetParentWindow")) return;
    refreshing = true;
    for (const char* code : {"mm_eta", "mm_etr", "mm_satellitecount", "mm_city", "mm_street", "mm_zip",
                             "mm_distance", "mm_nextroad", "mm_direction", "mm_Remaining"})
      shown.push_back(Label(code, "\"\""));
    refreshing = false;
  };
  MapMonkeyForm().Form_Unload();
  EXPECT_EQ(shown, std::vector<std::string>(10, "N/A"));
  EXPECT_THAT(askedMeanwhile, IsEmpty());
}

TEST_F(MapMonkeyCodesTest, WithoutABackEndTheLinksOwnKeysShowNA) {
  platform.Runtime().Objects().Unregister(kMonkeyTalkName);
  MapMonkeyForm().Form_Load();
  for (const char* code : {"mm_eta", "mm_etr", "mm_satellitecount", "mm_city", "mm_street", "mm_zip"})
    EXPECT_EQ(Label(code), "N/A") << code;
  EXPECT_EQ(Label("mm_distance"), "");
  EXPECT_EQ(Label("mm_Remaining", "\"\""), "");
}

TEST_F(MapMonkeyCodesTest, TheDirectionIndicatorShowsTheManeuverPictureWhileLinked) {
  app().shell.skinpath = "/skins/night/";
  EXPECT_EQ(GetIndicatorState("direction", ScreenHandle{}), "False") << "no link: no picture";
  MapMonkeyForm().Form_Load();
  MapMonkeyForm().ManeuverUpdate(400, "Turn Right", "Oak Avenue");
  // The skin's picture, found where the screen draws it from.
  EXPECT_EQ(GetIndicatorState("direction", ScreenHandle{}), app().shell.skinpath + "MM_TurnRight.jpg");
  EXPECT_EQ(app().navigation.gps.ManeuverPic, "MM_TurnRight.jpg");
  program->running = false;
  EXPECT_EQ(GetIndicatorState("direction", ScreenHandle{}), app().shell.skinpath + "MM_Empty.jpg");
}

}  // namespace mapmonkey_codes
}  // namespace dw::test
