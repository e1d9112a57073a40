#pragma once
// The shipped skin for system tests: a scratch program folder whose dw.ini
// points at a copy of skins/default (in a folder named "default", as the
// skin browser lists it), the skin's key and exec tables in the config
// folder, and a music folder with a subfolder, three tagged tones of a
// minute (and, when asked, more files) and a cover. ShownShippedScreen tells which of the skin's screens a frame shows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pictures/Picture.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"
#include "support/SoxFiles.h"

namespace dw::test {

inline std::string ShippedSkinSource() { return std::string(DW_SOURCE_DIR) + "/skins/default/"; }

// The colour of the cover written beside the tones.
constexpr uint32_t kShippedCoverRgb = 0x20C040;

struct ShippedSkinSetup {
  std::string musicpath{};  // "" for the music folder below; a folder of its own otherwise
  bool tones = true;
  // More files after the three tones ("04 More.mp3" on), each the third tone
  // again: a list longer than the browser shows at once.
  int moreTones = 0;
  bool goodCover = true;
  // Loads the tones at start ("startcommand"): the first one plays.
  bool play = false;
  // The tones are the player's list of last time, with a resume point at
  // its first entry: the first one plays again at start.
  bool resume = false;
  // More dw.ini lines, each ending in CR LF.
  std::string ini{};
  // More mpv.conf lines, each ending in LF, after the launcher's null output.
  std::string mpvConf{};
};

// Writes the program folder for setup; the tones' play list is "tones.m3u".
inline void PrepareShippedSkin(ProgramLauncher& p, const ShippedSkinSetup& setup) {
  namespace fs = std::filesystem;
  ProgramLauncher::Options options;
  options.skin.clear();
  p.Prepare(options);
  const std::string skin = p.File("skins/default/");
  fs::create_directories(skin);
  fs::copy(ShippedSkinSource(), skin, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(ShippedSkinSource() + "config"))
    fs::copy_file(entry.path(), p.ConfigFolder() + "/" + entry.path().filename().string(),
                  fs::copy_options::overwrite_existing);
  fs::create_directories(p.File("music/Sub"));
  std::string list;
  if (setup.tones) {
    const char* titles[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
      const std::string file = p.File("music/0" + std::to_string(i + 1) + " " + titles[i] + ".mp3");
      const std::string made = SoxTone(file, {std::string("Title=") + titles[i], "Artist=The Testers", "Album=Tones"}, "60");
      EXPECT_EQ(made, file) << "sox cannot write MP3 files";
      list += file + "\r\n";
    }
    for (int i = 0; i < setup.moreTones; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "music/%02d More.mp3", i + 4);
      std::error_code ec;
      fs::create_hard_link(p.File("music/03 Third.mp3"), p.File(name), ec);
      if (ec) fs::copy_file(p.File("music/03 Third.mp3"), p.File(name), fs::copy_options::overwrite_existing);
    }
  }
  p.dir.Write("tones.m3u", list);
  if (!setup.mpvConf.empty()) std::ofstream(p.ConfigFolder() + "/mpv.conf", std::ios::binary | std::ios::app) << setup.mpvConf;
  if (setup.resume) {
    p.dir.Write("winamp.m3u", list);
    p.dir.Write("resume.ini", "0\r\n0\r\n");
  }
  p.dir.Write("music/cover.bmp", setup.goodCover ? Bmp24(std::vector<uint32_t>(64 * 64, kShippedCoverRgb), 64, 64)
                                                 : std::string("BM this is no picture"));
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::trunc) << ("skinpath=" + skin + "\r\ndebugmode=true\r\nmusicpath=" +
                                              (setup.musicpath.empty() ? p.File("music/") : setup.musicpath) +
                                              "\r\nuseid3=2\r\nshowid3playlist=true\r\ncoverfile=cover.bmp\r\n" +
                                              (setup.play ? "startcommand=loadlist;" + p.File("tones.m3u") + "\r\n"
                                                          : std::string()) +
                                              (setup.resume ? "resumemusic=1\r\n" : "") + setup.ini);
}

// Which screen of the shipped skin a frame shows: the one whose rest picture
// matches the most sampled pixels (labels, lists and lit items change the
// rest), "" when none matches at least 60% of them. A menu's smaller picture
// ("radiomenu") is compared where the program centres it, over the screen
// beneath.
inline std::string ShownShippedScreen(const platform::Surface& frame) {
  static const std::map<std::string, platform::Surface> pictures = [] {
    std::map<std::string, platform::Surface> loaded;
    for (const char* prefix : {"menu", "more", "weather", "web", "audio", "browser", "playlist", "radio", "radiomenu",
                               "settings", "skins", "plugins", "osk", "numosk",
                               "nav", "mapovl", "maproute", "mapview", "mappos", "mapfind", "maproutes", "mapfiles",
                               "favs", "countries", "video", "vbrowser", "tv", "xm", "sirius", "satlists",
                               "sources", "phone", "contacts", "contact",
                               "calls", "sms", "smsin", "smsout", "smsnumber", "smsnumber2", "callin", "callout",
                               "choosedial", "choosesave", "confirm", "exitmenu"}) {
      auto load = platform::LoadPicture(ShippedSkinSource() + prefix + "_off.png", platform::PictureMode::Alpha);
      if (load.Ok()) loaded.emplace(prefix, std::move(load.picture));
    }
    return loaded;
  }();
  std::string best;
  double bestShare = 0.6;
  for (const auto& [prefix, picture] : pictures) {
    if (picture.Width() > frame.Width() || picture.Height() > frame.Height()) continue;
    const int left = (frame.Width() - picture.Width()) / 2, top = (frame.Height() - picture.Height()) / 2;
    int same = 0, all = 0;
    for (int y = 3; y < picture.Height(); y += 7)
      for (int x = 3; x < picture.Width(); x += 7, ++all)
        if ((frame.Pixel(left + x, top + y) & 0xFFFFFFu) == (picture.Pixel(x, y) & 0xFFFFFFu)) ++same;
    const double share = static_cast<double>(same) / all;
    if (share > bestShare) {
      bestShare = share;
      best = prefix;
    }
  }
  return best;
}

// The lines of a file of the shipped skin, without their line ends.
inline std::vector<std::string> ShippedSkinLines(const std::string& skinFile) {
  std::ifstream in(ShippedSkinSource() + skinFile, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The rectangle of the shipped skin's item line whose code (field 0) is code.
inline std::optional<platform::Rect> ShippedSkinItem(const std::string& skinFile, const std::string& code) {
  for (const std::string& line : ShippedSkinLines(skinFile)) {
    if (!line.starts_with(code + ",")) continue;
    std::stringstream fields(line.substr(code.size() + 1));
    int v[4];
    char comma = 0;
    if (fields >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3]) return platform::Rect{v[0], v[1], v[2], v[3]};
  }
  return std::nullopt;
}

// The shipped skin's dim text (hints, times, secondary lines).
inline constexpr uint32_t kShippedDimRgb = 0x8D97A5;

// The value code (the 11th field, without its quotes) of a label of the shipped skin.
inline std::string ShippedLabelCode(const std::string& skinFile, const std::string& ident) {
  for (const std::string& line : ShippedSkinLines(skinFile)) {
    if (!line.starts_with(ident + ",")) continue;
    size_t at = 0;
    for (int field = 0; field < 10 && at != std::string::npos; ++field) at = line.find(',', at + 1);
    if (at == std::string::npos || at + 2 >= line.size() || line[at + 1] != '"') return {};
    return line.substr(at + 2, line.find('"', at + 2) - at - 2);
  }
  return {};
}

// The rectangles of every item line of a kind ('L' labels, 'B' buttons).
inline std::vector<platform::Rect> ShippedSkinItems(const std::string& skinFile, char kind) {
  std::vector<platform::Rect> rects;
  for (const std::string& line : ShippedSkinLines(skinFile))
    if (line.size() > 2 && line[0] == kind && (line[1] == '_' || line[1] == ','))
      if (auto r = ShippedSkinItem(skinFile, line.substr(0, line.find(',')))) rects.push_back(*r);
  return rects;
}

// Whether the program's frame comes to show that screen of the shipped skin
// (its picture prefix: "menu", "weather" ...) within the launcher's wait.
inline bool ShippedScreenShown(ProgramLauncher& p, const std::string& screen) {
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return ShownShippedScreen(f) == screen; });
  return frame && ShownShippedScreen(*frame) == screen;
}

// A touch in the middle of an item of a skin file (the shipped skin is shown
// at its design size); false when the item is missing or the touch could
// not be sent.
inline bool TapShippedItem(ProgramLauncher& p, const std::string& skinFile, const std::string& code) {
  const std::optional<platform::Rect> r = ShippedSkinItem(skinFile, code);
  if (!r) return false;
  const std::string at = std::to_string(r->x + r->w / 2) + " " + std::to_string(r->y + r->h / 2);
  return p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}) == 0;
}

// A touch in the middle of an item of a menu of the shipped skin, which the
// program centres over the screen: the menu's size is its rest picture's
// (the second picture its skin file names).
inline bool TapShippedMenuItem(ProgramLauncher& p, const std::string& skinFile, const std::string& code) {
  const std::optional<platform::Rect> r = ShippedSkinItem(skinFile, code);
  const std::vector<std::string> lines = ShippedSkinLines(skinFile);
  if (!r || lines.size() < 3) return false;
  const size_t first = lines[2].find(',');
  if (first == std::string::npos) return false;
  const std::string rest = lines[2].substr(first + 1, lines[2].find(',', first + 1) - first - 1);
  const auto picture = platform::LoadPicture(ShippedSkinSource() + rest, platform::PictureMode::Alpha);
  if (!picture.Ok()) return false;
  const int x = (800 - picture.picture.Width()) / 2 + r->x + r->w / 2;
  const int y = (480 - picture.picture.Height()) / 2 + r->y + r->h / 2;
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}) == 0;
}

// Pixels of the rectangle within `slack` of rgb in each part.
inline int PixelsNear(const platform::Surface& frame, platform::Rect r, uint32_t rgb, int slack = 24) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t p = frame.Pixel(x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= slack;
      if (near) ++n;
    }
  return n;
}

}  // namespace dw::test
