#pragma once
// A tour of a skin on the real program: the touchable items of a screen's
// skin file (buttons, keys, the switches a touch acts on, sliders), a touch
// on each, and whether the touch changed anything a driver would notice or a
// program could read: the composed frame outside the touched item and
// outside what changes by itself, or a log line the action wrote (the
// dispatcher's own lines do not count).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/Picture.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"
#include "support/ProgramLauncher.h"

namespace dw::test {

// One touchable item of a screen: its code, where a touch lands (the screen's
// own places; a menu adds its offset), the rectangle its own looks fill, and
// the command or value it names.
struct TourItem {
  std::string code;
  platform::Rect rect;
  std::string command;
  int touchX = 0, touchY = 0;
};

// The indicator codes a touch acts on (the rest only show a state).
inline bool TouchableIndicator(const std::string& value) {
  static const std::set<std::string> codes = {"wavemute", "auxmute", "synthmute", "linemute", "cdmute",
                                              "mastermute", "repeat", "shuffle", "shufflevideo",
                                              "winamppreampmute", "toggleeq", "voice", "autoeq"};
  std::string v = value;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  if (v.ends_with(":b")) v.resize(v.size() - 2);
  return codes.contains(v) || v.starts_with("vol") || v.starts_with("pluginmgr|");
}

// The fields of an item line, split at commas outside quotes, quotes taken off.
inline std::vector<std::string> TourFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

// The lines of a skin file with its INC lines replaced by the included file's.
inline std::vector<std::string> TourLines(const std::string& folder, const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(folder + file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("INC ")) {
      for (auto& inner : TourLines(folder, line.substr(4))) lines.push_back(inner);
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

// A screen's touchable items in the order its file lists them; keys of a
// keyboard ("K_") all share one command form, so only the first `keys` of
// them are taken. A menu's places are moved to where the program centres it.
inline std::vector<TourItem> TourItems(const std::string& folder, const std::string& file, size_t keys = 2) {
  const std::vector<std::string> lines = TourLines(folder, file);
  int dx = 0, dy = 0;
  if (lines.size() > 2) {
    const std::vector<std::string> pictures = TourFields(lines[2]);
    if (pictures.size() > 1) {
      auto rest = platform::LoadPicture(folder + pictures[1], platform::PictureMode::Alpha);
      if (rest.Ok()) {
        dx = (800 - rest.picture.Width()) / 2;
        dy = (480 - rest.picture.Height()) / 2;
      }
    }
  }
  std::vector<TourItem> items;
  size_t keysTaken = 0;
  for (const std::string& line : lines) {
    if (line.size() < 3 || line[1] != '_') continue;
    const char kind = line[0];
    if (kind != 'B' && kind != 'K' && kind != 'I' && kind != 'S') continue;
    const std::vector<std::string> f = TourFields(line);
    if (f.size() < 6) continue;
    TourItem item;
    item.code = f[0];
    item.rect = {std::atoi(f[1].c_str()) + dx, std::atoi(f[2].c_str()) + dy, std::atoi(f[3].c_str()),
                 std::atoi(f[4].c_str())};
    item.touchX = item.rect.x + item.rect.w / 2;
    item.touchY = item.rect.y + item.rect.h / 2;
    if (kind == 'B' || kind == 'K') {
      item.command = f[5];
      if (kind == 'K' && keysTaken++ >= keys) continue;
    } else if (kind == 'I') {
      item.command = f[5];
      if (!TouchableIndicator(item.command)) continue;
    } else {
      // A slider: its track, then where a touch takes it; a tap at a third
      // of the touch area sets it there.
      if (f.size() < 15) continue;
      item.rect = {std::atoi(f[5].c_str()) + dx, std::atoi(f[6].c_str()) + dy, std::atoi(f[7].c_str()),
                   std::atoi(f[8].c_str())};
      item.command = f[13];
      const bool across = f[9] == "H";
      item.touchX = item.rect.x + (across ? item.rect.w / 3 : item.rect.w / 2);
      item.touchY = item.rect.y + (across ? item.rect.h / 2 : item.rect.h / 3);
      // A meter shows a value and takes no touch.
      if (item.command != "master" && item.command != "songpos" && item.command != "videopos" &&
          item.command != "dimmer")
        continue;
    }
    items.push_back(item);
  }
  return items;
}

// The rest picture of a skin file (its third line's second name).
inline std::string TourRestPicture(const std::string& folder, const std::string& file) {
  const std::vector<std::string> lines = TourLines(folder, file);
  if (lines.size() < 3) return {};
  const std::vector<std::string> pictures = TourFields(lines[2]);
  return pictures.size() > 1 ? pictures[1] : std::string();
}

// Which of the files' rest pictures the frame shows most (menus centred),
// sampled; "" when none matches 60 % of its samples.
class TourScreens {
 public:
  TourScreens(const std::string& folder, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
      auto load = platform::LoadPicture(folder + TourRestPicture(folder, file), platform::PictureMode::Alpha);
      if (load.Ok()) pictures_.push_back({file, std::move(load.picture)});
    }
  }
  std::string Shown(const platform::Surface& frame) const {
    std::string best;
    double bestShare = 0.6;
    for (const auto& [file, picture] : pictures_) {
      if (picture.Width() > frame.Width() || picture.Height() > frame.Height()) continue;
      const int left = (frame.Width() - picture.Width()) / 2, top = (frame.Height() - picture.Height()) / 2;
      int same = 0, all = 0;
      for (int y = 3; y < picture.Height(); y += 7)
        for (int x = 3; x < picture.Width(); x += 7, ++all)
          if ((frame.Pixel(left + x, top + y) & 0xFFFFFFu) == (picture.Pixel(x, y) & 0xFFFFFFu)) ++same;
      const double share = static_cast<double>(same) / all;
      // Screens sharing a picture: the first listed wins unless another
      // matches better.
      if (share > bestShare) {
        bestShare = share;
        best = file;
      }
    }
    return best;
  }

 private:
  std::vector<std::pair<std::string, platform::Surface>> pictures_;
};

// Pixels that change by themselves on a screen (clock, scrolling labels, the
// moving drive), learnt from idle frames, grown by a margin, plus the
// rectangles a test leaves out.
class TourMask {
 public:
  TourMask() : bits_(800 * 480, false) {}
  void Add(platform::Rect r) {
    for (int y = std::max(0, r.y); y < std::min(480, r.y + r.h); ++y)
      for (int x = std::max(0, r.x); x < std::min(800, r.x + r.w); ++x) bits_[static_cast<size_t>(y * 800 + x)] = true;
  }
  // Every pixel where a and b differ, with `margin` around it.
  void Learn(const platform::Surface& a, const platform::Surface& b, int margin = 6) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x)
        if ((a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu))
          Add({x - margin, y - margin, 2 * margin + 1, 2 * margin + 1});
  }
  // Pixels outside the mask where a and b differ.
  int Changed(const platform::Surface& a, const platform::Surface& b) const {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x)
        if (!bits_[static_cast<size_t>(y * 800 + x)] && (a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu)) ++n;
    return n;
  }

 private:
  std::vector<bool> bits_;
};

// Whether a debug log line is the dispatcher's own record of a command,
// which every press writes whether the command did anything or not.
inline bool DispatcherLine(const std::string& line) {
  for (const char* own : {"Executing:", "Enter Exec", "Leave Exec", "Queued:", "Que Exec", "Command not executed:"})
    if (line.find(own) != std::string::npos) return true;
  return false;
}

// The log lines past the first `from`, without the dispatcher's own.
inline std::vector<std::string> ActionLines(const ProgramLauncher& p, size_t from) {
  std::vector<std::string> out;
  const std::vector<std::string> log = p.Log();
  for (size_t i = from; i < log.size(); ++i)
    if (!log[i].empty() && !DispatcherLine(log[i])) out.push_back(log[i]);
  return out;
}

// What a press changed: "" when nothing, else a short word of what.
struct PressOutcome {
  std::string changed;  // "log: <line>", "frame: N pixels", "screen: <file>"
  std::string screen;   // the screen shown after it
};

// Touches the item and watches, for at most `limit`, for a change: a log
// line of the action, a screen of the tour other than `screen`, or frame
// pixels outside the mask and the item's own rectangle.
inline PressOutcome PressAndWatch(ProgramLauncher& p, const TourScreens& screens, const std::string& screen,
                                  const TourItem& item, const platform::Surface& before, TourMask mask,
                                  std::chrono::milliseconds limit) {
  const size_t from = p.Log().size();
  const std::string at = std::to_string(item.touchX) + " " + std::to_string(item.touchY);
  p.Send({"--pace", "30", "--input", "down " + at, "--input", "up " + at});
  mask.Add(item.rect);
  PressOutcome out;
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    const std::vector<std::string> lines = ActionLines(p, from);
    if (!lines.empty()) out.changed = "log: " + lines.front();
    const auto frame = p.Frame();
    if (frame) {
      out.screen = screens.Shown(*frame);
      if (out.changed.empty() && !out.screen.empty() && out.screen != screen) out.changed = "screen: " + out.screen;
      if (out.changed.empty())
        if (const int n = mask.Changed(before, *frame); n > 0) out.changed = "frame: " + std::to_string(n) + " pixels";
    }
    if (!out.changed.empty() || p.Ended()) break;
  } while (std::chrono::steady_clock::now() < end);
  if (out.changed.empty()) {
    const std::vector<std::string> lines = ActionLines(p, from);
    if (!lines.empty()) out.changed = "log: " + lines.front();
  }
  return out;
}

}  // namespace dw::test
