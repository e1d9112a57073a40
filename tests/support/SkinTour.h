#pragma once
// A tour of a skin on the real program: the touchable items of a screen's
// skin file (buttons, keys, the switches a touch acts on, sliders), a touch
// on each, and whether the touch changed anything a driver would notice or a
// program could read: the composed frame outside the touched item and
// outside what changes by itself, or a log line the action wrote (the
// dispatcher's own lines do not count). The program is asked over one bus
// connection, never waited for with sleeps.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bus/BusPacket.h"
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

// Pixels that change by themselves on a screen (clock, scrolling labels, the
// moving drive), learnt from idle frames in tiles of 8 by 8 pixels with the
// tiles around them, plus the rectangles a test leaves out. Rows are read
// whole: the tour compares two frames for every touch. A label whose pixels
// are left out can still be judged by its text: the mask keeps the value
// codes of those labels.
class TourMask {
 public:
  static constexpr int kTile = 8, kWidth = 800, kHeight = 480;
  static constexpr int kColumns = kWidth / kTile, kRows = kHeight / kTile;
  TourMask() : tiles_(static_cast<size_t>(kColumns * kRows), 0) {}
  void Add(platform::Rect r) {
    const int x0 = std::max(0, r.x) / kTile, x1 = std::min(kWidth - 1, r.x + r.w - 1) / kTile;
    const int y0 = std::max(0, r.y) / kTile, y1 = std::min(kHeight - 1, r.y + r.h - 1) / kTile;
    for (int ty = y0; ty <= y1; ++ty)
      for (int tx = x0; tx <= x1; ++tx) tiles_[static_cast<size_t>(ty * kColumns + tx)] = 1;
  }
  // Every tile where a and b differ, and the tiles around it.
  void Learn(const platform::Surface& a, const platform::Surface& b) {
    if (!SameSize(a, b)) return;
    for (int y = 0; y < kHeight; ++y) {
      const uint32_t* ra = a.Row(y);
      const uint32_t* rb = b.Row(y);
      for (int x = 0; x < kWidth; ++x)
        if (((ra[x] ^ rb[x]) & 0xFFFFFFu) != 0) {
          Add({(x / kTile - 1) * kTile, (y / kTile - 1) * kTile, 3 * kTile, 3 * kTile});
          x = (x / kTile + 1) * kTile - 1;  // the rest of this tile is masked now
        }
    }
  }
  // Pixels of the rectangle where a and b differ, mask or not.
  static int ChangedIn(const platform::Surface& a, const platform::Surface& b, platform::Rect r) {
    if (!SameSize(a, b)) return kWidth * kHeight;
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
      for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x)
        if (((a.Row(y)[x] ^ b.Row(y)[x]) & 0xFFFFFFu) != 0) ++n;
    return n;
  }
  // Each rectangle with a masked tile in it is masked whole.
  void Spread(const std::vector<platform::Rect>& rects) {
    for (const platform::Rect& r : rects) {
      const int x0 = std::max(0, r.x) / kTile, x1 = std::min(kWidth - 1, r.x + r.w - 1) / kTile;
      const int y0 = std::max(0, r.y) / kTile, y1 = std::min(kHeight - 1, r.y + r.h - 1) / kTile;
      bool any = false;
      for (int ty = y0; ty <= y1 && !any; ++ty)
        for (int tx = x0; tx <= x1 && !any; ++tx) any = tiles_[static_cast<size_t>(ty * kColumns + tx)] != 0;
      if (any) Add(r);
    }
  }
  // Pixels outside the mask where a and b differ; `where`, when given,
  // gets the rectangle around them.
  int Changed(const platform::Surface& a, const platform::Surface& b, platform::Rect* where = nullptr) const {
    if (!SameSize(a, b)) return kWidth * kHeight;
    int n = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      const uint32_t* ra = a.Row(y);
      const uint32_t* rb = b.Row(y);
      const uint8_t* masked = &tiles_[static_cast<size_t>(y / kTile * kColumns)];
      for (int x = 0; x < kWidth; ++x)
        if (!masked[x / kTile] && ((ra[x] ^ rb[x]) & 0xFFFFFFu) != 0) {
          ++n;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (where && n > 0) *where = {left, top, right - left + 1, bottom - top + 1};
    return n;
  }
  // The value codes of the labels judged by their text.
  void JudgeText(const std::string& code) { texts_.push_back(code); }
  void DropText(const std::string& code) { std::erase(texts_, code); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  static bool SameSize(const platform::Surface& a, const platform::Surface& b) {
    return a.Width() == kWidth && b.Width() == kWidth && a.Height() == kHeight && b.Height() == kHeight;
  }
  std::vector<uint8_t> tiles_;
  std::vector<std::string> texts_;
};

// Whether a debug log line is the dispatcher's own record of a command,
// which every press writes whether the command did anything or not.
inline bool DispatcherLine(const std::string& line) {
  for (const char* own :
       {"Executing:", "Enter Exec", "Leave Exec", "Queued:", "Queued for ", "Que Exec", "Command not executed:"})
    if (line.find(own) != std::string::npos) return true;
  return false;
}

// What a press changed: "" when nothing, else a short word of what.
struct PressOutcome {
  std::string changed;  // "log: <line>", "screen: <file>", "values: <status> <volume> <mute> <list length> <frequency> <entry>", "frame: N pixels"
  std::string screen;   // the screen shown after it
};

// The debug log's lines written since the last call, without their date
// stamps and without the dispatcher's own; read from where the last call
// stopped, so that a long tour does not read the whole log at every look.
class TourLogTail {
 public:
  // Lines not starting with one of `counted` (when given) are passed over.
  explicit TourLogTail(std::string file, std::vector<std::string> counted = {})
      : file_(std::move(file)), counted_(std::move(counted)) {}
  std::vector<std::string> NewActionLines() {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string chunk((std::istreambuf_iterator<char>(in)), {});
    // Only whole lines: a line being written is read next time.
    const size_t last = chunk.rfind('\n');
    if (last == std::string::npos) return {};
    offset_ += last + 1;
    std::vector<std::string> out;
    std::istringstream lines(chunk.substr(0, last + 1));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t sep = line.find(": ");
      if (sep != std::string::npos) line = line.substr(sep + 2);
      if (!line.empty() && !DispatcherLine(line) && Counted(line)) out.push_back(line);
    }
    return out;
  }
  // Past everything written so far.
  void Skip() { NewActionLines(); }

 private:
  bool Counted(const std::string& line) const {
    return counted_.empty() ||
           std::any_of(counted_.begin(), counted_.end(), [&](const std::string& c) { return line.starts_with(c); });
  }
  std::string file_;
  std::vector<std::string> counted_;
  size_t offset_ = 0;
};

// The new lines of several logs: the program's and those of the programs
// it drives.
class TourLogs {
 public:
  explicit TourLogs(std::vector<TourLogTail> tails) : tails_(std::move(tails)) {}
  std::vector<std::string> NewActionLines() {
    std::vector<std::string> out;
    for (TourLogTail& tail : tails_)
      for (std::string& line : tail.NewActionLines()) out.push_back(std::move(line));
    return out;
  }
  void Skip() { NewActionLines(); }

 private:
  std::vector<TourLogTail> tails_;
};

// One open connection to the program's bus for the tour: touches, commands,
// the name of the screen shown and the composed frame, without starting a
// dwsend for each. The program handles a connection's packets in order, so
// an answer to a question means everything sent before it has been handled.
class TourBus {
 public:
  explicit TourBus(ProgramLauncher& p) : p_(p) {}

  bool Tap(int x, int y) {
    return Input(platform::BusInputAction::PointerDown, x, y) && Input(platform::BusInputAction::PointerUp, x, y);
  }
  // Characters typed on a keyboard, one by one.
  bool Type(const std::string& text) {
    for (const char c : text)
      if (!Input(platform::BusInputAction::KeyPress, static_cast<unsigned char>(c), 0)) return false;
    return true;
  }
  // A command as another program sends it.
  bool Command(const std::string& text) {
    return Request(platform::MakeCopyData("Dashwright", 1, text + std::string(1, '\0')));
  }
  // The screen the program calls current ("" when it does not answer),
  // asked after everything sent before has been handled.
  std::string Screen() {
    const std::optional<platform::BusPacket> reply = Call(platform::MakeCall("GetInd", {"mastermute"}));
    return reply && !reply->fields.empty() ? reply->fields[0] : std::string();
  }
  // The state of the indicator of that code on the screen shown.
  std::string Indicator(const std::string& code) {
    const std::optional<platform::BusPacket> reply = Call(platform::MakeCall("GetInd", {code}));
    return reply ? reply->bytes : std::string();
  }
  // What a label of that code shows now.
  std::string Value(const std::string& code) {
    const std::optional<platform::BusPacket> reply = Call(platform::MakeCall("GetInfo", {code}));
    return reply ? reply->bytes : std::string();
  }
  // A call of the automation object and its reply.
  std::optional<platform::BusPacket> Call(const platform::BusPacket& call) {
    if (!Connected()) return std::nullopt;
    if (!client_.Send(call)) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      auto packet = client_.Receive(std::chrono::milliseconds(200));
      if (!packet) {
        if (client_.HungUp()) break;
        continue;
      }
      if (packet->kind == platform::BusKind::CopyData) client_.Send(platform::MakeAck(1));
      if (packet->kind == platform::BusKind::Reply) return packet;
    }
    client_.Disconnect();
    return std::nullopt;
  }
  // The composed frame now. The program writes it while handling the
  // request; the screen question after it comes back once it is written.
  std::optional<platform::Surface> Frame(std::string* screen = nullptr) {
    const std::string file = p_.File("frame.png");
    std::filesystem::remove(file);
    if (!Input(platform::BusInputAction::Frame, 0, 0)) return std::nullopt;
    const std::string shown = Screen();
    if (screen) *screen = shown;
    auto load = platform::LoadPicture(file, platform::PictureMode::Alpha);
    if (!load.Ok()) return std::nullopt;
    return std::move(load.picture);
  }

 private:
  bool Connected() { return client_.Connected() || client_.Connect(p_.BusPath()); }
  bool Input(platform::BusInputAction action, int x, int y) {
    return Request(platform::MakeInput(action, x, y));
  }
  bool Request(const platform::BusPacket& packet) {
    if (!Connected()) return false;
    if (client_.Request(packet, std::chrono::seconds(10)) == platform::BusClient::Result::Acked) return true;
    client_.Disconnect();
    return false;
  }

  ProgramLauncher& p_;
  platform::BusClient client_;
};

}  // namespace dw::test
