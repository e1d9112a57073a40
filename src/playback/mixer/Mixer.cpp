/*
 * Keeps the mixer table and the open device in step, both held in the application's shared
 * MixerState. OpenMixer must succeed before a write can reach the device; until then the setters
 * change only entries that exist in the table. Setters store the value in the entry first and then
 * write it to the entry's control, while getters answer from the table alone. ReadWaveVolume is
 * the exception: it goes to the device and bypasses the table.
 */
#include "playback/mixer/Mixer.h"

#include <algorithm>
#include <cstdlib>

#include "playback/mixer/BalanceRule.h"
#include "playback/mixer/MixerServices.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

MixerState& State() { return app().mixer; }

// The pointer refers into MixerLines, so it must not be used after the table has been resized or
// reassigned.
MixerLine* Entry(int32_t position) {
  auto& lines = State().MixerLines;
  if (position < 0 || static_cast<size_t>(position) >= lines.size()) return nullptr;
  return &lines[static_cast<size_t>(position)];
}

}  // namespace

std::string MixerDeviceName() {
  const SettingsValues& settings = app().shell;
  if (settings.mixerdevice.empty()) return "hw:" + std::to_string(settings.soundcard);
  return settings.mixerdevice;
}

namespace {

// The device as the mixer opens it; a device that does not open is
// reported once a run, with one "Mixer: " line saying why.
std::shared_ptr<MixerBackend> OpenReported() {
  MixerState& s = State();
  if (!s.OpenBackend) return nullptr;
  std::string why;
  auto backend = s.OpenBackend(MixerDeviceName(), &why);
  // The flag is never cleared here, so a later failure stays silent even if the device opened in
  // between.
  if (!backend && !s.NoMixerReported) {
    s.NoMixerReported = true;
    WriteDebugLog("Mixer: no mixer, the volume cannot change: " + (why.empty() ? MixerDeviceName() + " does not open" : why));
  }
  return backend;
}

}  // namespace

bool MixerPresent() { return OpenReported() != nullptr; }

bool OpenMixer() {
  MixerState& s = State();
  // Opening comes before any change to the state, so a failure leaves the previous backend and
  // table in place.
  auto backend = OpenReported();
  if (!backend) return false;
  s.Backend = std::move(backend);
  s.MixerLines.assign(1, MixerLine{});
  // The screens' mute toggles and look-ups reach the table from now on.
  InstallMixerServices();
  return true;
}

void CloseMixer() { State().Backend.reset(); }

void ApplySourceVolume(int32_t position) {
  MixerState& s = State();
  MixerLine* line = Entry(position);
  // Control id 0 means the entry has no such control.
  if (!line || !s.Backend || line->VolumeControl == 0) return;
  if (line->Channels == 2) {
    ChannelVolumes channels{line->Volume, line->Volume};
    // Only the entry in the master's role is balanced. With volume 40000 and balance 75 it gets
    // left 20000 and right 40000; other stereo entries get the same value on both sides.
    if (position == MasterPosition()) channels = ChannelsFromBalance(line->Volume, s.Balance);
    line->Left = channels.left;
    line->Right = channels.right;
    s.Backend->WriteControl(line->VolumeControl, {channels.left, channels.right});
  } else {
    // A line without exactly two channels gets a single value, so the balance has no effect on it.
    s.Backend->WriteControl(line->VolumeControl, {line->Volume});
  }
}

void SetSourceVolume(int32_t position, int32_t volume) {
  MixerLine* line = Entry(position);
  if (!line) return;
  line->Volume = std::clamp(volume, 0, 65535);
  ApplySourceVolume(position);
  // The table is read back last, so the entry may then hold what the device reports instead of the
  // requested volume.
  ReadMixer();
}

std::optional<int32_t> GetSourceVolume(int32_t position) {
  if (const MixerLine* line = Entry(position)) return line->Volume;
  return std::nullopt;
}

int32_t ReadSourceVolume(int32_t position) { return GetSourceVolume(position).value_or(0); }

std::optional<bool> GetSourceMute(int32_t position) {
  if (const MixerLine* line = Entry(position)) return line->Mute == 1;
  return std::nullopt;
}

void SetSourceMute(int32_t position, bool mute) {
  MixerState& s = State();
  MixerLine* line = Entry(position);
  if (!line) return;
  line->Mute = mute ? 1 : 0;
  // The table keeps the new mute state even when there is no device or mute control to write to.
  if (s.Backend && line->MuteControl != 0) s.Backend->WriteControl(line->MuteControl, {line->Mute});
}

int16_t FindSource(std::string_view name) {
  const auto& lines = State().MixerLines;
  // The search starts after the master because 0 means not found, and stops at 32767, the largest
  // position the return type can hold.
  for (size_t n = 1; n < lines.size() && n <= 32767; ++n)
    if (text::IEquals(lines[n].Name, name)) return static_cast<int16_t>(n);
  return 0;
}

int32_t GetLineControl(const MixerDeviceLine& line, MixerControlType type) {
  switch (type) {
    case MixerControlType::Volume: return line.VolumeControl;
    case MixerControlType::Mute: return line.MuteControl;
    case MixerControlType::Treble: return line.TrebleControl;
    case MixerControlType::Bass: return line.BassControl;
    case MixerControlType::OnOff: return line.OnOffControl;
  }
  return 0;
}

int32_t MasterPosition() { return std::abs(static_cast<int32_t>(app().shell.mastervolmap)); }

// The size is made signed before subtracting, so an empty table gives -1.
int32_t LastMixerPosition() { return static_cast<int32_t>(State().MixerLines.size()) - 1; }

std::optional<uint32_t> ReadWaveVolume() {
  MixerState& s = State();
  std::shared_ptr<MixerBackend> backend = s.Backend;
  if (backend) {
    if (!backend->Reload()) return std::nullopt;
  } else if (s.OpenBackend) {
    // Asked on every volume key: a missing device was reported already.
    backend = s.OpenBackend(MixerDeviceName(), nullptr);
  }
  if (!backend) return std::nullopt;
  for (int32_t k = 0; k < backend->SourceCount(); ++k) {
    auto line = backend->Source(k);
    if (!line || line->ComponentType != mixerkind::WaveOut) continue;
    auto values = line->VolumeControl ? backend->ReadControl(line->VolumeControl) : std::nullopt;
    // The first wave line decides: if its volume cannot be read, no later wave line is tried.
    if (!values || values->empty()) return std::nullopt;
    const auto left = static_cast<uint32_t>(std::clamp((*values)[0], 0, 65535));
    // A mono line reports its one value for both sides.
    const auto right = values->size() > 1 ? static_cast<uint32_t>(std::clamp((*values)[1], 0, 65535)) : left;
    // Left 0x4000 and right 0x8000 pack into 0x80004000; the clamping above keeps each within its
    // 16 bits.
    return (right << 16) | left;
  }
  return std::nullopt;
}

}  // namespace dw
