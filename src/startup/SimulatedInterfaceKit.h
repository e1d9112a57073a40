#pragma once
// An interface kit without hardware: eight sensors, eight digital inputs and
// eight digital outputs. The sensors read fixed values and the inputs fixed
// states, both from settings a user can edit; the outputs keep what they
// are set to. Every output set writes "Interface kit: output N on" (or
// "off") to the debug log, N counted from 1 as the commands count, so that
// a user without a kit sees the commands reach it.
#include <array>
#include <string_view>

#include "startup/OutsideObjects.h"

namespace dw {

class SimulatedInterfaceKit : public PhidgetInterfaceKit {
 public:
  static constexpr int kChannels = 8;
  // A reading of a sensor the settings leave out.
  static constexpr int kDefaultSensorValue = 500;
  // The range a kit's analog inputs read in.
  static constexpr int kMaxSensorValue = 1000;

  // sensors: up to eight comma-separated readings, 0 to 1000; inputs: up
  // to eight comma-separated 0 or 1. An entry that is no such value keeps
  // its default (500, off) after a warning in the debug log; entries past
  // the eighth are ignored after one.
  SimulatedInterfaceKit(std::string_view sensors, std::string_view inputs);

  void Open() override {}
  int SensorCount() override { return kChannels; }
  int inputcount() override { return kChannels; }
  int OutputCount() override { return kChannels; }
  int SensorValue(int index) override;
  bool OutputState(int index) override;
  void SetOutputState(int index, bool on) override;
  bool InputState(int index) override;

 private:
  std::array<int, kChannels> sensors_;
  std::array<bool, kChannels> inputs_{};
  std::array<bool, kChannels> outputs_{};
};

}  // namespace dw
