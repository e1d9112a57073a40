#pragma once
// The steps of a satellite receiver that belong to the radio's other parts:
// making it the active source, its channel caches, what a channel change
// and the channel and song texts do. One set for XM, one for Sirius; each
// starts at its least form (the comment in SatelliteHooks.cpp names what is
// missing), its owner installs its own and a test may watch the calls.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

struct SatelliteSideHooks {
  // The hand-over that waited for the radio completes (XMActive).
  std::function<void()> Active;
  // Reads and writes the line-up and favourites caches.
  std::function<void()> LoadIn;
  std::function<void()> SaveOut;
  // The radio reports a channel active.
  std::function<void(int32_t channel)> OnChannelActive;
  // A channel's data, the tuned channel's data, a song: the channel number
  // (16-bit) and the "|"-separated text.
  std::function<void(int32_t channel, const std::string& data)> OnChannelData;
  std::function<void(int32_t channel, const std::string& data)> OnChannelChanged;
  std::function<void(int32_t channel, const std::string& song)> OnSongChanged;
};

struct SatelliteHooks {
  SatelliteSideHooks XM;
  SatelliteSideHooks SR;
  // Every hook at its default.
  SatelliteHooks();
};

}  // namespace dw
