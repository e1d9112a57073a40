// The two programme-type tables with the keys of their replacement files.
#include "radio/ProgrammeTypes.h"

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// One row serves one programme-type code, and the code is the row's index plus 1. The two tables
// share rows by code, not by meaning: code 5 is "Education" in RDS but "Rock music" in RBDS, so
// inserting or moving a row renames every code after it in both.
struct ProgrammeTypeRow {
  const char* rdsName;
  const char* rdsKey;
  const char* rbdsName;  // "" where the North American table has none
  const char* rbdsKey;
};

// Codes 1 to 31.
constexpr ProgrammeTypeRow kProgrammeTypeRows[31] = {
    {"News", "news", "News", "news"},
    {"Current affairs", "current_affairs", "Information", "information"},
    {"Information", "information", "Sports", "sports"},
    {"Sport", "sport", "Talk", "talk"},
    {"Education", "education", "Rock music", "rock"},
    {"Drama", "drama", "Classic rock", "classic_rock"},
    {"Culture", "culture", "Adult hits", "adult_hits"},
    {"Science", "science", "Soft rock", "soft_rock"},
    {"Varied", "varied", "Top 40", "top_40"},
    {"Pop music", "pop", "Country music", "country"},
    {"Rock music", "rock", "Oldies music", "oldies"},
    {"M.O.R.", "mor", "Soft music", "soft"},
    {"Light classical", "light_classics", "Nostalgia", "nostalgia"},
    {"Serious classical", "serious_classics", "Jazz music", "jazz"},
    {"Other music", "other", "Classical", "classical"},
    {"Weather", "weather", "R&B music", "r&b"},
    {"Finance", "finance", "Soft R&B", "soft_r&b"},
    {"Children\u2019s programmes", "childrens", "Language", "language"},
    {"Social affairs", "social_affairs", "Religious music", "religious_music"},
    {"Religion", "religion", "Religious talk", "religious_talk"},
    {"Phone in", "phone_in", "Personality", "personality"},
    {"Travel", "travel", "Public", "public"},
    {"Leisure", "leisure", "College", "college"},
    {"Jazz music", "jazz", "", ""},
    {"Country music", "country", "", ""},
    {"National music", "national", "", ""},
    {"Oldies music", "oldies", "", ""},
    {"Folk music", "folk", "", ""},
    {"Documentary", "documentary", "Weather", "weather"},
    {"Alarm test", "alarm_test", "Emergency test", "emergency_test"},
    {"Alarm", "alarm", "Emergency", "emergency"},
};

// The code a file key names, 0 for none.
size_t CodeOfKey(bool rbds, std::string_view key) {
  for (size_t code = 1; code <= 31; ++code) {
    const ProgrammeTypeRow& row = kProgrammeTypeRows[code - 1];
    const std::string_view own = rbds ? row.rbdsKey : row.rdsKey;
    // RBDS has empty keys for codes 24 to 28. Without the empty check a file line such as "= Name"
    // would match code 24. The comparison is exact, so the caller passes the key trimmed and in
    // lower case.
    if (!own.empty() && own == key) return code;
  }
  return 0;
}

}  // namespace

ProgrammeTypeNames DefaultProgrammeTypeNames(bool rbds) {
  ProgrammeTypeNames names{};
  for (size_t code = 1; code <= 31; ++code) {
    const ProgrammeTypeRow& row = kProgrammeTypeRows[code - 1];
    names[code] = rbds ? row.rbdsName : row.rdsName;
  }
  return names;
}

std::string_view ProgrammeTypeFileName(bool rbds) { return rbds ? "RBDS.ini" : "RDS.ini"; }

// Changes names in place, line by line, so a later line with the same key wins and replacements
// made before a stopping line stay. Example with RBDS: " Rock = Hard rock = x" gives the key
// "rock", code 5 and the name "Hard rock"; with RDS the same key is code 11.
size_t ApplyProgrammeTypeFile(ProgrammeTypeNames& names, bool rbds, std::string_view text) {
  const std::vector<std::string> lines = text::SplitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = text::TrimSpaces(lines[n]);
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    // Blank and "#" lines were passed over above but still count in n, so the number returned is
    // the line's place in the file. Adding 1 also keeps a stop on the first line apart from 0,
    // which means all was read.
    if (equals == std::string_view::npos) return n + 1;
    const std::string key = text::ToLower(text::TrimSpaces(line.substr(0, equals)));
    const std::string_view rest = line.substr(equals + 1);
    // With no second "=", find gives npos and substr takes the whole rest. An empty name is
    // accepted too: "pop =" blanks that type, and the radio screen's list then leaves it out.
    const std::string_view name = text::TrimSpaces(rest.substr(0, rest.find('=')));
    if (const size_t code = CodeOfKey(rbds, key)) names[code] = std::string(name);
  }
  return 0;
}

// Starts from the defaults on each call, so replacements from an earlier call or the other table
// do not linger. A file that is missing or cannot be read leaves the plain defaults.
void FillPTYNames() {
  const bool rbds = app().shell.userbds;
  ProgrammeTypeNames names = DefaultProgrammeTypeNames(rbds);
  const std::string_view fileName = ProgrammeTypeFileName(rbds);
  if (const auto path = paths::Resolve(ConfigPath(fileName))) {
    if (const auto text = text::ReadText(*path)) {
      if (const size_t stop = ApplyProgrammeTypeFile(names, rbds, *text))
        WriteDebugLog("WARNING! " + std::string(fileName) + ": line " + std::to_string(stop) +
                      " holds no \"=\"; the lines after it were not read");
    }
  }
  app().radio.PTYNames = std::move(names);
}

}  // namespace dw
