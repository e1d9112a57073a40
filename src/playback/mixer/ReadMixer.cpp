// The full read of the mixer table, its first-read report and the common
// end of every read.
#include <algorithm>
#include <cstdio>

#include "playback/mixer/BalanceRule.h"
#include "playback/mixer/Loudness.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// Sources beyond this many are left out of the table.
constexpr int32_t kMaxSources = 16;

MixerState& ReadMixerState() { return app().mixer; }

// Report lines are written by the first read only.
void Report(const std::string& line) {
  if (!ReadMixerState().MixerReported) WriteDebugLog(line);
}

std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", value);
  return buffer;
}

// First channel into Left, second into Right; a mono line's one channel is
// both, so its balance reads as the centre.
bool ReadChannels(MixerBackend& device, int32_t control, MixerLine& entry) {
  // A failed or empty read leaves Left and Right as they were. Two values 40000 and 30000 go to
  // Left and Right; a single 30000 goes to both.
  auto values = device.ReadControl(control);
  if (!values || values->empty()) return false;
  entry.Left = (*values)[0];
  entry.Right = values->size() > 1 ? (*values)[1] : (*values)[0];
  return true;
}

// Balance is one value for the whole table, so callers use this only for the line at the master
// position; another line would overwrite it.
void TakeBalance(MixerLine& entry) {
  const VolumeAndBalance vb = BalanceFromChannels(entry.Left, entry.Right);
  entry.Volume = vb.volume;
  ReadMixerState().Balance = vb.balance;
}

void Describe(MixerLine& entry, const MixerDeviceLine& line) {
  entry.Channels = line.Channels;
  entry.Name = line.Name;
}

// Fills a treble or bass entry from a control of the master line, which is why the channel count
// comes from there. The name is not set, so the entry stays unnamed.
void ReadToneEntry(MixerBackend& device, MixerLine& entry, const MixerDeviceLine& master, int32_t control,
                   const char* missing) {
  entry.Channels = master.Channels;
  if (control == 0) {
    Report(missing);
    return;
  }
  // Tone has one value here: the first channel's stands for all.
  if (auto values = device.ReadControl(control); values && !values->empty()) entry.Volume = (*values)[0];
  entry.VolumeControl = control;
  // One tone control is enough to offer both tone entries; nothing in the read clears the flag
  // again.
  ReadMixerState().ToneControls = true;
}

// Fills entry 0 and the two tone entries. MixerLineCount must be set and the table resized before
// this runs, because the tone positions are counted from it.
void ReadMaster(MixerBackend& device, const MixerDeviceLine& master) {
  MixerState& s = ReadMixerState();
  MixerLine& entry = s.MixerLines[0];
  Describe(entry, master);
  Report("Master Vol: " + master.Name + "/" + Hex(master.ComponentType));

  if (const int32_t id = GetLineControl(master, MixerControlType::Volume)) {
    if (ReadChannels(device, id, entry) && MasterPosition() == 0) TakeBalance(entry);
    // The id is kept even when reading the value failed, so the control stays known.
    entry.VolumeControl = id;
  } else {
    Report("No Master Volume");
  }
  // With 4 sources, treble is at 5 and bass at 6.
  const size_t treble = static_cast<size_t>(s.MixerLineCount) + 1;
  ReadToneEntry(device, s.MixerLines[treble], master, GetLineControl(master, MixerControlType::Treble),
                "No Treble Support");
  ReadToneEntry(device, s.MixerLines[treble + 1], master, GetLineControl(master, MixerControlType::Bass),
                "No Bass Support");

  if (const int32_t id = GetLineControl(master, MixerControlType::Mute)) {
    if (auto values = device.ReadControl(id); values && !values->empty()) entry.Mute = (*values)[0];
    entry.MuteControl = id;
  } else {
    Report("No Master Mute");
  }
  if (const int32_t id = GetLineControl(master, MixerControlType::OnOff)) {
    if (auto values = device.ReadControl(id); values && !values->empty()) entry.OnOff = (*values)[0];
    entry.OnOffControl = id;
  } else {
    Report("No Master ON/OFF");
  }
}

// The first source of each kind keeps its position.
void NoteKind(uint32_t componentType, int16_t position) {
  MixerState& s = ReadMixerState();
  int16_t* first = nullptr;
  switch (componentType) {
    case mixerkind::LineIn: first = &s.MixerLineInLine; break;
    case mixerkind::Synthesizer: first = &s.MixerSynthLine; break;
    case mixerkind::CompactDisc: first = &s.MixerCDLine; break;
    case mixerkind::WaveOut: first = &s.MixerWaveLine; break;
    case mixerkind::Auxiliary:
    case mixerkind::Analog: first = &s.MixerAuxLine; break;
    default: return;
  }
  // Sources start at position 1, so 0 can mean "none yet". With an Analog line at 3 and an
  // Auxiliary line at 5, MixerAuxLine is 3. A position found by an earlier read is kept too.
  if (*first == 0) *first = position;
}

void ReadSource(MixerBackend& device, int32_t k) {
  const int32_t n = k + 1;
  auto line = device.Source(k);
  // A source that cannot be described leaves its entry as it was, and the read goes on with the
  // next.
  if (!line) return;
  MixerLine& entry = ReadMixerState().MixerLines[static_cast<size_t>(n)];
  Describe(entry, *line);
  Report("Source: " + line->Name + "=&H" + Hex(line->ComponentType) + "/" + std::to_string(n));
  NoteKind(line->ComponentType, static_cast<int16_t>(n));

  if (const int32_t id = GetLineControl(*line, MixerControlType::Volume)) {
    if (ReadChannels(device, id, entry)) {
      // The line at the master position gets its volume through the balance rule; other sources
      // take the louder channel.
      if (n == MasterPosition()) TakeBalance(entry);
      else entry.Volume = std::max(entry.Left, entry.Right);
    }
    entry.VolumeControl = id;
  } else {
    Report("Can't Open Source");
  }
  if (const int32_t id = GetLineControl(*line, MixerControlType::Mute)) {
    if (auto values = device.ReadControl(id); values && !values->empty()) entry.Mute = (*values)[0];
    entry.MuteControl = id;
  } else {
    Report("No Mute for Source");
  }
}

void ReadDevice(MixerBackend& device) {
  MixerState& s = ReadMixerState();
  // Comes first, so that the master, count and sources asked for below are the device's present
  // ones.
  device.Reload();
  auto master = device.Master();
  // Without a master line the table stays unchanged, and CommonEnd then works from the old
  // entries.
  if (!master) return;
  // The count is limited before it sizes the table: 20 sources become 16, giving 19 entries with
  // the master and the two tones.
  s.MixerLineCount = std::clamp(device.SourceCount(), 0, kMaxSources);
  // Resizing keeps the entries there are.
  s.MixerLines.resize(static_cast<size_t>(s.MixerLineCount) + 3);
  ReadMaster(device, *master);
  for (int32_t k = 0; k < s.MixerLineCount; ++k) ReadSource(device, k);
}

void CommonEnd() {
  MixerState& s = ReadMixerState();
  // MixerReported is still false during the first read, so that read never applies loudness. Later
  // reads do so only when the master volume differs from the one last handed over, which spares
  // the bands needless work.
  if (s.MixerReported && app().startup.DynEQ.eqboost) {
    if (auto master = GetSourceVolume(MasterPosition()); master && *master != s.LoudnessVolume) {
      s.LoudnessVolume = *master;
      ApplyLoudness(*master);
    }
  }
  const int32_t last = LastOfferedPosition();
  if (s.MixerNames.empty())
    for (int32_t n = 0; n <= last; ++n) s.MixerNames += s.MixerLines[static_cast<size_t>(n)].Name + '\r';
  s.MixerVols.clear();
  // Volumes of 40000 and 30000 give "40000\r30000\r". Names and volumes run over the same
  // positions, so their items correspond.
  for (int32_t n = 0; n <= last; ++n) s.MixerVols += std::to_string(s.MixerLines[static_cast<size_t>(n)].Volume) + '\r';
  // Set after the loudness test above and after the report lines, since both depend on it still
  // being false in the first read.
  s.MixerReported = true;

  // The touch handling reads the first-of-kind positions as its own.
  TouchServices& touch = app().screen.Touch;
  // These are copies, so they are renewed at the end of each read.
  touch.MixerWaveLine = s.MixerWaveLine;
  touch.MixerAuxLine = s.MixerAuxLine;
  touch.MixerSynthLine = s.MixerSynthLine;
  touch.MixerLineInLine = s.MixerLineInLine;
  touch.MixerCDLine = s.MixerCDLine;
}

}  // namespace

int32_t LastOfferedPosition() {
  const MixerState& s = ReadMixerState();
  // The tone entries lie behind the sources and are left out when there is no tone control. The
  // minimum below keeps the result inside the table.
  const int32_t last = s.ToneControls ? s.MixerLineCount + 2 : s.MixerLineCount;
  return std::min(last, LastMixerPosition());
}

void ReadMixer() {
  MixerState& s = ReadMixerState();
  // Keeps the device alive through the read even if a step closes it.
  if (std::shared_ptr<MixerBackend> device = s.Backend; device && !s.MixerLines.empty()) ReadDevice(*device);
  // Runs even without an open device, so the volume text and the touch positions are renewed from
  // the state there is.
  CommonEnd();
}

}  // namespace dw
