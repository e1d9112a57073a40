// Every command and code the shipped skin uses has a handler, but the words
// that wait for later work, which the skin's README lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "command/CommandHandlers.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "values/BuiltinIndicators.h"
#include "values/LabelFamilies.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// The words and label codes on the skin that wait for later work (the
// radio's texts, the day and night switch), as
// skins/default/README.md lists them: none now.
const std::set<std::string> kSkinWaitingWords = {};
const std::set<std::string> kSkinWaitingLabels = {};
// Words the dispatcher itself takes before its tables: the exit path.
const std::set<std::string> kSkinExitPathWords = {"exit", "cancel"};

// A command of one character is typed into the screen's first text box, or
// sent to the phone as a tone during a call, by the end of the chain.
bool SkinTypedCharacter(const std::string& word) { return word.size() == 1; }

struct SkinCodes {
  std::set<std::string> commands;    // first words, lower case
  std::set<std::string> labels;      // value codes, lower case
  std::set<std::string> indicators;  // lower case
  std::set<std::string> sliders;
};

std::string SkinFieldText(std::string_view field) {
  field = text::TrimSpaces(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return std::string(field);
}

// A command's first word: up to its first ";".
std::string SkinFirstWord(const std::string& command) { return text::ToLower(command.substr(0, command.find(';'))); }

// The first word of each command of a "||" chain.
void AddSkinCommand(const std::string& chain, std::set<std::string>& words) {
  for (size_t from = 0; from <= chain.size();) {
    const size_t end = std::min(chain.find("||", from), chain.size());
    if (end > from) words.insert(SkinFirstWord(chain.substr(from, end - from)));
    from = end + 2;
  }
}

void AddSkinLabelValue(const std::string& value, SkinCodes& codes) {
  // A value chosen by a variable ("byvar;name;first<<second..."): each
  // alternative is read in its turn.
  if (text::ToLower(value).rfind("byvar;", 0) == 0) {
    const size_t semicolon = value.find(';', 6);
    const std::string choices = semicolon == std::string::npos ? std::string() : value.substr(semicolon + 1);
    for (size_t from = 0; from <= choices.size();) {
      const size_t end = std::min(choices.find("<<", from), choices.size());
      AddSkinLabelValue(choices.substr(from, end - from), codes);
      from = end + 2;
    }
    return;
  }
  // A value of two alternatives ("code>>=fixed text", swapped by
  // "switchlabel"): each is read in its turn.
  if (const size_t swap = value.find(">>"); swap != std::string::npos) {
    AddSkinLabelValue(value.substr(0, swap), codes);
    AddSkinLabelValue(value.substr(swap + 2), codes);
    return;
  }
  size_t from = 0;
  while (from <= value.size()) {
    const size_t end = std::min(value.find("||", from), value.size());
    const std::string part = value.substr(from, end - from);
    from = end + 2;
    if (part.empty() || part[0] == '=') continue;  // fixed text
    if (text::ToLower(part).rfind("byind;", 0) == 0) {
      codes.indicators.insert(text::ToLower(part.substr(6, part.find(';', 6) - 6)));
      continue;
    }
    codes.labels.insert(text::ToLower(part));
  }
}

// A label line's fields: a comma between double quotes belongs to its
// field ("currentcity||=, ||currentstate"), as the program reads labels.
std::vector<std::string> SkinLabelFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"' && i > 0) quoted = !quoted;
    if (line[i] == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += line[i];
  }
  return fields;
}

// The item lines of every screen and include of the shipped skin.
SkinCodes ReadSkinCodes() {
  SkinCodes codes;
  for (const auto& entry : fs::directory_iterator(fs::path(DW_SOURCE_DIR) / "skins" / "default")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".skin" && ext != ".inc") continue;
    const auto lines = text::ReadLines(entry.path().string());
    EXPECT_TRUE(lines) << entry.path();
    if (!lines) continue;
    for (size_t n = ext == ".skin" ? 3 : 0; n < lines->size(); ++n) {
      const std::string& line = (*lines)[n];
      if (line.empty()) continue;
      const std::vector<std::string_view> f = text::SplitAt(line, ',');
      const std::string code = text::ToUpper(std::string(f[0]));
      const char kind = code[0];
      if (kind == 'B' && f.size() >= 6) {
        AddSkinCommand(SkinFieldText(f[5]), codes.commands);
      } else if (kind == 'K' && f.size() >= 9) {  // keys: the character they send
        codes.commands.insert(text::ToLower(SkinFieldText(f[8])));
      } else if (kind == 'T' && f.size() == 23) {  // the jog wheel's zones
        for (size_t i = 5; i < f.size(); ++i)
          AddSkinCommand(SkinFieldText(f[i]), codes.commands);
      } else if (kind == 'L' && SkinLabelFields(line).size() == 12) {
        AddSkinLabelValue(SkinFieldText(SkinLabelFields(line)[10]), codes);
      } else if (kind == 'I' && code.rfind("IMG", 0) != 0 && code.rfind("IDL", 0) != 0 &&
                 code.rfind("INC", 0) != 0 && f.size() == 6) {
        codes.indicators.insert(text::ToLower(SkinFieldText(f[5])));
      } else if (kind == 'S' && f.size() == 15) {
        codes.sliders.insert(text::ToLower(SkinFieldText(f[13])));
      }
    }
  }
  return codes;
}

bool SkinCommandHandled(const CommandHandlers& h, const std::string& word) {
  return h.OwnWords.IsWritten(word) || h.ArgsWords.IsWritten(word) || h.SimpleWords.IsWritten(word);
}

bool SkinLabelHandled(const LabelFamilies& families, const std::string& code) {
  if (families.Find(code)) return true;
  for (const auto& prefix : families.Prefixes())
    if (prefix.test && prefix.value && prefix.test(code)) return true;
  return false;
}

class ShippedSkinCodesTest : public AppTest {};

TEST_F(ShippedSkinCodesTest, EveryWordAndCodeHasAHandlerButTheWaitingList) {
  const SkinCodes codes = ReadSkinCodes();
  // The skin was read: a few of its words in each kind.
  EXPECT_THAT(codes.commands, ::testing::IsSupersetOf({"load", "exit", "main", "select", "osktovar", "enter", "weather",
                                                       "reloadweather", "reloadhomeweather"}));
  EXPECT_THAT(codes.labels, ::testing::IsSupersetOf({"trackname", "activesource", "time", "dlpath", "w_tmp", "w_4day_ppcp"}));
  EXPECT_THAT(codes.indicators, ::testing::IsSupersetOf({"status", "albumart", "repeat", "shift", "wicon", "w4dayicon"}));
  // The radio screen and its presets menu.
  EXPECT_THAT(codes.commands, ::testing::IsSupersetOf({"seekup", "fineup", "presetup", "tune", "function", "ta", "af",
                                                       "presetmode", "add", "modify", "delete", "scan", "local"}));
  EXPECT_THAT(codes.labels, ::testing::IsSupersetOf({"frequence", "fmam", "mhzkhz", "rdsname", "rdstext", "station",
                                                     "pty", "preset"}));
  EXPECT_THAT(codes.indicators,
              ::testing::IsSupersetOf({"stereo", "tp", "ta", "af", "presetmode", "local", "scan", "mastermute"}));
  // The navigation screen, the map's overlay, its menus and lists.
  EXPECT_THAT(codes.commands,
              ::testing::IsSupersetOf({"mappoint", "favorites", "gamma", "locate", "zoom+", "zoom-", "route", "view",
                                       "mode", "nightmode", "calculate", "clear", "showlocation", "save", "import",
                                       "routeinfo", "routelist", "center", "routing", "off", "pos", "autozoom",
                                       "street", "city", "postcode", "country", "search", "nearby", "addfav",
                                       "moveup", "movedown", "remove", "optimize", "delfav"}));
  EXPECT_THAT(codes.labels, ::testing::IsSupersetOf({"gpslat", "gpslon", "gpsspd", "gpshdg", "gpsalt", "gpssat",
                                                     "currentcity", "currentstate", "temp1", "temp2", "volt1",
                                                     "street", "city", "postcode", "country"}));
  EXPECT_THAT(codes.indicators, ::testing::IsSupersetOf({"heading", "direction"}));
  // The video, TV and speech screens and the folder buttons.
  EXPECT_THAT(codes.commands, ::testing::IsSupersetOf({"zoom", "hidecontrols", "prev", "next", "back", "prevdir",
                                                       "nextdir", "say", "shufflevideo"}));
  EXPECT_THAT(codes.indicators, ::testing::IsSupersetOf({"shufflevideo", "voice"}));
  // The satellite screens, their lists menus and the sources menu.
  EXPECT_THAT(codes.commands,
              ::testing::IsSupersetOf({"menu", "xm", "sirius", "recall", "xmnewlist", "xmdellist", "xmmute", "xmfav",
                                       "xmadd1", "xmminus1", "srnewlist", "srdellist", "srmute", "srfav", "sradd1",
                                       "srminus1"}));
  EXPECT_THAT(codes.labels, ::testing::IsSupersetOf({"tracknumber", "xmstation", "xmgenre", "xmlistname", "srstation",
                                                     "srgenre", "srlistname", "srantenna", "tagtitle"}));
  EXPECT_THAT(codes.indicators, ::testing::IsSupersetOf({"xmmute", "srmute"}));
  // The phone screens.
  EXPECT_THAT(codes.commands,
              ::testing::IsSupersetOf({"rozed", "dial_rozed", "backspace", "cleartext", "contacts", "calls", "sms",
                                       "newsms", "contactsprev", "contactsnext", "send", "showallcalls",
                                       "showreceivedcalls", "showdialedcalls", "showmissedcalls", "reload",
                                       "showreceivedsms", "showoutgoingsms", "showsentsms", "showarchivedsms",
                                       "details", "reply", "speak", "recipient", "accept_call_rozed",
                                       "ignore_call_rozed", "hangup_call_rozed", "number_home_rozed",
                                       "number_work_rozed", "number_mobil_rozed", "number_fax_rozed",
                                       "number_other_rozed", "number_manual_rozed", "0", "9", "*", "#"}));
  EXPECT_THAT(codes.labels,
              ::testing::IsSupersetOf({"phonename_rozed", "operator_rozed", "inlist_rozed", "active_contact_rozed",
                                       "number_home_rozed", "number_work_rozed", "number_mobil_rozed",
                                       "number_fax_rozed", "number_other_rozed", "number_manual_rozed",
                                       "sms_name_rozed", "sms_number_rozed", "sms_date_rozed", "sms_time_rozed",
                                       "sms_kept_rozed", "callstate_rozed", "call_name_rozed", "call_number_rozed"}));
  EXPECT_THAT(codes.indicators,
              ::testing::IsSupersetOf({"phone_connected_rozed", "headset_connected_rozed", "battery_charging_rozed",
                                       "missed_call_rozed", "sms_arrived_rozed", "smsstatus", "coverart"}));
  EXPECT_EQ(codes.sliders, (std::set<std::string>{"songpos", "master", "dimmer", "rsignal", "videopos", "cpu",
                                                  "xmsat", "xmter", "srsat", "srter", "signal_strength_rozed",
                                                  "battery_strength_rozed"}));

  const CommandHandlers handlers;
  std::vector<std::string> unhandled, waitingButHandled;
  for (const std::string& word : codes.commands) {
    const bool handled =
        SkinCommandHandled(handlers, word) || kSkinExitPathWords.count(word) || SkinTypedCharacter(word);
    if (!handled && !kSkinWaitingWords.count(word)) unhandled.push_back(word);
    if (handled && kSkinWaitingWords.count(word)) waitingButHandled.push_back(word);
  }
  EXPECT_THAT(unhandled, ::testing::IsEmpty()) << "commands without a handler";
  // A word that got its handler leaves the list (and the manual's).
  EXPECT_THAT(waitingButHandled, ::testing::IsEmpty());
  for (const std::string& word : kSkinWaitingWords) EXPECT_TRUE(codes.commands.count(word)) << word;

  const LabelFamilies families = BuiltInLabelFamilies();
  for (const std::string& code : codes.labels)
    EXPECT_NE(SkinLabelHandled(families, code), kSkinWaitingLabels.count(code) == 1) << "label code " << code;
  for (const std::string& code : kSkinWaitingLabels) EXPECT_TRUE(codes.labels.count(code)) << code;
  for (const std::string& code : codes.indicators) {
    // The plug-in manager answers its own codes ("pluginmgr|enabled|NAME").
    if (code.starts_with("pluginmgr|")) continue;
    EXPECT_NE(FindBuiltinIndicator(code), nullptr) << "indicator code " << code;
  }
}

}  // namespace
}  // namespace dw::test
