#pragma once
// What the slider values and the slider actions reach of owners not built
// yet: the mixer, the video window, the phone link, the radio and satellite
// receivers, the GPS and the CPU meter. Each member starts empty; an empty
// member is a missing object: a read through it fails and its value step is
// skipped (the slider keeps 0 or a plug-in's answer), and an action through
// it is skipped. The owner installs its members. The mixer's FindSource and
// its wave, line-in, CD, auxiliary and synthesizer line positions are the
// ones in TouchServices, shared with the screens' touch handling.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dw {

struct SliderServices {
  // ---- Mixer ----
  // Re-reads the sound card's lines, volumes, balance and tone controls.
  std::function<void()> ReadMixer;
  // The stored volume (0..65535) of the 1-based mixer line; none for a
  // line outside the table.
  std::function<std::optional<int32_t>(int32_t line)> GetSourceVolume;
  // The number of source lines; the treble and bass entries follow them.
  std::function<int16_t()> MixerLineCount;
  // The balance, 0..100 (50 even), read and written.
  std::function<int32_t()> GetBalance;
  std::function<void(int32_t balance)> SetBalance;
  // Writes the stored volume of that line to the sound card (the master
  // line weighted by the balance).
  std::function<void(int16_t line)> ApplySourceVolume;
  // One volume step of that line, down or up.
  std::function<void(int16_t line, bool down)> VolumeStep;
  // The whole "master" slider step: the master line's volume step, the
  // speed attenuation's delay and the base volume.
  std::function<void(bool down)> MasterSliderStep;

  // ---- The built-in video window ----
  // Its elapsed and total time texts ("hh:mm:ss" or "mm:ss").
  std::function<std::string()> VideoPosition;
  std::function<std::string()> VideoTotalTime;
  // Moves the running video to that percentage of its length.
  std::function<void(int32_t percent)> SeekMPC;

  // ---- Phone link, percent (InstallPhoneValues) ----
  std::function<int32_t()> PhoneSignal;
  std::function<int32_t()> PhoneBattery;

  // ---- Radio and satellite receivers ----
  // True while XM is the active source; no satellite receiver counts as not.
  std::function<bool()> XMIsActive;
  std::function<int32_t()> RadioSignal;  // 0 strongest .. 15
  std::function<int32_t()> HDSignal;     // 0..65535
  // XMSatelliteSignal and XMTerrestrialSignal (0..3), the Sirius twins.
  std::function<int32_t()> XMSignalValue1;
  std::function<int32_t()> XMSignalValue2;
  std::function<int32_t()> SRSignalValue1;
  std::function<int32_t()> SRSignalValue2;

  // ---- GPS and CPU meter ----
  std::function<int32_t()> GPSSats;
  // The load in percent; none when the meter cannot read the system.
  std::function<std::optional<int32_t>()> CPUQuery;
};

}  // namespace dw
