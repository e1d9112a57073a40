// The XM and Sirius label codes over a line-up and favourites of the test:
// the tuned channel's texts, the selected list, any channel by number
// through "xminfo;ch;template", and codes with fields missing, wrong or
// too many, which show nothing and never stop the label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio/ChannelInfo.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "values/LabelText.h"

namespace dw::test {
namespace satellitecodes {

class SatelliteCodesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (auto* channels : {&app().radio.XMChannels, &app().radio.SRChannels}) {
      *channels = {ChannelInfo{12, "Channel 12", "News", "Anchor", "Headlines"},  // the tuned copy
                   ChannelInfo{5, "Five", "Rock", "Band", "Song"},
                   ChannelInfo{12, "Channel 12", "News", "Anchor", "Headlines"},
                   ChannelInfo{20, "Twenty", "Jazz", "Trio", "Blue Tune"}};
    }
    app().radio.XMCurrentTunedChannel = 12;
    app().radio.SRCurrentTunedChannel = 5;
  }
  static std::string Label(const std::string& code) { return GetLabelText(code, ""); }
};

TEST_F(SatelliteCodesTest, TheTunedChannelsNameAndCategoryOnEachSide) {
  EXPECT_EQ(Label("xmstation"), "Channel 12");
  EXPECT_EQ(Label("XMSTATION"), "Channel 12") << "codes ignore case";
  EXPECT_EQ(Label("xmgenre"), "News");
  EXPECT_EQ(Label("srstation"), "Five");
  EXPECT_EQ(Label("srgenre"), "Rock");
  EXPECT_EQ(Label("xmstation||= on ||srstation"), "Channel 12 on Five");

  // A tuned channel the line-up lacks reads the tuned copy in entry 0.
  app().radio.XMCurrentTunedChannel = 99;
  EXPECT_EQ(Label("xmstation"), "Channel 12");
}

TEST_F(SatelliteCodesTest, TheSelectedFavouritesList) {
  struct Case {
    std::vector<std::string> favs;
    const char *name, *number;
  };
  const Case cases[] = {
      {{"2", "Talk,012", "Rock,005,020"}, "Rock", "2"},
      {{"2", "Talk,012", "Jazz"}, "Jazz", "2"},       // a list without channels is all name
      {{"1", ",005", "Jazz"}, "", "1"},               // a list without a name
      {{"0", "Talk,012", "Rock,005"}, "", "0"},       // the whole line-up
      {{"7", "Talk,012", "Rock,005"}, "", "7"},       // names no list: shown as stored
      {{"abc", "Talk,012"}, "", "abc"},
      {{"-1", "Talk,012"}, "", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favs.front());
    app().radio.XMFavs = c.favs;
    app().radio.SRFavs = c.favs;
    EXPECT_EQ(Label("xmfav"), c.name);
    EXPECT_EQ(Label("xmfavnum"), c.number);
    EXPECT_EQ(Label("srfav"), c.name);
    EXPECT_EQ(Label("srfavnum"), c.number);
  }
}

TEST_F(SatelliteCodesTest, AnyChannelByItsNumberThroughItsTemplate) {
  app().radio.SRChannels[3].Title = "Other Tune";
  struct Case {
    const char *code, *text;
  };
  const Case cases[] = {
      {"xminfo;20;%title%", "Blue Tune"},
      {"xminfo;20;Now: %ARTIST% - %Title%", "Now: Trio - Blue Tune"},  // the template keeps its own case
      {"XMINFO;5;%station% (%genre%)", "Five (Rock)"},
      {"xminfo;20;", "Twenty / Trio / Blue Tune"},                     // an empty template
      {"xminfo;20;%title%;more", "Blue Tune"},                         // only three fields count
      {"srinfo;20;%title%", "Other Tune"},
      {"xminfo; 20 ;%title%", "Blue Tune"},
      // Nothing: no such channel, no template, no number, not 16 bits.
      {"xminfo;99;x", ""},
      {"xminfo;20", ""},
      {"xminfo;", ""},
      {"xminfo", ""},
      {"xminfo;abc;x", ""},
      {"xminfo;70000;x", ""},
      {"xminfo;-70000;x", ""},
      {"xminfo;0;%station%", ""},                                       // entry 0 is never searched
      {"xminfoextra", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Label(c.code), c.text) << c.code;

  // The last entry of the line-up is found like any other.
  app().radio.XMChannels.push_back(ChannelInfo{30, "Last", "", "", ""});
  EXPECT_EQ(Label("xminfo;30;%station%"), "Last");
  // A code that shows nothing leaves the label's other parts standing.
  EXPECT_EQ(Label("=[||xminfo;99;x||xminfo;5;%genre%||=]"), "[Rock]");
}

TEST_F(SatelliteCodesTest, EmptyTablesAndHugeCodesShowNothingAndStayBounded) {
  app().radio.XMChannels.clear();
  app().radio.XMFavs.clear();
  EXPECT_EQ(Label("xmstation"), "");
  EXPECT_EQ(Label("xmfav"), "");
  EXPECT_EQ(Label("xmfavnum"), "");
  EXPECT_EQ(Label("xminfo;20;%title%"), "");
  EXPECT_EQ(Label("srinfo;20;%title%"), "Blue Tune") << "the other side is untouched";

  std::string many;
  for (int i = 0; i < 100; ++i) many += "srinfo;5;%genre%||";
  std::string rocks;
  for (int i = 0; i < 100; ++i) rocks += "Rock";
  EXPECT_EQ(Label(many), rocks);
  const std::string huge = std::string(64 * 1024, '%');
  EXPECT_EQ(Label("srinfo;5;" + huge), huge) << "a template without a field name stays as it is";
}

}  // namespace satellitecodes
}  // namespace dw::test
