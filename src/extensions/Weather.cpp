#include "extensions/Weather.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "extensions/Download.h"
#include "platform/system/AtomicFile.h"
#include "screen/HeartbeatServices.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/ShippedFiles.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kPlaceListFile = "mywsearch.xml";
constexpr std::string_view kWeatherFile = "myweather.xml";
// The service's ids are eight letters and digits; anything longer is no id.
constexpr std::size_t kMaxIdLength = 16;
constexpr std::size_t kMaxIconLength = 16;
// Only the first place is ever fetched: a list longer than this is read no
// further (an answer of a megabyte could hold tens of thousands).
constexpr int32_t kMaxPlaces = 100;
constexpr int kDays = 5;

WeatherState& Weather() { return app().weather; }

XmlDocument& Document() {
  std::unique_ptr<XmlDocument>& doc = Weather().Document;
  if (!doc) doc = std::make_unique<XmlDocument>();
  return *doc;
}

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// 1 to max letters and digits, plus any of extra.
bool IsPlainName(std::string_view text, std::size_t max, std::string_view extra) {
  if (text.empty() || text.size() > max) return false;
  for (unsigned char c : text)
    if (!IsAsciiAlnum(c) && extra.find(static_cast<char>(c)) == std::string_view::npos) return false;
  return true;
}

bool UsableLocationId(std::string_view id) { return IsPlainName(id, kMaxIdLength, ""); }
bool UsableIconName(std::string_view icon) { return IsPlainName(icon, kMaxIconLength, "_-"); }

// The configured service address without its trailing "/"; nullopt when it
// is missing or not an http, https or file address (*why then says so).
std::optional<std::string> ServiceBase(std::string* why) {
  std::string base(text::TrimSpaces(app().shell.weatherbase));
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string lower = text::ToLower(base);
  std::string problem;
  if (base.empty()) problem = "Weather: no weatherbase set";
  else if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("file://"))
    problem = "ERROR: Weather: weatherbase is not an http, https or file address";
  if (problem.empty()) return base;
  if (why) *why = problem;
  return std::nullopt;
}

// The ids of a place list in the open document; nullopt when the document
// is no place list. Entries without a usable id are skipped, each with a line
// when `report` (a fresh answer; the saved copy was reported when it came).
std::optional<std::vector<std::string>> PlaceIds(const XmlDocument& doc, bool report) {
  if (doc.NodeCount("/search") != 1) return std::nullopt;
  const int32_t count = std::min(doc.NodeCount("/search/loc"), kMaxPlaces);
  std::vector<std::string> ids;
  for (int32_t i = 1; i <= count; ++i) {
    std::string id = doc.ReadAttribute("/search/loc[" + std::to_string(i) + "]", "id");
    if (UsableLocationId(id)) ids.push_back(std::move(id));
    else if (report) WriteDebugLog("WARNING! Weather: place " + std::to_string(i) + " of the place list has no usable id; it is skipped");
  }
  return ids;
}

// ---- The weather record ----

struct FieldPath {
  int field;
  const char* path;
};

// The place, the current conditions and the units: the first match's text.
constexpr FieldPath kSingleFields[] = {
    {142, "/weather/head/ut"},   {143, "/weather/head/ud"},      {144, "/weather/head/us"},
    {145, "/weather/head/up"},   {146, "/weather/head/ur"},      {0, "/weather/loc/dnam"},
    {1, "/weather/loc/tm"},      {2, "/weather/loc/lat"},        {3, "/weather/loc/lon"},
    {4, "/weather/loc/sunr"},    {5, "/weather/loc/suns"},       {7, "/weather/cc/lsup"},
    {8, "/weather/cc/obst"},     {9, "/weather/cc/tmp"},         {10, "/weather/cc/flik"},
    {11, "/weather/cc/t"},       {12, "/weather/cc/icon"},       {13, "/weather/cc/bar/r"},
    {14, "/weather/cc/bar/d"},   {15, "/weather/cc/wind/s"},     {16, "/weather/cc/wind/gust"},
    {17, "/weather/cc/wind/d"},  {18, "/weather/cc/wind/t"},     {19, "/weather/cc/hmid"},
    {20, "/weather/cc/vis"},     {21, "/weather/cc/uv/i"},       {22, "/weather/cc/uv/t"},
    {23, "/weather/cc/dewp"},    {24, "/weather/cc/moon/icon"},  {25, "/weather/cc/moon/t"},
};

constexpr const char* kDay = "/weather/dayf/day";
constexpr const char* kPart = "/weather/dayf/day/part";
constexpr const char* kWind = "/weather/dayf/day/part/wind";

// One half of a forecast day (the day part, or the night part), read from
// the whole document's part number `part`; its nine fields start at first + d
// and step by five.
void ReadDayPart(const XmlDocument& doc, WeatherInfo& info, int d, int first, int16_t part) {
  auto at = [&](int n) -> std::string& { return info.field[static_cast<std::size_t>(first + 5 * n + d)]; };
  at(0) = doc.ReadNodeItemList(part, 0, kPart);  // icon
  at(1) = doc.ReadNodeItemList(part, 1, kPart);  // text
  for (int16_t w = 0; w < 4; ++w) at(2 + w) = doc.ReadNodeItemList(part, w, kWind);  // s, gust, d, t
  at(6) = doc.ReadNodeItemList(part, 0, "/weather/dayf/day/part/bt");
  at(7) = doc.ReadNodeItemList(part, 0, "/weather/dayf/day/part/ppcp");
  at(8) = doc.ReadNodeItemList(part, 0, "/weather/dayf/day/part/hmid");
}

void ReadForecastDay(const XmlDocument& doc, WeatherInfo& info, int d) {
  const auto day = static_cast<int16_t>(d);
  info.field[static_cast<std::size_t>(26 + d)] =
      doc.ReadAttributeItemList(day, kDay, 1) + "," + doc.ReadAttributeItemList(day, kDay, 2);
  for (int16_t child = 0; child < 4; ++child)  // hi, low, sunr, suns
    info.field[static_cast<std::size_t>(31 + 5 * child + d)] = doc.ReadNodeItemList(day, child, kDay);
  ReadDayPart(doc, info, d, 51, static_cast<int16_t>(2 * d));
  ReadDayPart(doc, info, d, 96, static_cast<int16_t>(2 * d + 1));
}

bool IsWeather(const XmlDocument& doc) { return doc.NodeCount("/weather/loc") == 1; }

// Empties the record, then fills it from the open document when that is a
// weather answer (true).
bool FillWeather(const XmlDocument& doc) {
  std::vector<WeatherInfo>& data = Weather().WeatherData;
  data.assign(1, WeatherInfo{});
  if (!IsWeather(doc)) return false;
  WeatherInfo& info = data[0];
  for (const FieldPath& f : kSingleFields) info.field[static_cast<std::size_t>(f.field)] = doc.ReadNodeItem(0, f.path);
  if (doc.NodeCount(kDay) < 1) return true;
  for (int d = 0; d < kDays; ++d) ReadForecastDay(doc, info, d);
  return true;
}

// The record field an indicator name shows, if any.
std::optional<int> IconField(const std::string& lower) {
  if (lower == "wicon") return 12;
  if (lower == "wmoonicon") return 24;
  if (lower.size() < 3 || lower[0] != 'w' || lower[1] < '0' || lower[1] > '4') return std::nullopt;
  const int d = lower[1] - '0';
  const std::string_view rest = std::string_view(lower).substr(2);
  if (rest == "dayicon") return 51 + d;
  if (rest == "nighticon") return 96 + d;
  return std::nullopt;
}

// The place text of a refresh, nullopt when there is none to search.
std::optional<std::string> RefreshPlace(bool positionAllowed) {
  const NavigationLink& nav = app().screen.Services.navigation;
  if (positionAllowed && !nav.currentcity.empty() && app().shell.localdatacaptureinterval > 0 &&
      app().navigation.gps.GPSValid)
    return nav.currentcity + "," + nav.currentstate;
  return app().shell.Variables.Get("cityweather");
}

void SaveAnswer(std::string_view name, const std::string& bytes) {
  std::string why;
  if (!platform::WriteFileAtomic(CachePath(name), bytes, &why))
    WriteDebugLog("ERROR: Weather: cannot save " + std::string(name) + ": " + why);
}

}  // namespace

std::string WeatherQueryText(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ',') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WeatherSearchAddress(const std::string& base, const std::string& place) {
  return base + "/search/search?where=" + WeatherQueryText(place);
}

std::string WeatherLocalAddress(const std::string& base, const std::string& locationId, bool withForecast,
                                const std::string& unit) {
  const ShellState& s = app().shell;
  return base + "/weather/local/" + WeatherQueryText(locationId) + "?cc=*" + (withForecast ? "&dayf=5" : "") +
         "&unit=" + WeatherQueryText(unit) + "&prod=xoap&par=" + WeatherQueryText(s.weatherpartner) +
         "&key=" + WeatherQueryText(s.weatherkey) + "&link=xoap";
}

bool LoadWeatherLocations() {
  XmlDocument& doc = Document();
  if (!doc.OpenXML(CachePath(kPlaceListFile), 0)) return false;
  std::optional<std::vector<std::string>> ids = PlaceIds(doc, false);
  if (!ids || ids->empty()) return false;
  Weather().WeatherLocations = std::move(*ids);
  return true;
}

bool SearchWeatherLocation(const std::string& place) {
  std::string answer;
  if (std::optional<std::string> base = ServiceBase(nullptr))
    answer = DownloadToString(WeatherSearchAddress(*base, place));
  if (!answer.empty()) {
    XmlDocument& doc = Document();
    std::optional<std::vector<std::string>> ids;
    if (doc.OpenXML(answer, 1)) ids = PlaceIds(doc, true);
    if (!ids) {
      WriteDebugLog("ERROR: Weather: the answer to the search for \"" + place + "\" is no place list");
    } else if (ids->empty()) {
      // The service answered that it knows no such place: the old list stays.
      WriteDebugLog("Weather: no place found for \"" + place + "\"");
      return false;
    } else {
      SaveAnswer(kPlaceListFile, answer);
      Weather().WeatherLocations = std::move(*ids);
      return true;
    }
  }
  // No usable answer: the list of an earlier search stands in.
  return LoadWeatherLocations();
}

std::string GetWeather(const std::string& locationId, bool withForecast, const std::string& unit) {
  std::string answer;
  if (std::optional<std::string> base = ServiceBase(nullptr))
    answer = DownloadToString(WeatherLocalAddress(*base, locationId, withForecast, unit));
  if (!answer.empty()) {
    XmlDocument& doc = Document();
    if (doc.OpenXML(answer, 1) && IsWeather(doc)) {
      SaveAnswer(kWeatherFile, answer + "\r\n");
      FillWeather(doc);
      return answer;
    }
    WriteDebugLog("ERROR: Weather: the answer for place 1 of the place list is no weather");
  }
  // Nothing new: the weather saved by an earlier download is shown.
  const std::string saved = CachePath(kWeatherFile);
  if (paths::FileExists(saved)) ParseWeather(saved);
  return "";
}

std::string LoadSavedWeather() {
  const std::string saved = CachePath(kWeatherFile);
  if (!paths::FileExists(saved)) return "";
  return ParseWeather(saved) ? "found" : "";
}

bool ParseWeather(const std::string& path) {
  Weather().WeatherData.assign(1, WeatherInfo{});
  XmlDocument& doc = Document();
  if (!doc.OpenXML(path, 0)) return false;
  return FillWeather(doc);
}

namespace {

// The folders a weather picture can lie in, as a shipped file would:
// beside the program first, then the installed share folder. Looked up
// again only when the program folder changes.
const std::vector<std::string>& WeatherPictureFolders() {
  WeatherState& w = Weather();
  const std::string beside = AppPath("weather");
  if (w.PictureFoldersFor == beside) return w.PictureFolders;
  w.PictureFoldersFor = beside;
  w.PictureFolders.clear();
  for (const std::string& folder : {beside, SharedFolder() + "weather"})
    if (std::optional<std::string> found = paths::Resolve(folder); found && paths::FolderExists(*found))
      w.PictureFolders.push_back(*found);
  return w.PictureFolders;
}

}  // namespace

std::string WeatherIconPaths(const std::string& name) {
  const WeatherState& w = Weather();
  std::string icon = "na";
  if (w.WeatherLocCount == -1 && !w.WeatherData.empty())
    if (std::optional<int> field = IconField(text::ToLower(name))) {
      const std::string& code = w.WeatherData[0].field[static_cast<std::size_t>(*field)];
      if (UsableIconName(code)) icon = code;
    }
  for (const char* extension : {".png", ".gif"})
    for (const std::string& folder : WeatherPictureFolders())
      if (std::optional<std::string> found = paths::Resolve(icon + extension, folder);
          found && paths::FileExists(*found))
        return *found;
  return "";
}

void RefreshWeather(bool positionAllowed) {
  WeatherState& w = Weather();
  if (w.Refreshing) {
    WriteDebugLog("Weather: a refresh is running already; this one is left out");
    return;
  }
  w.Refreshing = true;
  struct Done {
    WeatherState& w;
    ~Done() { w.Refreshing = false; }
  } done{w};

  std::string why;
  if (!ServiceBase(&why)) WriteDebugLog(why);
  if (const std::optional<std::string> place = RefreshPlace(positionAllowed))
    Step("SearchWeatherLocation", [&] { w.WeatherLocCount = SearchWeatherLocation(*place) ? -1 : 0; });
  if (w.WeatherLocations.empty()) return;
  std::string answer;
  Step("GetWeather", [&] { answer = GetWeather(w.WeatherLocations.front(), true, app().shell.weatherunits); });
  if (!answer.empty()) {
    w.WeatherLocCount = -1;
    w.WeatherLoaded = true;
    return;
  }
  Step("LoadSavedWeather", [&] {
    if (LoadWeatherLocations() && LoadSavedWeather() == "found") {
      w.WeatherLocCount = -1;
      w.WeatherLoaded = true;
    }
  });
}

void InstallWeather() { app().command.Hooks.RefreshWeather = RefreshWeather; }

}  // namespace dw
