#include "playback/mixer/AudioPreset.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "playback/player/PlayerCalls.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int kBands = 10;
// A preset of the largest table is some 32 short lines; a file far beyond
// that is no preset and is not read into memory.
constexpr size_t kMaxPresetBytes = 1 << 20;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr const char* kStep = "AudioPreset";

// The player's answer, or none when there is no player or it fails.
std::optional<int32_t> Ask(const std::function<int32_t(PlayerAdapter&)>& read) {
  PlayerAdapter* player = app().player.Player.get();
  if (!player) return std::nullopt;
  std::optional<int32_t> value;
  Step(kStep, [&] { value = read(*player); });
  return value;
}

void AppendLine(std::string& out, std::optional<int32_t> value) {
  if (value) out += std::to_string(*value);
  out += "\r\n";
}

// The lines of a preset file in order; each step takes the next one, and
// none once the file has ended.
class PresetLines {
 public:
  explicit PresetLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // The next line's number; none at the end of the file or for a line that
  // holds no number in the system's format (blanks around it are ignored).
  std::optional<double> Next() {
    if (next_ >= lines_.size()) return std::nullopt;
    const std::string& line = lines_[next_++];
    return num::StrictNumber(TrimBlanks(line), app().shell.DecimalComma);
  }

 private:
  static std::string_view TrimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
  }
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

std::optional<int32_t> Whole(std::optional<double> n) { return n ? num::ToInt32(*n) : std::nullopt; }

// The file's lines; none when there is no file. A file that cannot be read
// is reported and loads nothing.
std::optional<std::vector<std::string>> ReadPresetFile(const std::string& path) {
  auto found = paths::Resolve(path);
  if (!found) return std::nullopt;
  platform::RegularFileRead read = platform::ReadRegularFile(*found, kMaxPresetBytes);
  if (read.outcome == platform::RegularFileRead::Outcome::Missing) return std::nullopt;
  if (read.outcome != platform::RegularFileRead::Outcome::Read) {
    WriteDebugLog("WARNING! preset: " + *found + " is no preset file (not an ordinary file, or larger than " +
                  std::to_string(kMaxPresetBytes) + " bytes); nothing is loaded");
    return std::nullopt;
  }
  std::string& bytes = read.bytes;
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.erase(0, kUtf8ByteOrderMark.size());
  return text::SplitLines(text::DecodeBytes(bytes));
}

bool Applies(PresetLoadMode mode, std::initializer_list<PresetLoadMode> modes) {
  for (PresetLoadMode m : modes)
    if (m == mode) return true;
  return false;
}

}  // namespace

PresetLoadMode PresetLoadModeFromWord(std::string_view word) {
  const std::string w = text::ToLower(word);
  if (w == "mixer") return PresetLoadMode::Mixer;
  if (w == "winamp" || w == "player") return PresetLoadMode::Player;
  if (w == "mixernomaster") return PresetLoadMode::MixerNoMaster;
  if (w == "eq") return PresetLoadMode::Bands;
  return PresetLoadMode::All;
}

void SaveAudioPreset(const std::string& path) {
  std::string out;
  AppendLine(out, Ask([](PlayerAdapter& p) { return p.GetVolume(); }));
  AppendLine(out, Ask([](PlayerAdapter& p) { return p.GetPreAmp(); }));
  for (int b = 0; b < kBands; ++b) AppendLine(out, Ask([b](PlayerAdapter& p) { return p.GetEQ(b); }));
  AppendLine(out, app().mixer.Balance);
  for (const MixerLine& line : app().mixer.MixerLines) AppendLine(out, line.Volume);
  std::string error;
  if (!platform::WriteFileAtomic(path, out, &error))
    WriteDebugLog("WARNING! preset: cannot write " + path + ": " + error);
}

void LoadAudioPreset(const std::string& path, PresetLoadMode mode) {
  using M = PresetLoadMode;
  std::optional<std::vector<std::string>> lines = ReadPresetFile(path);
  if (!lines) return;
  PresetLines file(std::move(*lines));

  const bool player = Applies(mode, {M::All, M::Player});
  if (auto v = Whole(file.Next()); v && player) WithPlayer([&](PlayerAdapter& p) { p.SetVolume(*v); });
  if (auto v = Whole(file.Next()); v && player) WithPlayer([&](PlayerAdapter& p) { p.SetPreAmp(*v); });
  const bool bands = Applies(mode, {M::All, M::Player, M::Bands});
  for (int b = 0; b < kBands; ++b)
    if (auto v = Whole(file.Next()); v && bands) WithPlayer([&](PlayerAdapter& p) { p.SetEQ(b, *v); });

  MixerState& mixer = app().mixer;
  // A balance beyond the 16-bit range fails its step.
  if (auto n = file.Next(); n && Applies(mode, {M::All, M::Mixer}))
    if (auto balance = num::ToInt16(*n)) mixer.Balance = *balance;

  if (!Applies(mode, {M::All, M::Mixer, M::MixerNoMaster})) return;
  const int32_t first = mode == M::MixerNoMaster ? 1 : 0;
  const int32_t last = LastOfferedPosition();
  for (int32_t position = 0; position <= last; ++position) {
    auto v = Whole(file.Next());
    if (!v || position < first) continue;
    mixer.MixerLines[static_cast<size_t>(position)].Volume = *v;
    ApplySourceVolume(position);
  }
}

}  // namespace dw
