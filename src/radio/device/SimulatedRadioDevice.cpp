/*
 * Plays a tuner in memory: it tunes over a table of stations and builds RDS groups for the one in
 * tune. Tuned, Seek and Table first pass through ReloadWhenChanged, so an edited stations file
 * takes effect without a restart. Tuning and seeking move hz_ and set group_ back to 0;
 * SendRdsGroup, run by the timer or called directly, turns the station at hz_ into four blocks for
 * the callback. Until Open, tuning is refused and mute, mono and volume stay as they are.
 */
#include "radio/device/SimulatedRadioDevice.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int64_t kFmLow = 87'500'000, kFmHigh = 108'000'000;
constexpr int64_t kAmLow = 530'000, kAmHigh = 1'710'000;
// About 11 groups a second, as a tuner receives them.
constexpr int kRdsGroupMs = 91;
// A larger stations file is not read.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// 2 MHz lies in the gap between the bands, above 1710 kHz and below 87.5 MHz, so one comparison
// tells them apart.
bool IsFmHz(int64_t hz) { return hz >= 2'000'000; }
// Half the channel step: a station within it is the one tuned.
int64_t HalfStep(int64_t hz) { return IsFmHz(hz) ? 50'000 : 5'000; }
// Brings a percentage to the 0 to 65535 scale of Seek's threshold: 50 becomes 32767, 100 becomes
// 65535.
int32_t ScaledSignal(const SimStation& s) { return s.Signal * 65535 / 100; }

// An alternative frequency's code: 1 for 87.6 MHz up to 204 for 107.9 MHz.
uint8_t AfCode(int32_t units) { return static_cast<uint8_t>((units - 8750) / 10); }

// The station's text padded as the group carries it.
std::string Padded(const std::string& s, size_t size) {
  std::string out = s.substr(0, size);
  out.resize(size, ' ');
  return out;
}

// A radio text shorter than 64 characters ends with a carriage return, and a 2A group carries four
// characters, hence the padding: HELLO becomes 8 characters, two segments. An empty text still
// yields one segment, so the modulo in SendRdsGroup does not divide by zero.
std::string RadioText(const std::string& rt) {
  std::string out = rt.substr(0, 64);
  if (out.size() < 64) out += '\r';
  while (out.size() % 4) out += ' ';
  return out;
}

// The first character goes into the high byte. The casts to uint8_t keep bytes above 0x7F from
// being sign-extended over the other half. i + 1 must lie within s.
uint16_t Chars(const std::string& s, size_t i) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]));
}

}  // namespace

int64_t RadioUnitsToHz(int32_t units) {
  if (units <= 0) return 0;
  return units > 1710 ? int64_t{units} * 10'000 : int64_t{units} * 1'000;
}

// Rounds to the nearest unit: 101,104,000 Hz gives 10110. Zero, negative values and anything above
// 400 MHz give 0.
int32_t HzToRadioUnits(int64_t hz) {
  if (hz <= 0 || hz > 400'000'000) return 0;
  return static_cast<int32_t>(IsFmHz(hz) ? (hz + 5'000) / 10'000 : (hz + 500) / 1'000);
}

SimulatedRadioDevice::SimulatedRadioDevice(std::string path, platform::EventLoop* loop)
    : path_(std::move(path)), loop_(loop) {
  if (loop_) {
    rdsTimer_ = std::make_unique<platform::Timer>(*loop_, kRdsGroupMs, false);
    rdsTimer_->SetOnTimer([this] { SendRdsGroup(); });
  }
  // Load below counts as a look at the file, so ReloadWhenChanged does not look again within the
  // first second.
  lastCheck_ = Now();
  Load();
}

// Defined here, where Timer is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
SimulatedRadioDevice::~SimulatedRadioDevice() = default;

platform::SteadyTime SimulatedRadioDevice::Now() const {
  return loop_ ? loop_->Now() : std::chrono::steady_clock::now();
}

void SimulatedRadioDevice::Load() {
  std::error_code ec;
  const bool exists = !path_.empty() && std::filesystem::is_regular_file(path_, ec);
  fileSeen_ = exists;
  if (!exists) {
    fileTime_.reset();
    table_ = BuiltInRadioSim();
    return;
  }
  fileTime_ = std::filesystem::last_write_time(path_, ec);
  fileSize_ = std::filesystem::file_size(path_, ec);
  // The table in force stays. Time and size are already noted, so the same file is not tried again
  // until it changes.
  if (ec || fileSize_ > kMaxFileBytes) {
    WriteDebugLog("WARNING! radiosim.ini: larger than " + std::to_string(kMaxFileBytes) + " bytes, not read");
    return;
  }
  const std::optional<std::string> text = text::ReadText(path_);
  table_ = text ? ParseRadioSim(*text, "radiosim.ini") : BuiltInRadioSim();
}

// Costs little when nothing happened: with a watch it returns unless the file's name was reported,
// without one it looks at most once a second. Even then the file is parsed again only if its time
// or size differs from what Load noted.
void SimulatedRadioDevice::ReloadWhenChanged() {
  if (watching_) {
    if (!folderWatch_.TakeChangeOf({std::filesystem::path(path_).filename().string()})) return;
  } else {
    const platform::SteadyTime now = Now();
    if (lastCheck_ && now - *lastCheck_ < std::chrono::seconds(1)) return;
    lastCheck_ = now;
    // Watched from now on, before the look below: a change meanwhile is
    // seen at the next call.
    if (!path_.empty()) watching_ = folderWatch_.Add(std::filesystem::path(path_).parent_path().string());
  }
  std::error_code ec;
  const bool exists = !path_.empty() && std::filesystem::is_regular_file(path_, ec);
  if (!exists) {
    // The file has gone: Load puts the built-in stations back and clears fileSeen_, so this
    // happens once.
    if (fileSeen_) Load();
    return;
  }
  const auto time = std::filesystem::last_write_time(path_, ec);
  const auto size = std::filesystem::file_size(path_, ec);
  if (!fileSeen_ || time != fileTime_ || size != fileSize_) Load();
}

const RadioSimTable& SimulatedRadioDevice::Table() {
  ReloadWhenChanged();
  return table_;
}

// The pointer leads into table_ and holds only until the next reload, so it must not be kept. With
// 101.1 MHz tuned, a station at 101.14 matches and one at 101.15 does not. If several match, the
// first in the table wins.
const SimStation* SimulatedRadioDevice::Tuned() {
  ReloadWhenChanged();
  for (const SimStation& s : table_.Stations)
    if (std::llabs(RadioUnitsToHz(s.Frequency) - hz_) < HalfStep(hz_)) return &s;
  return nullptr;
}

void SimulatedRadioDevice::UpdateRdsTimer() {
  if (rdsTimer_) rdsTimer_->SetEnabled(open_ && onBlocks_);
}

// Clears the mute and restarts the clock of the scripted announcements; frequency, volume and mono
// keep their values.
bool SimulatedRadioDevice::Open() {
  Record("Open");
  ReloadWhenChanged();
  open_ = true;
  openedAt_ = Now();
  muted_ = false;
  UpdateRdsTimer();
  return true;
}

void SimulatedRadioDevice::Close() {
  Record("Close");
  open_ = false;
  UpdateRdsTimer();
}

bool SimulatedRadioDevice::SetFrequency(int64_t hz) {
  Record("SetFrequency " + std::to_string(hz));
  if (!open_) return false;
  if (!(hz >= kFmLow && hz <= kFmHigh) && !(hz >= kAmLow && hz <= kAmHigh)) return false;
  hz_ = hz;
  // The new station starts with its first 0A segment.
  group_ = 0;
  return true;
}

int64_t SimulatedRadioDevice::Frequency() {
  Record("Frequency");
  return open_ ? hz_ : 0;
}

int64_t SimulatedRadioDevice::Seek(bool up, int32_t threshold) {
  Record(std::string("Seek ") + (up ? "up " : "down ") + std::to_string(threshold));
  if (!open_) return 0;
  ReloadWhenChanged();
  const bool fm = IsFmHz(hz_);
  // The band's edge is the starting value, so a seek that finds no station ends there, and each
  // match moves best closer to hz_. A station less than half a step away is the one already tuned
  // and is passed over, or the seek would stay where it is.
  int64_t best = up ? (fm ? kFmHigh : kAmHigh) : (fm ? kFmLow : kAmLow);
  for (const SimStation& s : table_.Stations) {
    const int64_t at = RadioUnitsToHz(s.Frequency);
    if (IsFmHz(at) != fm || ScaledSignal(s) < threshold) continue;
    if (up ? (at - hz_ >= HalfStep(hz_) && at < best) : (hz_ - at >= HalfStep(hz_) && at > best)) best = at;
  }
  hz_ = best;
  group_ = 0;
  return hz_;
}

void SimulatedRadioDevice::SetMute(bool mute) {
  Record(std::string("SetMute ") + (mute ? "1" : "0"));
  if (open_) muted_ = mute;
}

void SimulatedRadioDevice::SetMono(bool mono) {
  Record(std::string("SetMono ") + (mono ? "1" : "0"));
  if (open_) mono_ = mono;
}

std::optional<bool> SimulatedRadioDevice::MuteState() {
  if (!open_) return std::nullopt;
  return muted_;
}

std::optional<RadioDevice::VolumeControl> SimulatedRadioDevice::VolumeSetting() {
  if (!open_) return std::nullopt;
  return VolumeControl{0, kMaxVolume, volume_};
}

void SimulatedRadioDevice::SetVolume(int32_t volume) {
  Record("SetVolume " + std::to_string(volume));
  if (open_) volume_ = std::clamp(volume, 0, kMaxVolume);
}

bool SimulatedRadioDevice::Stereo() {
  Record("Stereo");
  const SimStation* s = open_ ? Tuned() : nullptr;
  return s && s->Stereo && !mono_;
}

int32_t SimulatedRadioDevice::Signal() {
  Record("Signal");
  const SimStation* s = open_ ? Tuned() : nullptr;
  return s ? ScaledSignal(*s) : 0;
}

bool SimulatedRadioDevice::Reset() {
  Record("Reset");
  return true;
}

// An empty callback stops the timer.
void SimulatedRadioDevice::SetRdsCallback(RdsBlocks onBlocks) {
  onBlocks_ = std::move(onBlocks);
  UpdateRdsTimer();
}

// Group 0A (programme service name and alternative frequencies) and 2A
// (radio text) take turns.
void SimulatedRadioDevice::SendRdsGroup() {
  if (!open_ || !onBlocks_) return;
  const SimStation* s = Tuned();
  if (!s || s->PI == 0) return;
  const int32_t n = group_++;
  // The bits of the second block that both group types share: TP at bit 10, the programme type in
  // bits 5 to 9.
  const uint16_t common = static_cast<uint16_t>((s->TP ? 1 << 10 : 0) | (s->PTY & 31) << 5);
  std::array<uint16_t, 4> words{s->PI, 0, 0, 0};
  if (n % 2 == 0) {
    const int32_t segment = (n / 2) % 4;
    const std::string ps = Padded(s->PS, 8);
    std::vector<uint16_t> afPairs;
    const size_t count = s->AF.size();
    // The list opens with 224 plus the number of frequencies and is filled up to whole pairs: two
    // frequencies give 226, a, b, 205, sent as two pairs in turn. Without frequencies 224 and 205
    // remain, so afPairs is not empty at the modulo below.
    std::vector<uint8_t> codes{static_cast<uint8_t>(224 + count)};
    for (int32_t f : s->AF) codes.push_back(AfCode(f));
    if (codes.size() % 2) codes.push_back(205);  // filler
    for (size_t i = 0; i < codes.size(); i += 2) afPairs.push_back(static_cast<uint16_t>(codes[i] << 8 | codes[i + 1]));
    const double sinceOpen = std::chrono::duration<double>(Now() - openedAt_).count();
    const bool announcing = s->TA || (s->TP && table_.Traffic.OnAir(sinceOpen));
    words[1] = static_cast<uint16_t>(common | (announcing ? 1 << 4 : 0) | 1 << 3 | segment);
    words[2] = afPairs[static_cast<size_t>(n / 2) % afPairs.size()];
    // Segment 3 carries characters 6 and 7 of the name; four 0A groups send it whole.
    words[3] = Chars(ps, static_cast<size_t>(segment) * 2);
  } else {
    const std::string rt = RadioText(s->RT);
    const int32_t segment = (n / 2) % static_cast<int32_t>(rt.size() / 4);
    words[1] = static_cast<uint16_t>(2 << 12 | common | segment);
    words[2] = Chars(rt, static_cast<size_t>(segment) * 4);
    words[3] = Chars(rt, static_cast<size_t>(segment) * 4 + 2);
  }
  std::array<v4l2_rds_data, 4> blocks{};
  std::uniform_int_distribution<int32_t> percent(0, 99);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto number = static_cast<uint8_t>(i);
    blocks[i].lsb = static_cast<uint8_t>(words[i] & 0xFF);
    blocks[i].msb = static_cast<uint8_t>(words[i] >> 8);
    // V4L2 wants the block number in bits 0 to 2 and the number as received in bits 3 to 5: block
    // 2 gives 2 | 16 = 18.
    blocks[i].block = static_cast<uint8_t>(number | number << 3);
    // A BadBlocks of 0 flags none, 100 flags all. The data stay intact, only the flag is set, and
    // the fixed seed of errors_ repeats the same sequence on each run.
    if (percent(errors_) < s->BadBlocks) blocks[i].block |= V4L2_RDS_BLOCK_ERROR;
  }
  onBlocks_(blocks);
}

}  // namespace dw
