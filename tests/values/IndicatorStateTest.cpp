// Indicator states: plug-in answers first, then the built-in codes, then
// the prefix forms; owners not installed leave the state as the plug-ins
// left it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "command/PluginTable.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "playback/mixer/Mixer.h"
#include "skin/SkinFixture.h"
#include "touchlist/TouchList.h"
#include "values/GetIndicatorState.h"
#include "values/IndicatorValues.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plug-ins that only exist to be counted and switched on or off; their
// indicator answers come through the indicator services.
class TwoPlugins : public PluginTable {
 public:
  int Count() const override { return 2; }
  // Plug-ins are numbered from 1, and only the first can be switched off, so the second still
  // answers in the same test.
  bool IsActive(int index) const override { return index == 1 ? firstActive : true; }
  int processcommand(int, std::string&, ScreenHandle&) override { return 0; }
  bool firstActive = true;
};

// Runs codes through GetIndicatorState on the fixture's screen. Tests set up owners by assigning
// functions to Services(), and a code whose owner is not set keeps what the plug-ins gave, or
// "False".
class IndicatorStateTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    auto plugins = std::make_unique<TwoPlugins>();
    // The raw pointer is taken before the move, since the app then owns the table. It is valid
    // only while that table stays installed.
    table = plugins.get();
    app().command.Plugins = std::move(plugins);
  }

  std::string State(const std::string& code) { return GetIndicatorState(code, handle); }
  IndicatorServices& Services() { return indicatorValues().Services; }

  // Plug-in p answers a to ReturnIndicator and ex to ReturnIndicatorEx.
  void PluginsAnswer(std::vector<std::string> plain, std::vector<std::string> ex) {
    // Both lists need an entry for each of the two plug-ins, as plug-in p reads entry p - 1. Only
    // this plain call writes to asked, as "number:code"; the extended one leaves no trace there.
    Services().plugins.ReturnIndicator = [plain, this](int p, const std::string& code) {
      asked.push_back(std::to_string(p) + ":" + code);
      return plain[static_cast<size_t>(p - 1)];
    };
    Services().plugins.ReturnIndicatorEx = [ex](int p, const std::string&) { return ex[static_cast<size_t>(p - 1)]; };
  }

  // slot and shown are references to the screen's own fields, such as PL and ShowPL, so the call
  // both hooks the list up and marks it as shown. The window owns the list. lastRow counts from 0:
  // a value of 7 means eight visible lines.
  TouchList& List(TouchList*& slot, bool& shown, const char* name, int items, int topRow, int lastRow) {
    auto& list = screen().Window().Add<TouchList>(name);
    for (int i = 0; i < items; ++i) list.AddItem("row" + std::to_string(i));
    list.View.TopIndex = topRow;
    list.View.LastRow = static_cast<int16_t>(lastRow);
    slot = &list;
    shown = true;
    return list;
  }

  TwoPlugins* table = nullptr;
  std::vector<std::string> asked;
};

TEST_F(IndicatorStateTest, UnknownCodeIsFalse) {
  EXPECT_EQ(State("nosuchcode"), "False");
  EXPECT_EQ(State(""), "False");
}

// Entry 0 of plain and ex is plug-in 1's answer, entry 1 is plug-in 2's. An empty string stands
// for no answer.
struct PluginCase {
  const char* name;
  std::vector<std::string> plain;
  std::vector<std::string> ex;
  const char* code;
  const char* expected;
};
// Cases print by name, so test lists read the same on every run.
void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.name; }

class PluginAnswers : public IndicatorStateTest, public ::testing::WithParamInterface<PluginCase> {};

// From the plain answers only "true" counts, in any case; a path or "yes" there is ignored. The
// extended answers come on top: a text that is not blank replaces the state, the later plug-in
// wins, and true or false are respelled as "True" and "False". The built-in "repeat" ends as
// "False" whatever the plug-ins say.
TEST_P(PluginAnswers, DecideUnlessBuiltIn) {
  PluginsAnswer(GetParam().plain, GetParam().ex);
  EXPECT_EQ(State(GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PluginAnswers,
    ::testing::Values(PluginCase{"PlainTrueInAnyCase", {"", "TRUE"}, {"", ""}, "myind", "True"},
                      PluginCase{"PlainOtherTextIgnored", {"/x.png", "yes"}, {"", ""}, "myind", "False"},
                      PluginCase{"ExtendedPath", {"", ""}, {"/pics/a.png", ""}, "myind", "/pics/a.png"},
                      PluginCase{"ExtendedLaterWins", {"", ""}, {"/a.png", "/b.png"}, "myind", "/b.png"},
                      PluginCase{"ExtendedBlankKeepsPlain", {"true", ""}, {"  ", ""}, "myind", "True"},
                      PluginCase{"ExtendedFalseSpelled", {"true", ""}, {"FALSE", ""}, "myind", "False"},
                      PluginCase{"ExtendedTrueSpelled", {"", ""}, {"tRuE", ""}, "myind", "True"},
                      PluginCase{"BuiltInIgnoresBoth", {"TRUE", ""}, {"/pics/a.png", ""}, "repeat", "False"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndicatorStateTest, InactivePluginsAreNotAsked) {
  table->firstActive = false;
  PluginsAnswer({"true", ""}, {"", ""});
  EXPECT_EQ(State("MyInd"), "False");
  // The one entry shows two things: plug-in 1 was skipped, and the code reaches plug-ins in the
  // case it was written, not in lower case.
  EXPECT_THAT(asked, ElementsAre("2:MyInd"));
}

struct HeadingCase {
  double degrees;
  bool valid;
  const char* picture;
};
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.degrees << (c.valid ? "" : " no fix"); }

class Headings : public IndicatorStateTest, public ::testing::WithParamInterface<HeadingCase> {};

// Each picture covers 45 degrees around its direction, so the borders lie at 22.5, 67.5 and so on.
// 22 is still N and 23 is NE; 336 is NW and 337 is N again, which makes N the one sector that
// wraps through 0. Without a valid fix the heading is not used and NA.JPG is given.
TEST_P(Headings, PickTheCompassPicture) {
  app().navigation.gps.GPSHeading = static_cast<int16_t>(GetParam().degrees);
  app().navigation.gps.GPSValid = GetParam().valid;
  EXPECT_EQ(State("heading"), skin.Path() + GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Compass, Headings,
                         ::testing::Values(HeadingCase{336, true, "NW.JPG"}, HeadingCase{337, true, "N.JPG"},
                                           HeadingCase{22, true, "N.JPG"}, HeadingCase{23, true, "NE.JPG"},
                                           HeadingCase{67, true, "NE.JPG"}, HeadingCase{68, true, "E.JPG"},
                                           HeadingCase{180, true, "S.JPG"}, HeadingCase{247, true, "SW.JPG"},
                                           HeadingCase{248, true, "W.JPG"}, HeadingCase{0, true, "N.JPG"},
                                           HeadingCase{90, false, "NA.JPG"}),
                         [](const auto& info) {
                           const HeadingCase& c = info.param;
                           // Test names in a suite must differ, so the list can hold only one case
                           // without a fix, and only one for each whole degree.
                           return c.valid ? "Deg" + std::to_string(static_cast<int>(c.degrees)) : std::string("NoFix");
                         });

struct SpeedCase {
  double speed;
  const char* expected;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed; }

class Speeds : public IndicatorStateTest, public ::testing::WithParamInterface<SpeedCase> {};

// The plug-ins say "True"; a speed outside 0 to 500 leaves that.
TEST_P(Speeds, AgainstTheLimit) {
  app().shell.overspeed = 55;
  // With "True" from the plug-ins, the cases 0, -3 and 600 show that the rule did not run: against
  // the limit of 55, the speeds 0 and -3 would have given "False". At exactly 55 the state is
  // already "True", at 54.9 it is "False".
  PluginsAnswer({"true", ""}, {"", ""});
  app().navigation.gps.GPSSpeed = GetParam().speed;
  EXPECT_EQ(State("overspeed"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Overspeed, Speeds,
                         ::testing::Values(SpeedCase{55, "True"}, SpeedCase{54.9, "False"}, SpeedCase{0, "True"},
                                           SpeedCase{600, "True"}, SpeedCase{-3, "True"}, SpeedCase{499.9, "True"}),
                         [](const auto& info) {
                           std::string name = std::to_string(static_cast<int>(info.param.speed * 10));
                           // A test name may hold only letters, digits and underscores, so the
                           // minus sign is replaced: -3 becomes "TenthsM30".
                           if (name[0] == '-') name[0] = 'M';
                           return "Tenths" + name;
                         });

TEST_F(IndicatorStateTest, ListEdgesOnlyWhenTheScreenHasTheList) {
  EXPECT_EQ(State("toppl"), "False");
  EXPECT_EQ(State("bottompl"), "False");
  PluginsAnswer({"true", ""}, {"", ""});
  EXPECT_EQ(State("toppl"), "True") << "without a list the plug-ins' answer stays";

  // "True" means that there are more rows beyond that edge. Rows 0 to 7 are visible and row 8 lies
  // below, so bottompl is "True" while toppl is "False". The plug-ins still answer "true" here, so
  // each "False" must come from the list itself.
  TouchList& pl = List(screen().PL, screen().ShowPL, "PL", 9, 0, 7);  // Max 8, 8 lines
  EXPECT_EQ(State("toppl"), "False");
  EXPECT_EQ(State("bottompl"), "True");
  // Now the last row, 7, is also the last visible one, and nothing is left below.
  pl.RemoveItem(8);  // Max 7
  EXPECT_EQ(State("bottompl"), "False");
  // Rows 0 to 2 are now above the visible part.
  pl.View.TopIndex = 3;
  EXPECT_EQ(State("TopPL"), "True");
  screen().ShowPL = false;
  EXPECT_EQ(State("toppl"), "True") << "a hidden list is not read; the plug-ins' answer stays";
}

TEST_F(IndicatorStateTest, ActiveListIsTheFocusedOne) {
  TouchList& dl = List(screen().DL, screen().ShowDL, "DL", 3, 0, 2);
  TouchList& pl = List(screen().PL, screen().ShowPL, "PL", 3, 0, 2);
  // Both lists are shown, so being visible is not enough: the state depends on which one is the
  // screen's current control.
  screen().CurrControl = &dl;
  EXPECT_EQ(State("activedl"), "True");
  EXPECT_EQ(State("activepl"), "False");
  screen().CurrControl = &pl;
  EXPECT_EQ(State("activedl"), "False");
  EXPECT_EQ(State("activepl"), "True");
  EXPECT_EQ(State("activecl"), "False") << "no custom list";
}

TEST_F(IndicatorStateTest, ShiftStates) {
  // Shift and caps exclude each other: state 1 is shift alone and state 2 is the lock alone.
  // "caps" and "shiftlock" are two names for the same answer.
  const struct {
    int shift;
    const char* shiftState;
    const char* capsState;
  } cases[] = {{0, "False", "False"}, {1, "True", "False"}, {2, "False", "True"}};
  for (const auto& c : cases) {
    app().command.ShiftState = c.shift;
    EXPECT_EQ(State("shift"), c.shiftState) << c.shift;
    EXPECT_EQ(State("caps"), c.capsState) << c.shift;
    EXPECT_EQ(State("shiftlock"), c.capsState) << c.shift;
  }
}

TEST_F(IndicatorStateTest, VariablesExpandFirst) {
  app().command.ShiftState = 1;
  // "$k$" becomes "shift" before any code is looked up, so the answer is that of the shift state
  // set above.
  app().shell.Variables.Set("k", "shift");
  EXPECT_EQ(State("$k$"), "True");
  // The value is the code itself. It is put in once and not expanded again, so the lookup ends
  // with "$a$" as an unknown code instead of going round forever.
  app().shell.Variables.Set("a", "$a$");
  EXPECT_EQ(State("$a$"), "False") << "a code naming itself expands once";
}

TEST_F(IndicatorStateTest, MixerSourcesByName) {
  app().screen.Touch.FindSource = [](const std::string& name) -> int16_t { return name == "x" ? 3 : 0; };
  Services().mixer.MuteState = [](int32_t line) -> std::optional<int32_t> {
    if (line > 5) return std::nullopt;
    return line == 3 ? 1 : 0;
  };
  EXPECT_EQ(State("vol;x"), "True");
  EXPECT_EQ(State("VOL;x"), "False") << "the prefix is exact case";
  EXPECT_EQ(State("vol;y"), "False") << "an unknown source leaves the state";
  app().screen.Touch.FindSource = [](const std::string&) -> int16_t { return 9; };
  EXPECT_EQ(State("vol;x"), "False") << "a line outside the table skips the step";
}

TEST_F(IndicatorStateTest, MuteCodesReadTheirMixerLine) {
  // Collects the lines in the order they are asked for, so the check at the end also proves that
  // each code reads its line exactly once.
  std::vector<int32_t> read;
  Services().mixer.MuteState = [&](int32_t line) -> std::optional<int32_t> {
    read.push_back(line);
    return line == 0 ? 1 : 0;
  };
  app().screen.Touch.MixerWaveLine = 0;
  EXPECT_EQ(State("wavemute"), "True") << "no wave line reads entry 0, the master";
  app().screen.Touch.MixerWaveLine = 2;
  EXPECT_EQ(State("wavemute"), "False");
  app().shell.mastervolmap = -4;
  EXPECT_EQ(State("mute"), "False");
  EXPECT_THAT(read, ElementsAre(0, 2, 4));
}

// As the program runs, the mute codes read the mixer table itself: what a
// touch of a switch wrote there shows at once.
TEST_F(IndicatorStateTest, MuteCodesReadTheMixerTableAsInstalled) {
  ResetIndicatorValues();
  app().mixer.MixerLines.resize(3);
  app().mixer.MixerLines[0].Mute = 1;
  app().screen.Touch.MixerWaveLine = 2;
  app().shell.mastervolmap = 0;
  EXPECT_EQ(State("mastermute"), "True");
  EXPECT_EQ(State("wavemute"), "False");
  // Both switches are turned the other way round, so both answers must flip; a value kept from the
  // first reading would show up here.
  SetSourceMute(0, false);
  SetSourceMute(2, true);
  EXPECT_EQ(State("mastermute"), "False");
  EXPECT_EQ(State("wavemute"), "True");
  app().shell.mastervolmap = 5;
  EXPECT_EQ(State("mastermute"), "False") << "a line outside the table";
}

TEST_F(IndicatorStateTest, StatusPictureByLabelText) {
  // Answers "PAUSE" only when asked for "status" with an empty format. Any other call gives "?",
  // for which no picture is written.
  app().command.Hooks.LabelText = [](const std::string& code, const std::string& format) {
    return code == "status" && format.empty() ? std::string("PAUSE") : std::string("?");
  };
  // With no picture file for the label the state is an empty string, not "False".
  EXPECT_EQ(State("status"), "");
  skin.Write("PAUSE.gif", "x");
  EXPECT_EQ(State("status"), skin.Path() + "PAUSE.gif");
  // Both files exist now, and the png is taken before the gif.
  skin.Write("PAUSE.png", "x");
  EXPECT_EQ(State("status"), skin.Path() + "PAUSE.png");
}

TEST_F(IndicatorStateTest, CustomIndicatorsWhileSwitchedOn) {
  // Two spellings mark a custom code: a leading "!" and the prefix "custom".
  for (const char* code : {"!heat", "CustomHeat"}) {
    EXPECT_EQ(State(code), "False") << code;
    // The name is added in lower case but asked for and removed as written, so "CustomHeat" also
    // proves that case plays no part in the lookup or in Remove.
    indicatorValues().CustomIndicators.Add(text::ToLower(code));
    EXPECT_EQ(State(code), "True") << code;
    indicatorValues().CustomIndicators.Remove(code);
    EXPECT_EQ(State(code), "False") << code;
  }
  indicatorValues().CustomIndicators.Add("heat");
  EXPECT_EQ(State("heat"), "False") << "without the mark it is no custom code";
}

TEST_F(IndicatorStateTest, ManualNumberFromTheFirstTextBoxNotMarkedFalse) {
  const char* tags[] = {"false", "x", "true"};
  const char* texts[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    // The screen already has its first text box, so only the second and third are added. Adding
    // one for 0 as well would shift the indexes used below.
    if (i > 0) screen().txt.push_back(&screen().Window().Add<platform::TextBox>("txt", i));
    screen().txt[static_cast<size_t>(i)]->Tag = tags[i];
    screen().txt[static_cast<size_t>(i)]->SetText(texts[i]);
  }
  // The first box is tagged "false" and is passed over. The tag "x" is no false value, so the
  // second box is used.
  EXPECT_EQ(State("inumber_manual_rozed"), "True");
  // Asking for the state has a side effect: the text of the chosen box is stored as the phone's
  // contact field.
  EXPECT_EQ(app().phone.ContactField, "b");
  // "0" counts as false too, so the search moves on to the third box.
  screen().txt[1]->Tag = "0";
  EXPECT_EQ(State("inumber_manual_rozed"), "True");
  EXPECT_EQ(app().phone.ContactField, "c");
  // The chosen box is empty, which gives "False".
  screen().txt[2]->SetText("");
  EXPECT_EQ(State("inumber_manual_rozed"), "False");
}

TEST_F(IndicatorStateTest, OwnersAnswerWhenInstalled) {
  auto& s = Services();
  // The send state picks the picture: 0 gives smsempty.gif and 2 gives smssent.gif.
  s.phone.SmsSendState = [] { return 0; };
  EXPECT_EQ(State("smsstatus"), skin.Path() + "smsempty.gif");
  s.phone.SmsSendState = [] { return 2; };
  EXPECT_EQ(State("smsstatus"), skin.Path() + "smssent.gif");
  s.phone.ContactPhoneWork = [] { return std::string("123"); };
  EXPECT_EQ(State("inumber_work_rozed"), "True");
  s.weather.WeatherLoaded = [] { return true; };
  // The code arrives here in lower case, so "W1DayIcon" yields "w1dayicon" in the path.
  s.weather.WeatherIconPaths = [](const std::string& code) { return "/w/" + code + ".png"; };
  EXPECT_EQ(State("W1DayIcon"), "/w/w1dayicon.png");
  // This one is reversed: the indicator is "True" while the equalizer is off.
  s.player.EQEnabled = [] { return false; };
  EXPECT_EQ(State("toggleeq"), "True");
  s.radio.SharkMuteText = [] { return std::string("M"); };
  EXPECT_EQ(State("radiomute"), "True");
  // Codes count inputs from 1 and the owner counts from 0: "phidin3" asks for input 2, and
  // "phidin2" asks for input 1, which is off here.
  s.phidgets.InputState = [](int32_t input) { return input == 2; };
  EXPECT_EQ(State("phidin3"), "True");
  EXPECT_EQ(State("phidin2"), "False");
  // The owner gets the whole code, prefix included and in lower case, and its text is returned as
  // it is.
  s.plugins.PluginIndicatorState = [](const std::string& code) { return "got " + code; };
  EXPECT_EQ(State("PluginMgr|Fan"), "got pluginmgr|fan");
  app().radio.RadioFreq = 9810;
  EXPECT_EQ(State("fmam"), "True");
  app().shell.audiorepeat = true;
  EXPECT_EQ(State("Repeat"), "True");
}

// With no owner installed every code of theirs stays "False", quietly.
TEST_F(IndicatorStateTest, OwnersNotInstalledGiveFalse) {
  // These two are cleared by hand, so that "online" and "pluginmgr|x" in the list below also run
  // without an owner.
  indicatorValues().Services.Online = nullptr;
  indicatorValues().Services.plugins.PluginIndicatorState = nullptr;
  app().shell.Variables.Set("speedatt", "true");
  const char* codes[] = {
      "inumber_home_rozed", "inumber_work_rozed", "inumber_mobil_rozed", "inumber_fax_rozed",
      "inumber_other_rozed", "missed_call_rozed", "battery_charging_rozed", "phone_connected_rozed",
      "headset_connected_rozed", "sms_arrived_rozed", "incoming_call_rozed", "smsstatus", "direction",
      "gpsvol", "overspeed", "igind", "w0dayicon", "w4nighticon", "wicon", "wmoonicon", "toggleeq",
      "winamppreampmute", "autoeq", "mute", "mastermute", "wavemute", "linemute", "cdmute", "auxmute", "synthmute",
      "coverart", "picture", "xmmute", "srmute", "scan", "local", "presetmode", "hdactive", "tp", "ta", "af", "radiorecord",
      "radiomute", "online", "vol;master", "phidin1", "phidout1", "pluginmgr|x", "stereo"};
  app().shell.radiomode = 1;
  for (const char* code : codes) EXPECT_EQ(State(code), "False") << code;
  // Quiet means that nothing is logged and nothing is queued. "online" in particular must raise no
  // event when nobody can answer it.
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_TRUE(app().command.CommandQueue.Empty());
}

TEST_F(IndicatorStateTest, OnlineRaisesAnEventOnEachChange) {
  // Each State call must ask Online exactly once. A second question within one call would use up
  // the script too early, and then front() would read an empty deque.
  std::deque<bool> script = {true, true, false};
  Services().Online = [&] {
    const bool v = script.front();
    script.pop_front();
    return v;
  };
  // An entry that is already waiting shows that events go to the end of the queue and do not push
  // it aside.
  app().command.CommandQueue.Add("\"WAITING\"");
  EXPECT_EQ(State("online"), "True");
  EXPECT_EQ(State("online"), "True");
  EXPECT_EQ(State("online"), "False");
  auto& q = app().command.CommandQueue;
  // The waiting entry and two events: the second "True" is no change and adds nothing.
  ASSERT_EQ(q.Count(), 3u);
  EXPECT_EQ(q.Item(0), "\"WAITING\"");
  EXPECT_EQ(q.Item(1), "\"ONLINE\"");
  EXPECT_EQ(q.Item(2), "\"OFFLINE\"");
}

TEST_F(IndicatorStateTest, FirstOnlineAnswerAlwaysRaisesOne) {
  // Before the first answer the state is neither online nor offline, so even a first "False"
  // counts as a change and queues "OFFLINE". The second one is no change.
  Services().Online = [] { return false; };
  EXPECT_EQ(State("online"), "False");
  EXPECT_EQ(State("online"), "False");
  ASSERT_EQ(app().command.CommandQueue.Count(), 1u);
  EXPECT_EQ(app().command.CommandQueue.Item(0), "\"OFFLINE\"");
}

TEST_F(IndicatorStateTest, ExistsNamesAFile) {
  skin.Write("sub/There.txt", "x");
  // The file is written as There.txt and asked for as there.txt: the name is found whatever its
  // case.
  EXPECT_EQ(State("exists;" + skin.Path() + "sub/there.txt"), "True");
  EXPECT_EQ(State("exists;" + skin.Path() + "sub/gone.txt"), "False");
  EXPECT_EQ(State("exists;" + skin.Path() + "sub"), "False") << "a folder is no file";
  EXPECT_EQ(State("exists;"), "False");
}

TEST_F(IndicatorStateTest, NoScreenSkipsScreenRules) {
  // An empty handle leads to no screen. The plug-ins' "True" makes the skipped rules visible,
  // since a rule that ran and found nothing could have put "False" in its place.
  PluginsAnswer({"true", ""}, {"", ""});
  for (const char* code : {"toppl", "inumber_manual_rozed", "file;/nothing.png"})
    EXPECT_EQ(GetIndicatorState(code, ScreenHandle{}), "True") << code;
}

}  // namespace
}  // namespace dw::test
