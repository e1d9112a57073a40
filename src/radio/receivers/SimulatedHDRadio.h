#pragma once
// An HD Radio tuner without hardware, chosen by "hdsimulated": it answers
// the control's calls with the events a real receiver sends, for the
// stations of radiosim.ini (read again when the file changes). A station
// with HD sub-channels ("n:artist:title" in its last field) is received
// digitally: HDActive 1, its call sign, the sub-channel count, each
// sub-channel's artist and title ("n text"). Every station sends its RDS
// name, text and genre and its signal. The option line "hdradio=absent"
// makes Open report that no radio answers on the port.
//
// Every call is recorded for the tests ("SetPort 1", "Tune 87.5 FM" ...),
// the last kMaxSimulatedHDRadioCalls of them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "radio/receivers/HDRadioControl.h"

namespace dw {

namespace platform {
class EventLoop;
}  // namespace platform

class SimulatedRadioDevice;
struct SimStation;

inline constexpr size_t kMaxSimulatedHDRadioCalls = 1000;

class SimulatedHDRadio : public HDRadioControl {
 public:
  // stationsPath: radiosim.ini (the built-in stations while it is missing);
  // loop: whose clock times the file's re-reading (none: the steady clock).
  SimulatedHDRadio(std::string stationsPath, platform::EventLoop* loop);
  ~SimulatedHDRadio() override;

  void Close() override;
  void SetPort(int16_t port) override;
  void SelectSubChannel(int32_t subChannel) override;
  bool IsOpen() override { return open_; }
  bool IsPowered() override { return powered_; }
  void MuteOff() override;
  void MuteOn() override;
  void Open() override;
  void PowerOn() override;
  void SeekDown(int16_t flags) override;
  void SeekUp(int16_t flags) override;
  void SetVolume(int16_t volume) override;
  int32_t Tune(const std::string& frequency) override;

  const std::deque<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  bool Muted() const { return muted_; }
  int16_t Volume() const { return volume_; }
  int16_t Port() const { return port_; }
  // Where the tuner stands, in the radio's units (FM 10 kHz, AM kHz).
  int32_t Frequency() const { return units_; }

 private:
  void Record(std::string call);
  // Tunes to units and reports it, passing first over the frequency seen.
  void Reach(int32_t units, int32_t passed);
  void AnnounceStation(const SimStation* station);
  const SimStation* StationAt(int32_t units);
  int32_t NextStation(bool up);

  std::unique_ptr<SimulatedRadioDevice> stations_;
  std::deque<std::string> calls_;
  int16_t port_ = 0;
  int16_t volume_ = 0;
  bool open_ = false;
  bool powered_ = false;
  bool muted_ = true;
  int32_t units_ = 8750;
};

// The text the receiver reports a frequency by: "101.1 FM", "1010 AM".
std::string SimulatedHDFrequencyText(int32_t units);

}  // namespace dw
