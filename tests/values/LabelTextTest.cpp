// The label resolver: alternatives, variables, "byvar;" selections, parts
// and literals, the format pieces, the plug-ins and the prefix families.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "command/COMReceive.h"
#include "command/PluginTable.h"
#include "values/LabelTextFixture.h"

namespace dw::test {
namespace {

struct TextCase {
  const char* name;
  std::string code;
  std::string format;
  std::string expected;
  // GoogleTest finds this through argument-dependent lookup and prints the name in failure
  // messages; without it the struct would be dumped as bytes.
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class LabelParts : public LabelTextTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LabelParts, Resolve) {
  // Variables go in before the cut into parts: "$v$||=$sep$||a" becomes "z||= - ||a", which then
  // gives "Z - A".
  app().shell.Variables.Set("v", "z");
  app().shell.Variables.Set("sep", " - ");
  EXPECT_EQ(Text(GetParam().code, GetParam().format), GetParam().expected);
}

// A literal directly between two codes acts as a separator and goes when the code after it gives
// no text: "a||= – ||e" is "A". One at the start or next to another literal stays, so "=[||e||=]"
// is "[]". A literal the text already ends with is not added again: "=ab||=b" gives "ab", but
// "=ab||=a" gives "aba". The lambda makes test names from the case names, so these must be unique
// and plain letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelParts,
    ::testing::Values(
        TextCase{"SeparatorOnceBetweenEmptyValue", "a||= / ||e||= / ||z", "", "A / Z"},
        TextCase{"SeparatorAfterEmptyFirstValue", "e||= - ||z", "", " - Z"},
        TextCase{"SeparatorBetweenTwoEmptyValuesDropped", "e||= – ||e", "", ""},
        TextCase{"SeparatorsAmongEmptyValuesDroppedBeforeALiteral", "e||= / ||e||= / ||e||=]", "", "]"},
        TextCase{"SeparatorAfterEmptyValuesLeadsTheFirstShown", "e||= / ||e||= / ||z", "", " / Z"},
        TextCase{"SeparatorBeforeEmptyLastValueDropped", "a||= – ||e", "", "A"},
        TextCase{"SeparatorBeforeEmptyValueDroppedMidway", "a||= / ||z||= / ||e||=]", "", "A / Z]"},
        TextCase{"SeparatorBeforeShownValueKept", "a||= – ||z", "", "A – Z"},
        TextCase{"LiteralsAroundEmptyValueStay", "=[||e||=]", "", "[]"},
        TextCase{"LiteralBeforeLiteralStays", "a||=x||=y||e", "", "Axy"},
        TextCase{"EqualsAloneAddsNothing", "a||=||z", "", "AZ"},
        TextCase{"EqualsWithText", "=x", "", "x"},
        TextCase{"LiteralEqualToTheEndIsNotRepeated", "=ab||=b", "", "ab"},
        TextCase{"LiteralAfterOtherTextIsAdded", "=ab||=a", "", "aba"},
        TextCase{"EmptyCode", "", "", ""},
        TextCase{"Capitals", "A||Z", "", "AZ"},
        TextCase{"SuffixDoesNotMatch", "a2||za", "", ""},
        TextCase{"OnlyTheFirstAlternative", "a>>z", "", "A"},
        TextCase{"AlternativeCutBeforeParts", "a||z>>e", "", "AZ"},
        TextCase{"VariableInsertedBeforeParts", "$v$||=$sep$||a", "", "Z - A"},
        TextCase{"UnknownVariableGivesNothing", "a$nosuch$", "", "A"},
        TextCase{"FailingFamilyKeepsTheRest", "a||boom||z", "", "AZ"},
        TextCase{"UnknownCodesAddNothing", "nosuchcode||a||=x", "", "Ax"},
        TextCase{"ByindMatchesNoFamily", "byind;a;x.bmp", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// When the number points outside the alternatives, the selection hands the code back unchanged; it
// then matches no family, so the expected text is empty while the selected code is not.
struct ByvarCase {
  const char* name;
  const char* value;  // nullptr: the variable does not exist
  std::string expected;
  std::string selected;  // the code the selection leaves
  friend void PrintTo(const ByvarCase& c, std::ostream* os) { *os << c.name; }
};

class LabelByvar : public LabelTextTest, public ::testing::WithParamInterface<ByvarCase> {};

TEST_P(LabelByvar, PicksTheAlternative) {
  // Skipping the call leaves the variable unset, a different input from an empty value, though
  // both pick the first alternative.
  if (GetParam().value) app().shell.Variables.Set("v", GetParam().value);
  EXPECT_EQ(Text("byvar;v;a<<z"), GetParam().expected);
  // Capitals in the prefix and in the variable's name must still find "v".
  EXPECT_EQ(SelectByVariable("BYVAR;V;a<<z"), GetParam().selected);
}

// Alternatives count from 0, with "false" as 0 and "true" as 1. Halves round to the even number:
// "0.5" gives 0 and picks "a", while "1.5" gives 2, past the two alternatives.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelByvar,
    ::testing::Values(ByvarCase{"Absent", nullptr, "A", "a"}, ByvarCase{"False", "false", "A", "a"},
                      ByvarCase{"FalseCapitals", "FALSE", "A", "a"}, ByvarCase{"True", "true", "Z", "z"},
                      ByvarCase{"TrueMixed", "True", "Z", "z"}, ByvarCase{"One", "1", "Z", "z"},
                      ByvarCase{"TwoIsOutside", "2", "", "BYVAR;V;a<<z"}, ByvarCase{"MinusOneIsOutside", "-1", "", "BYVAR;V;a<<z"},
                      ByvarCase{"NanHasNoLeadingNumber", "nan", "A", "a"}, ByvarCase{"TooBigKeepsZero", "1e999", "A", "a"},
                      ByvarCase{"HalfRoundsToEven", "0.5", "A", "a"}, ByvarCase{"OneAndAHalfRoundsToTwo", "1.5", "", "BYVAR;V;a<<z"},
                      ByvarCase{"LeadingNumberWithText", "1 apple", "Z", "z"}, ByvarCase{"EmptyValue", "", "A", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTextTest, ByvarPiecesMayHoldParts) {
  app().shell.Variables.Set("night", "true");
  // The selection comes before the cut into parts, so "true" leaves "z||=-||a", which is then
  // resolved like any other code.
  EXPECT_EQ(Text("byvar;night;a||=-||e<<z||=-||a"), "Z-A");
  EXPECT_EQ(SelectByVariable("byvar;night;x<<"), "");  // an empty alternative
}

// Parts take the format pieces in turn, and the last piece serves the parts left over. A cut puts
// quotes back at both sides, so the quoted "hh||yyyy" becomes two quoted pieces. The unquoted
// hh||nn shows which quotes are added: one after hh and one before nn.
TEST_F(LabelTextTest, FormatPiecesGoToTheirParts) {
  struct Case {
    std::string code, format, expected;
  } cases[] = {
      {"fmt||fmt", "\"hh||yyyy\"", "[\"hh\"][\"yyyy\"]"},
      {"fmt||fmt", "\"hh\"", "[\"hh\"][\"hh\"]"},
      {"fmt||fmt||fmt", "\"1||2\"", "[\"1\"][\"2\"][\"2\"]"},
      // A literal takes its piece too.
      {"fmt||=-||fmt", "\"1||2||3\"", "[\"1\"]-[\"3\"]"},
      {"fmt>>a", "\"hh>>nn\"", "[\"hh\"]"},
      // A ">>" at the format's first character is no alternative.
      {"fmt", ">>x", "[>>x]"},
      {"fmt||fmt", "", "[][\"]"},
      {"fmt||fmt", "x", "[x][\"]"},
      {"fmt||fmt", "hh||nn", "[hh\"][\"nn]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.code, c.format), c.expected) << c.code << " with " << c.format;
}

// A plug-in table whose plug-ins answer from a list and record what they
// were asked.
class SpyPlugins : public PluginTable {
 public:
  // Members a test leaves out keep these defaults, so {.fails = true} is an active plug-in that
  // throws.
  struct Plugin {
    bool active = true;
    std::string answer{};
    std::string rewriteTo{};  // the part as the plug-in leaves it; "" keeps it
    bool fails = false;
  };
  explicit SpyPlugins(std::vector<Plugin> plugins) : plugins_(std::move(plugins)) {}
  int Count() const override { return static_cast<int>(plugins_.size()); }
  // Plug-ins are numbered from 1, so index 1 reads element 0; at() throws on an index outside the
  // list.
  bool IsActive(int index) const override { return plugins_.at(static_cast<size_t>(index - 1)).active; }
  int processcommand(int, std::string&, ScreenHandle&) override { return 0; }
  std::string returnlabel(int index, std::string& code, std::string& format) override {
    // Recorded before the failure and the rewrite, so the list shows the arguments as they came
    // in, even for a plug-in that throws.
    asked.push_back(std::to_string(index) + ":" + code + ":" + format);
    const Plugin& p = plugins_.at(static_cast<size_t>(index - 1));
    if (p.fails) throw std::runtime_error("plug-in failed");
    // The code is passed by reference, so this change reaches the caller.
    if (!p.rewriteTo.empty()) code = p.rewriteTo;
    return p.answer;
  }
  std::vector<std::string> asked;

 private:
  std::vector<Plugin> plugins_;
};

TEST_F(LabelTextTest, ActivePluginsAnswerFirstAndTheFamiliesToo) {
  auto spy = std::make_unique<SpyPlugins>(std::vector<SpyPlugins::Plugin>{
      {.answer = "P"}, {.active = false, .answer = "never"}, {.fails = true}, {.answer = "Q"}});
  // The App takes ownership on the next line; the reference stays valid because moving the pointer
  // does not move the object.
  SpyPlugins& plugins = *spy;
  app().command.Plugins = std::move(spy);
  // For "a" plug-ins 1 and 4 give "PQ" and the family adds "A"; plug-in 3 throws, which must not
  // stop plug-in 4. The literal adds "-" and uses up f2, so "Nosuch" gets f3 and only the plug-ins
  // answer it.
  EXPECT_EQ(Text("a||=-||Nosuch", "\"f1||f2||f3\""), "PQA-PQ");
  // Literals are never offered; an inactive plug-in is not asked.
  EXPECT_EQ(plugins.asked, (std::vector<std::string>{"1:a:\"f1\"", "3:a:\"f1\"", "4:a:\"f1\"", "1:Nosuch:\"f3\"",
                                                     "3:Nosuch:\"f3\"", "4:Nosuch:\"f3\""}));
  // Even an empty code is offered.
  plugins.asked.clear();
  EXPECT_EQ(Text(""), "PQ");
  EXPECT_EQ(plugins.asked.size(), 3u);
}

TEST_F(LabelTextTest, TheFamiliesSeeThePartAsAPluginLeftIt) {
  // The plug-in answers nothing itself: the "Z" comes from the family "z", found by the rewritten
  // code, and family "a" is no longer reached.
  app().command.Plugins = std::make_unique<SpyPlugins>(std::vector<SpyPlugins::Plugin>{{.rewriteTo = "Z"}});
  EXPECT_EQ(Text("a"), "Z");
}

TEST_F(LabelTextTest, NoPluginTableAddsNothing) {
  app().command.Plugins.reset();
  EXPECT_EQ(Text("a||e"), "A");
}

TEST_F(LabelTextTest, SliderCodeAsksTheSlidersOnceTheyAreThere) {
  // No slider callback is set yet, and the code then shows nothing.
  EXPECT_EQ(Text("sld;x"), "");
  std::vector<std::string> asked;
  app().values.Labels.GetSliderValue = [&](const std::string& code, bool vertical) {
    asked.push_back(code + (vertical ? ":v" : ":h"));
    return 32768;
  };
  // The callback gets the name without its prefix, in lower case, and is asked for the horizontal
  // value.
  EXPECT_EQ(Text("=[||SLD;Master||=]"), "[32768]");
  EXPECT_EQ(asked, std::vector<std::string>{"master:h"});
  EXPECT_EQ(Text("sld"), "");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(LabelTextTest, InstalledServicesReachTheRealSliderValues) {
  InstallLabelServices();
  app().skin.dimmerlevel = 42;
  EXPECT_EQ(Text("sld;dimmer"), "32382");
  // An unknown slider shows "0" once the services are installed, not the empty text of a missing
  // callback.
  EXPECT_EQ(Text("sld;nosuchslider"), "0");
}

TEST_F(LabelTextTest, PluginManagerCodeIsPassedLowerCased) {
  std::vector<std::string> asked;
  app().values.Labels.PluginManagerInfo = [&](const std::string& text) {
    asked.push_back(text);
    return std::string("3");
  };
  // The callback receives the whole part, prefix included, while the literal before it keeps its
  // own text.
  EXPECT_EQ(Text("=n: ||pluginmgr|Count|x"), "n: 3");
  EXPECT_EQ(asked, std::vector<std::string>{"pluginmgr|count|x"});
  // Without the trailing bar it is no plug-in manager code.
  EXPECT_EQ(Text("pluginmgr"), "");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(LabelTextTest, PrefixFamiliesFollowAWholeCodeMatch) {
  app().values.Labels.Families.Add(LabelRow::Track, "pluginmgr|count", [](const LabelPart&) {
    return std::string("W");
  });
  app().values.Labels.PluginManagerInfo = [](const std::string&) { return std::string("P"); };
  // Both answer, the whole-code family first and the prefix service after it, so "W" and "P" join.
  EXPECT_EQ(Text("pluginmgr|count"), "WP");
}

TEST_F(LabelTextTest, AnEarlierRowKeepsACodeBothRowsName) {
  LabelFamilies& f = app().values.Labels.Families;
  f.Add(LabelRow::CustomList, "twice", [](const LabelPart&) { return std::string("late"); });
  f.Add(LabelRow::ActiveSource, "twice", [](const LabelPart&) { return std::string("early"); });
  f.Add(LabelRow::Mixer, "twice", [](const LabelPart&) { return std::string("later"); });
  // The order of the rows decides, not the order of the Add calls: CustomList was added first, yet
  // ActiveSource answers.
  EXPECT_EQ(Text("twice"), "early");
  EXPECT_EQ(f.RowOf("twice"), 1);
  EXPECT_EQ(f.RowOf("activesource"), 1);
  EXPECT_EQ(Text("activesource"), "");  // no source before the first update
}

TEST_F(LabelTextTest, BadInputReturnsWithoutHarm) {
  app().shell.Variables.Set("v", "3");
  std::string many = "byvar;v;";
  // The value 3 picks the fourth of 10001 alternatives, which is another "a".
  for (int i = 0; i < 10000; ++i) many += "a<<";
  many += "z";
  struct Case {
    std::string code, format, expected;
  } cases[] = {
      {std::string(100 * 1024, 'x'), "", ""},
      {std::string(50 * 1024, '|'), std::string(50 * 1024, '|'), ""},
      {"a||" + std::string(100 * 1024, 'q') + "||z", "", "AZ"},
      {"a||$unmatched", "", "A"},
      {"$a||z", "", "Z"},
      {"byvar;", "", ""},
      {"byvar;v", "", ""},
      {"byvar;v;", "", ""},
      {many, "", "A"},
      {"fmt", "\"", "[\"]"},
      {"sld;", "", ""},
      {"pluginmgr|", "", ""},
      {std::string("a\0z", 3), "", ""},
  };
  // Some codes run to 100 KB, so the message shows only the first 40 characters.
  for (const Case& c : cases) EXPECT_EQ(Text(c.code, c.format), c.expected) << c.code.substr(0, 40);
}

TEST_F(LabelTextTest, InstalledAsTheDispatchersLabelTextAndTheHeartbeatsService) {
  InstallLabelServices();
  ASSERT_TRUE(app().command.Hooks.LabelText);
  ASSERT_TRUE(app().screen.Services.refresh.SetLabelByTag);
  // An outside request reaches the resolver through the hook.
  std::vector<std::string> replies;
  // Caption and text are joined by one bar: "Probe|A||A" is the caption "Probe" with the text
  // "A||A", the code followed by its label.
  app().screen.Services.shell.SendCopyData = [&](const std::string& caption, const std::string& text) {
    replies.push_back(caption + "|" + text);
  };
  // The double bar separates two requests. The second carries a format, and hh reaches the family
  // in quotes.
  std::string request = "request;Probe;A||request;Probe;fmt;hh";
  COMReceive(request);
  EXPECT_EQ(replies, (std::vector<std::string>{"Probe|A||A", "Probe|fmt||[\"hh\"]"}));
}

}  // namespace
}  // namespace dw::test
