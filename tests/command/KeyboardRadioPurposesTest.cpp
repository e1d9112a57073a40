// "enter" for the radio, the satellite receivers and the phone: tuning a
// typed frequency or channel, keeping presets, favourites lists, and the
// confirmed deletion on a phone list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardEnterFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The order matters: TunesTheActiveSource treats everything up to RadioDecimalComma as the radio.
// A new radio variant belongs before XM, a new receiver after it.
enum class Source { Radio, RadioHD, RadioDecimalComma, XM, Sirius };

struct TuneCase {
  // Becomes part of the test's name, where gtest allows no blanks or punctuation.
  const char* name;
  Source source;
  const char* typed;
  // The expected service lines in call order; an empty list means that the typed text must reach
  // no tuner.
  std::vector<std::string> calls;
};

class TuneTyped : public KeyboardEnterWordTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneTyped, TunesTheActiveSource) {
  const TuneCase& c = GetParam();
  // Each flag is derived from the one source, so exactly one of radio, XM and Sirius is active in
  // a case.
  app().radio.RadioIsActive = c.source <= Source::RadioDecimalComma;
  app().radio.HDActiveState = c.source == Source::RadioHD;
  app().shell.DecimalComma = c.source == Source::RadioDecimalComma;
  app().radio.XMIsActive = c.source == Source::XM;
  app().radio.SRIsActive = c.source == Source::Sirius;
  EXPECT_EQ(Enter("tune", c.typed), StageResult::ExitPath);
  EXPECT_THAT(services, ElementsAreArray(c.calls));
  EXPECT_THAT(Log(), IsEmpty());
}

// FM text in megahertz is sent times 100, so "87.5" becomes 8750, while AM text such as "1000"
// passes unchanged. ".2" depends on digital reception: without it, it is 0.2 * 100 = 20, with it
// sub-channel 2. "1e10" exceeds the 32-bit maximum of 2147483647 and is dropped, but "1e9" fits
// and goes through, as no band limit is applied here. Both satellite receivers take 254 and refuse
// 255, and XM also refuses 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuneTyped,
    ::testing::Values(
        TuneCase{"FmInMegahertz", Source::Radio, "87.5", {"RadioTune(8750, False)"}},
        TuneCase{"FmTenthsRoundToTheTenKilohertzStep", Source::Radio, "101.1", {"RadioTune(10110, False)"}},
        TuneCase{"AmInKilohertz", Source::Radio, "1000", {"RadioTune(1000, False)"}},
        TuneCase{"AmFromItsLowestNumber", Source::Radio, "530", {"RadioTune(530, False)"}},
        TuneCase{"AFractionWithoutDigitalReceptionIsAnFmNumber", Source::Radio, ".2", {"RadioTune(20, False)"}},
        TuneCase{"AFractionWithDigitalReceptionIsASubChannel", Source::RadioHD, ".2", {"HDSelectSubChannel(2)"}},
        TuneCase{"HdReceptionStillTunesFrequencies", Source::RadioHD, "87.5", {"RadioTune(8750, False)"}},
        TuneCase{"TheLocalesDecimalComma", Source::RadioDecimalComma, "87,5", {"RadioTune(8750, False)"}},
        TuneCase{"NoNumberTunesNothing", Source::Radio, "", {}},
        TuneCase{"LettersTuneNothing", Source::Radio, "abc", {}},
        TuneCase{"AnFmTextWithTrailingLettersTunesNothing", Source::Radio, "87.5x", {}},
        TuneCase{"ANumberPast32BitsTunesNothing", Source::Radio, "1e10", {}},
        TuneCase{"AHugeNumberWithin32BitsIsLeftToTheTuner", Source::Radio, "1e9", {"RadioTune(1000000000, False)"}},
        TuneCase{"XmChannel", Source::XM, "254", {"XMTune(254)"}},
        TuneCase{"XmChannelPastTheLineUp", Source::XM, "255", {}},
        TuneCase{"XmChannelZero", Source::XM, "0", {}},
        TuneCase{"XmNothingTyped", Source::XM, "", {}},
        TuneCase{"SiriusSharesTheBound", Source::Sirius, "254", {"SRTune(254)"}},
        TuneCase{"SiriusPastTheBound", Source::Sirius, "255", {}}),
    [](const ::testing::TestParamInfo<TuneCase>& info) { return std::string(info.param.name); });

class KeyboardPresets : public KeyboardEnterWordTest {
 protected:
  void SetUp() override {
    KeyboardEnterWordTest::SetUp();
    app().radio.RadioIsActive = true;
    app().radio.RadioFreq = 9390;
    // Presets live in four parallel arrays where index n is one preset and row 0 is a blank
    // placeholder. A change to the table has to keep all four at the same length.
    app().player.PlaylistPaths = {"", "8750", "10110"};
    app().player.PlaylistTitles = {"", "Jazz", "News"};
    app().radio.PresetPICodes = {"", "&HD312", "&H0000"};
    app().radio.PresetExtras = {"", ",x", ""};
  }
  // Reads one preset across the four arrays. at() throws when one of them is shorter, so a row
  // added to some of them but not all is noticed.
  static std::vector<std::string> Row(size_t n) {
    return {app().player.PlaylistPaths.at(n), app().player.PlaylistTitles.at(n), app().radio.PresetPICodes.at(n),
            app().radio.PresetExtras.at(n)};
  }
};

TEST_F(KeyboardPresets, AddPresetKeepsTheTunedFrequencyUnderTheTypedName) {
  EXPECT_EQ(Enter("addpreset", "Rock FM"), StageResult::ExitPath);
  // Stops the test before Row(3) would read past the end.
  ASSERT_EQ(app().player.PlaylistPaths.size(), 4u);
  // The new row takes the tuned frequency, not typed digits, and starts with "&H0000" and no
  // extras, since the typed text supplies a name and nothing more.
  EXPECT_THAT(Row(3), ElementsAre("9390", "Rock FM", "&H0000", ""));
  EXPECT_THAT(Row(1), ElementsAre("8750", "Jazz", "&HD312", ",x"));
  // The list is filled before the presets are saved, and both calls must come in this order.
  EXPECT_THAT(services, ElementsAre("FillPresetList(True, False)", "SavePresets()"));

  // Presets of a file of their own are not saved.
  services.clear();
  app().radio.LocalMode = true;
  Enter("addpreset", "Talk");
  // The preset still joins the table and the list in local mode; the call to SavePresets is what
  // drops out.
  EXPECT_THAT(Row(4), ElementsAre("9390", "Talk", "&H0000", ""));
  EXPECT_THAT(services, ElementsAre("FillPresetList(True, False)"));
}

TEST_F(KeyboardPresets, AddPresetOnAnEmptyTableStartsAtRowOne) {
  // An empty table still has its placeholder, so its size is 1 and the first preset goes to row 1.
  app().player.PlaylistPaths = {""};
  app().player.PlaylistTitles = {""};
  app().radio.PresetPICodes = {""};
  app().radio.PresetExtras = {""};
  Enter("addpreset", "First");
  ASSERT_EQ(app().player.PlaylistTitles.size(), 2u);
  EXPECT_THAT(Row(1), ElementsAre("9390", "First", "&H0000", ""));
}

TEST_F(KeyboardPresets, EditPresetRenamesTheSelectedRowAndKeepsTheSelection) {
  TouchList& pl = List(calling, "PL", {"1. 87.5 - Jazz", "2. 101.1 - News"});
  calling->PL = &pl;
  // The list has no placeholder row, so its row 1 is table row 2: "News" becomes "Talk" and "Jazz"
  // stays.
  pl.SetValue(1);
  EXPECT_EQ(Enter("editpreset", "Talk"), StageResult::ExitPath);
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("", "Jazz", "Talk"));
  EXPECT_EQ(app().player.PlaylistPaths.size(), 3u);
  // The flags are the reverse of those for addpreset: there the list is filled with `last` set,
  // here with `keep`, so the renamed row stays selected.
  EXPECT_THAT(services, ElementsAre("FillPresetList(False, True)", "SavePresets()"));
}

TEST_F(KeyboardPresets, WithoutTheRadioThePlaylistGainsNoPreset) {
  app().radio.RadioIsActive = false;
  // With the radio off, the same arrays hold songs. A preset added or renamed now would damage the
  // playlist, so both purposes have to warn and change nothing.
  app().player.PlaylistPaths = {"/music/a.mp3"};
  app().player.PlaylistTitles = {"A"};
  TouchList& pl = List(calling, "PL", {"A"});
  calling->PL = &pl;
  for (const char* purpose : {"addpreset", "editpreset"}) {
    SCOPED_TRACE(purpose);
    ClearLog();
    EXPECT_EQ(Enter(purpose, "x"), StageResult::ExitPath);
    EXPECT_THAT(Log(), ElementsAre(StartsWith(std::string("WARNING! ") + purpose + ": ")));
  }
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/music/a.mp3"));
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("A"));
  EXPECT_THAT(services, IsEmpty());
}

struct FavouriteCase {
  const char* name;
  const char* target;
  const char* typed;
  std::vector<std::string> calls;
};

class TypedFavourites : public KeyboardEnterWordTest, public ::testing::WithParamInterface<FavouriteCase> {};

TEST_P(TypedFavourites, ReachTheReceiver) {
  const FavouriteCase& c = GetParam();
  EXPECT_EQ(Enter(c.target, c.typed), StageResult::ExitPath);
  EXPECT_THAT(services, ElementsAreArray(c.calls));
}

// The bounds differ from tuning: a Sirius favourite stops at 224, though the tune purpose accepts
// Sirius channels up to 254. A list name is passed on with its outer blanks, yet a name made of
// blanks alone counts as no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFavourites,
    ::testing::Values(FavouriteCase{"XmAddsTheTypedChannel", "xmadd1", "254", {"XMAddFavorite(254, 0)"}},
                      FavouriteCase{"XmStopsBelow255", "xmadd1", "255", {}},
                      FavouriteCase{"XmZero", "xmadd1", "0", {}},
                      FavouriteCase{"SiriusAddsTheTypedChannel", "sradd1", "224", {"SRAddFavorite(224, 0)"}},
                      FavouriteCase{"SiriusStopsBelow225", "sradd1", "225", {}},
                      FavouriteCase{"XmNewList", "xmnewlist", " Road trip ", {"XMNewFavList( Road trip )"}},
                      FavouriteCase{"XmBlanksNameNoList", "xmnewlist", "   ", {}},
                      FavouriteCase{"SiriusNewList", "srnewlist", "Jazz", {"SRNewFavList(Jazz)"}},
                      FavouriteCase{"SiriusEmptyNameNoList", "srnewlist", "", {}}),
    [](const ::testing::TestParamInfo<FavouriteCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardEnterWordTest, AFavouritesListChosenOnTheListScreenGetsTheCallingChannel) {
  // The channel comes from the calling screen's play list and the favourites list from the
  // keyboard screen's browser list, so both screens need a list and a selection.
  TouchList& pl = List(calling, "PL", {"12 Jazz", "45 News"});
  calling->PL = &pl;
  calling->ShowPL = true;
  pl.SetValue(1);
  TouchList& dl = List(keyboard, "DL", {"Road", "Home", "Work"});
  keyboard->DL = &dl;
  keyboard->ShowDL = true;
  dl.SetValue(2);
  EXPECT_EQ(Enter("xmfavlist", ""), StageResult::ExitPath);
  EXPECT_EQ(Enter("srfavlist", ""), StageResult::ExitPath);
  // Row 1, "45 News", gives channel 45. Row 2 of the browser list is passed as 3, because the
  // service counts lists from one.
  EXPECT_THAT(services, ElementsAre("XMAddFavorite(45, 3)", "SRAddFavorite(45, 3)"));

  // A channel whose name starts with a digit: its row's number is the first
  // three characters, not the longer number they begin.
  services.clear();
  // "013" is read as 13. Reading on would take in the ".9" that belongs to the station's name.
  pl.SetItem(1, "013.9 Rock");
  Enter("xmfavlist", "");
  EXPECT_THAT(services, ElementsAre("XMAddFavorite(13, 3)"));

  // Without the list screen's browser list, or the calling play list,
  // nothing is added.
  services.clear();
  // The pointers stay set in both halves, so each Show flag is shown to be needed on its own.
  keyboard->ShowDL = false;
  Enter("xmfavlist", "");
  keyboard->ShowDL = true;
  calling->ShowPL = false;
  Enter("srfavlist", "");
  EXPECT_THAT(services, IsEmpty());
}

TEST_F(KeyboardEnterWordTest, DeleteOnAPhoneListRemovesTheContactOrTheMessage) {
  calling->ShowPB = true;
  // Pairs the number of the phone list with the expected call. List 0 holds contacts, 7 and 10
  // hold messages, and an empty text marks a list where nothing may be deleted.
  for (const auto& [list, call] : std::vector<std::pair<int16_t, std::string>>{
           {0, "DeleteInternalContact()"}, {7, "DeleteSms(-1, -1)"}, {10, "DeleteSms(-1, -1)"}, {2, ""}, {6, ""}}) {
    SCOPED_TRACE(list);
    services.clear();
    calling->CurInList = list;
    EXPECT_EQ(Enter("delete", "ignored"), StageResult::ExitPath);
    if (call.empty()) EXPECT_THAT(services, IsEmpty());
    else EXPECT_THAT(services, ElementsAre(call));
  }
  services.clear();
  // List 0 would delete a contact, so the hidden phone list is the one thing that prevents it
  // here.
  calling->ShowPB = false;
  calling->CurInList = 0;
  Enter("delete", "");
  EXPECT_THAT(services, IsEmpty());
}

// Every purpose where nothing it needs is there: no calling screen loaded,
// no lists, no text box, no services installed.
TEST_F(KeyboardEnterWordTest, EveryPurposeWithoutItsScreensAndServicesOnlyLeaves) {
  app().screen.Lists.RadioTune = nullptr;
  app().player.Transport = {};
  Hooks() = {};
  // addpreset and editpreset log a warning while the radio is off, which would break the check for
  // an empty log at the end.
  app().radio.RadioIsActive = true;
  cs().History.Reset();
  // No screen of this name was added, so the history names a caller that cannot be found.
  cs().History.Push("gone.skin", "load;gone.skin");
  cs().History.Push("osk.skin", "menu;osk.skin");
  keyboard->txt.clear();
  // Used below as a purpose that matches no known word, and again behind "!", the mark of a
  // command purpose.
  const std::string huge(10000, 'x');
  for (const std::string& target :
       {std::string("preset"), std::string("tune"), std::string("addpreset"), std::string("editpreset"),
        std::string("savelist"), std::string("searchlist"), std::string("searchfiles"), std::string("weburl"),
        std::string("renamefile"), std::string("deletefile"), std::string("editcontact"), std::string("delete"),
        std::string("xmnewlist"), std::string("xmadd1"), std::string("xmfavlist"), std::string("srnewlist"),
        std::string("sradd1"), std::string("srfavlist"), std::string("editsms"), huge, "!" + huge}) {
    // Cut short so that a failure does not print ten thousand characters.
    SCOPED_TRACE(target.substr(0, 20));
    cs().OSKTarget = target;
    std::string cmd = "enter";
    bool repeat = false;
    // Called directly because Enter would write to txt[0], which no longer exists.
    EXPECT_EQ(ExecOwnWord(cmd, keyboard, repeat), StageResult::ExitPath);
  }
  EXPECT_THAT(Log(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
