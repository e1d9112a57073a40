// The weather label codes: which record fields and fixed texts each code
// joins (written out here from the codes' own descriptions, apart from the
// code's table), the degree text, the loaded mark, capitals and the day
// digit, and a parsed answer read through the codes end to end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "extensions/WeatherState.h"
#include "extensions/Weather.h"
#include "support/TempDir.h"
#include "values/LabelTextFixture.h"

namespace dw::test {
namespace {

class WeatherCodesTest : public LabelTextTest {
 protected:
  void SetUp() override {
    LabelTextTest::SetUp();
    // The families as the program registers them, not the fixture's test codes.
    app().values.Labels.Families = BuiltInLabelFamilies();
    app().shell.Variables.Set("weatherdegrees", "");
  }

  // A record as a parsed answer leaves it, and the mark the weather words set.
  WeatherInfo& Loaded() {
    WeatherState& w = app().weather;
    w.WeatherData.assign(1, WeatherInfo{});
    w.WeatherLocCount = -1;
    return w.WeatherData[0];
  }
  // Every field k holds "<k>".
  void LoadNumberedRecord() {
    WeatherInfo& info = Loaded();
    for (size_t k = 0; k < kWeatherFields; ++k) info.field[k] = "<" + std::to_string(k) + ">";
  }
};

std::string N(int k) { return "<" + std::to_string(k) + ">"; }
const std::string kDeg = "{deg}";

struct CodeText {
  std::string code;
  std::string expected;
};

// Every code with the fields it names, in its order; the degree text is kDeg.
std::vector<CodeText> EveryCode() {
  std::vector<CodeText> all = {
      {"w_titinfo", N(7) + " - " + N(26) + " - " + N(0)},
      {"w_dnam", N(0)},
      {"w_tm", N(1)},
      {"w_lat", N(2)},
      {"w_lon", N(3)},
      {"w_sunr", N(4)},
      {"w_suns", N(5)},
      {"w_lsup", N(7)},
      {"w_obst", N(8)},
      {"w_tmp", N(9) + kDeg + " " + N(142)},
      {"w_flik", N(10) + kDeg + " " + N(142)},
      {"w_t", N(11)},
      {"w_bar", N(13) + " " + N(145) + " " + N(14)},
      {"w_wind", N(15) + " " + N(144) + " " + N(18)},
      {"w_hmid", N(19) + " %"},
      {"w_vis", N(20) + " " + N(143)},
      {"w_uv", N(21) + " " + N(22)},
      {"w_dewp", N(23) + kDeg + " " + N(142)},
      {"w_moont", N(25)},
  };
  for (int d = 0; d <= 4; ++d) {
    const std::string w = "w_" + std::to_string(d);
    const std::vector<CodeText> day = {
        {w + "day", N(26 + d)},
        {w + "day_hi", N(31 + d) + kDeg + " " + N(142)},
        {w + "day_low", N(36 + d) + kDeg + " " + N(142)},
        {w + "day_sunr", N(41 + d)},
        {w + "day_suns", N(46 + d)},
        {w + "day_t", N(56 + d)},
        {w + "day_wind", N(61 + d) + " " + N(144) + "," + N(76 + d)},
        {w + "day_bt", N(81 + d)},
        {w + "day_ppcp", N(86 + d) + " %"},
        {w + "day_hmid", N(91 + d) + " %"},
        {w + "night_t", N(101 + d)},
        {w + "night_wind", N(106 + d) + " " + N(144) + "," + N(121 + d)},
        {w + "night_bt", N(126 + d)},
        {w + "night_ppcp", N(131 + d) + " %"},
        {w + "night_hmid", N(136 + d) + " %"},
    };
    all.insert(all.end(), day.begin(), day.end());
  }
  return all;
}

TEST_F(WeatherCodesTest, EachCodeJoinsItsFieldsAndFixedTextsInOrder) {
  LoadNumberedRecord();
  app().shell.Variables.Set("weatherdegrees", kDeg);
  const std::vector<CodeText> all = EveryCode();
  ASSERT_EQ(all.size(), 19u + 15u * 5u);
  for (const CodeText& c : all) {
    EXPECT_EQ(Text(c.code), c.expected) << c.code;
    EXPECT_EQ(app().values.Labels.Families.RowOf(c.code), static_cast<int>(LabelRow::Weather)) << c.code;
  }
}

TEST_F(WeatherCodesTest, NothingBeforeAnAnswerOrWhileTheLastSearchFoundNoPlace) {
  // Before the first answer: no record, the mark at its start value.
  for (const CodeText& c : EveryCode()) EXPECT_EQ(Text(c.code), "") << c.code;
  // A record, but the last search found nothing: the mark decides.
  LoadNumberedRecord();
  app().weather.WeatherLocCount = 0;
  for (const CodeText& c : EveryCode()) EXPECT_EQ(Text(c.code), "") << c.code;
  // The mark without a record shows nothing either.
  app().weather.WeatherLocCount = -1;
  app().weather.WeatherData.clear();
  EXPECT_EQ(Text("=[||w_dnam||w_hmid||=]"), "[]");
  // The loaded flag is not what decides.
  LoadNumberedRecord();
  app().weather.WeatherLoaded = false;
  EXPECT_EQ(Text("w_dnam"), N(0));
}

TEST_F(WeatherCodesTest, UnitsDegreesEmptyFieldsAndTheDayDigit) {
  WeatherInfo& info = Loaded();
  info.field[0] = "Sample Town";
  info.field[7] = "12/16/26 9:15 AM";
  info.field[9] = "72";
  info.field[11] = "Sunny";
  info.field[142] = "F";
  info.field[63] = "10";
  info.field[144] = "mph";
  info.field[78] = "NW";
  struct Case {
    const char* code;
    std::string expected;
  } cases[] = {
      {"w_tmp", "72 F"},
      {"W_TMP", "72 F"},  // a skin's capitals
      {"w_hmid", " %"},   // an empty field, the fixed text stays
      {"w_2day_wind", "10 mph,NW"},
      {"w_titinfo", "12/16/26 9:15 AM -  - Sample Town"},
      {"w_5day", ""},  // no sixth day
      {"w_5day_hi", ""},
      {"w_day", ""},
      {"w_0", ""},
      {"w_dnam||= \u2013 ||w_t", "Sample Town \u2013 Sunny"},
      {"w_tmp||=, ||w_t", "72 F, Sunny"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.code), c.expected) << c.code;

  app().shell.Variables.Set("weatherdegrees", "\u00B0");
  EXPECT_EQ(Text("w_tmp"), "72\u00B0 F");
  // Without the variable the temperatures cannot be read: they show nothing,
  // the other codes and the label's other parts are not touched.
  app().shell.Variables.Remove("weatherdegrees");
  EXPECT_EQ(Text("w_tmp"), "");
  EXPECT_EQ(Text("w_2day_hi"), "");
  EXPECT_EQ(Text("w_t"), "Sunny");
  EXPECT_EQ(Text("w_tmp||=[||w_t||=]"), "[Sunny]");
}

// The short forms for narrow labels: a day as "Tue 16", the update's date
// and time without the year and the words after; a text of another shape
// shown as it is, nothing while there is nothing.
TEST_F(WeatherCodesTest, ShortFormsOfTheDayAndTheUpdateFitNarrowLabels) {
  EXPECT_EQ(Text("w_0day_short"), "");
  WeatherInfo& info = Loaded();
  struct Case {
    int field;
    const char* full;
    const char* code;
    const char* expected;
  } cases[] = {
      {26, "Tuesday,Dec 16", "w_0day_short", "Tue 16"},
      {30, "Saturday,Dec 20", "w_4day_short", "Sat 20"},
      {27, "Mi,Dez 17", "w_1day_short", "Mi,Dez 17"},  // a name too short to cut
      {28, "Today", "w_2day_short", "Today"},
      {7, "12/16/26 9:15 AM Local Time", "w_lsup_short", "12/16 9:15 AM"},
      {7, "12/16/26 21:15 Local Time", "w_lsup_short", "12/16 21:15"},
      {7, "12/16/26 9:15 PM", "w_lsup_short", "12/16 9:15 PM"},
      {7, "yesterday", "w_lsup_short", "yesterday"},
  };
  for (const Case& c : cases) {
    info.field[static_cast<size_t>(c.field)] = c.full;
    EXPECT_EQ(Text(c.code), c.expected) << c.full;
  }
  EXPECT_EQ(Text("w_5day_short"), "");
}

// A weather answer whose every element holds its own name (the day's and
// the night's parts prefixed "d" and "n", forecast elements followed by the
// day), parsed by the weather client and read through the codes.
std::string NamedAnswer() {
  std::string x =
      "<?xml version=\"1.0\"?>\n<weather><head><ut>ut</ut><ud>ud</ud><us>us</us><up>up</up><ur>ur</ur></head>"
      "<loc id=\"X1\"><dnam>dnam</dnam><tm>tm</tm><lat>lat</lat><lon>lon</lon><sunr>sunr</sunr><suns>suns</suns>"
      "</loc><cc><lsup>lsup</lsup><obst>obst</obst><tmp>tmp</tmp><flik>flik</flik><t>t</t><icon>icon</icon>"
      "<bar><r>bar.r</r><d>bar.d</d></bar><wind><s>wind.s</s><gust>wind.gust</gust><d>wind.d</d><t>wind.t</t>"
      "</wind><hmid>hmid</hmid><vis>vis</vis><uv><i>uv.i</i><t>uv.t</t></uv><dewp>dewp</dewp>"
      "<moon><icon>moon.icon</icon><t>moon.t</t></moon></cc><dayf><lsup>f</lsup>";
  for (int d = 0; d < 5; ++d) {
    const std::string n = std::to_string(d);
    x += "<day d=\"" + n + "\" t=\"t" + n + "\" dt=\"dt" + n + "\"><hi>hi" + n + "</hi><low>low" + n + "</low><sunr>sunr" +
         n + "</sunr><suns>suns" + n + "</suns>";
    for (const char* p : {"d", "n"})
      x += std::string("<part p=\"") + p + "\"><icon>" + p + "icon" + n + "</icon><t>" + p + "t" + n +
           "</t><wind><s>" + p + "s" + n + "</s><gust>" + p + "gust" + n + "</gust><d>" + p + "d" + n + "</d><t>" +
           p + "wt" + n + "</t></wind><bt>" + p + "bt" + n + "</bt><ppcp>" + p + "ppcp" + n + "</ppcp><hmid>" + p +
           "hmid" + n + "</hmid></part>";
    x += "</day>";
  }
  return x + "</dayf></weather>\n";
}

TEST_F(WeatherCodesTest, AParsedAnswerReachesEachCodeFromItsElements) {
  TempDir dir;
  ASSERT_TRUE(ParseWeather(dir.Write("answer.xml", NamedAnswer())));
  app().weather.WeatherLocCount = -1;
  app().shell.Variables.Set("weatherdegrees", "\u00B0");
  const CodeText cases[] = {
      {"w_titinfo", "lsup - t0,dt0 - dnam"},
      {"w_dnam", "dnam"},
      {"w_tm", "tm"},
      {"w_lat", "lat"},
      {"w_lon", "lon"},
      {"w_sunr", "sunr"},
      {"w_suns", "suns"},
      {"w_lsup", "lsup"},
      {"w_obst", "obst"},
      {"w_tmp", "tmp\u00B0 ut"},
      {"w_flik", "flik\u00B0 ut"},
      {"w_t", "t"},
      {"w_bar", "bar.r up bar.d"},
      {"w_wind", "wind.s us wind.t"},
      {"w_hmid", "hmid %"},
      {"w_vis", "vis ud"},
      {"w_uv", "uv.i uv.t"},
      {"w_dewp", "dewp\u00B0 ut"},
      {"w_moont", "moon.t"},
      {"w_3day", "t3,dt3"},
      {"w_3day_hi", "hi3\u00B0 ut"},
      {"w_3day_low", "low3\u00B0 ut"},
      {"w_3day_sunr", "sunr3"},
      {"w_3day_suns", "suns3"},
      {"w_3day_t", "dt3"},
      {"w_3day_wind", "ds3 us,dwt3"},
      {"w_3day_bt", "dbt3"},
      {"w_3day_ppcp", "dppcp3 %"},
      {"w_3day_hmid", "dhmid3 %"},
      {"w_3night_t", "nt3"},
      {"w_3night_wind", "ns3 us,nwt3"},
      {"w_3night_bt", "nbt3"},
      {"w_3night_ppcp", "nppcp3 %"},
      {"w_3night_hmid", "nhmid3 %"},
      {"w_0day_t", "dt0"},
      {"w_4night_hmid", "nhmid4 %"},
  };
  for (const CodeText& c : cases) EXPECT_EQ(Text(c.code), c.expected) << c.code;
}

}  // namespace
}  // namespace dw::test
