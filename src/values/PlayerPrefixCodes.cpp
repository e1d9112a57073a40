// The prefix codes of the player family: a play list entry's path
// ("trackpath", "trackpath" n, "listpos" k "trackpath") and a volume by name
// ("vol;" name, with "vol:" and "volf" in place of "vol;").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "playback/player/PlayerAdapter.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/LabelFamilies.h"
#include "values/PlayerCodes.h"
#include "values/PlayingSource.h"

namespace dw {

namespace {

constexpr std::string_view kTrackPath = "trackpath";
constexpr std::string_view kListPos = "listpos";
// A mixer volume (0 to 65535) in whole percent, truncated.
constexpr int32_t kPrefixMixerPercent = 655;
constexpr int32_t kBands = 10;

bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number a text begins with as a whole number; none when it does not
// fit 32 bits.
std::optional<int64_t> WholeNumber(std::string_view text) {
  const std::optional<int32_t> n = num::ToInt32(num::LeadingNumber(text));
  if (!n) return std::nullopt;
  return *n;
}

bool IsTrackPath(std::string_view lower) {
  return Begins(lower, kTrackPath) || (Begins(lower, kListPos) && lower.ends_with(kTrackPath));
}

// The entry the part names: the playing one, moved by k - 1 after
// "listpos", or the one numbered after "trackpath". An offset without a
// digit names no entry.
std::optional<int64_t> NamedEntry(std::string_view lower) {
  int64_t index = RequiredPlayer().GetPlaylistPos();
  if (Begins(lower, kListPos)) {
    const std::string_view offset = lower.substr(kListPos.size(), 2);
    if (offset.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    const std::optional<int64_t> k = WholeNumber(offset);
    if (!k) return std::nullopt;
    index += *k - 1;
  }
  if (Begins(lower, kTrackPath) && lower.size() > kTrackPath.size()) return WholeNumber(lower.substr(kTrackPath.size()));
  return index;
}

std::string TrackPath(const LabelPart& part) {
  if (VideoSource() || RadioSource() || XMSource() || SiriusSource()) return {};
  const std::optional<int64_t> index = NamedEntry(part.lower);
  const auto& paths = app().player.PlaylistPaths;
  if (!index || *index < 0 || static_cast<uint64_t>(*index) >= paths.size()) return {};
  return paths[static_cast<size_t>(*index)];
}

bool IsVolume(std::string_view lower) { return Begins(lower, "vol;") || Begins(lower, "vol:") || Begins(lower, "volf"); }

std::string Percent(int32_t position) {
  const std::optional<int32_t> volume = GetSourceVolume(position);
  return volume ? std::to_string(*volume / kPrefixMixerPercent) : std::string();
}

// The player's band n (1 to 10 in a label, 0 to 9 at the player).
std::string Band(std::string_view number) {
  const std::optional<int64_t> n = WholeNumber(number);
  if (!n || *n < 1 || *n > kBands) return {};
  return std::to_string(RequiredPlayer().GetEQ(static_cast<int32_t>(*n - 1)));
}

std::string VolumeByName(const LabelPart& part) {
  const std::string_view lower = part.lower;
  const std::string_view name = lower.substr(4);
  const int32_t lines = app().mixer.MixerLineCount;
  if (name == "balance") return std::to_string(app().mixer.Balance);
  if (name == "treble") return Percent(lines + 1);
  if (name == "bass") return Percent(lines + 2);
  if (name == "winamp" || name == "player") return std::to_string(RequiredPlayer().GetVolume());
  if (name == "preamp") return std::to_string(RequiredPlayer().GetPreAmp());
  if (Begins(name, "freq")) return Band(name.substr(4));
  // An empty name would find the unnamed tone entries.
  if (name.empty()) return {};
  const int16_t line = FindSource(part.code.substr(4));
  return line >= 1 ? Percent(line) : std::string();
}

}  // namespace

void RegisterPlayerPrefixCodes(LabelFamilies& f) {
  f.SetPrefix(LabelPrefix::TrackPath, IsTrackPath, TrackPath);
  f.SetPrefix(LabelPrefix::Volume, IsVolume, VolumeByName);
}

}  // namespace dw
