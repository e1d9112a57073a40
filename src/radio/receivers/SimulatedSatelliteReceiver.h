#pragma once
// An XM or Sirius receiver without hardware, chosen by "xmsimulated" or
// "srsimulated": it answers the control's calls with the events a real
// receiver sends, on the loop's timers.
//
// The line-up: channels 1 to 30, "Channel N", their categories Pop, Rock,
// Jazz, News, Talk, Sports, Classical, Country in turn, each playing
// "Artist N-k" / "Song N-k" (k counts the songs); Sirius also has its
// preview channel 184. Open reports PortOpened after 50 ms; PowerOn reports
// RadioReady (or RadioNotActivated) 50 ms later, Sirius then its antenna
// acquiring and, a second later, the signal acquired. After the power-up
// calls XM sends the whole line-up as VBChannelData, one channel every
// 20 ms in a fixed order that is not by number, IsFetching true until the
// last; Sirius answers RequestChannel and RequestNextChannel. Tune and the
// channel steps report ChannelActive, then VBChannelChanged with the
// channel's data; a channel it lacks ChannelInvalid. While powered the
// signal comes every 2 s and a new song every 20 s. PowerOff: 100 ms later
// IsPowered turns false and RadioPoweredOff is raised in the same tick.
//
// For tests: a radio that is absent, one that never powers off, a Sirius
// radio not activated, a call that throws, and any event said on demand.
// Every call is recorded ("SetPort 1", "Tune 12" ...), the last
// kMaxSimulatedSatelliteCalls of them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "radio/receivers/SatelliteControl.h"

namespace dw {

namespace platform {
class EventLoop;
class Timer;
}  // namespace platform

inline constexpr size_t kMaxSimulatedSatelliteCalls = 1000;
inline constexpr int32_t kSimulatedSatelliteChannels = 30;

enum class SatelliteFlavour { XM, Sirius };

// The receiver's behaviour, shared by both flavours' controls.
class SimulatedSatelliteReceiver {
 public:
  using RaiseFn = std::function<void(SatelliteEventArgs)>;
  SimulatedSatelliteReceiver(SatelliteFlavour flavour, platform::EventLoop* loop, RaiseFn raise);
  ~SimulatedSatelliteReceiver();
  SimulatedSatelliteReceiver(const SimulatedSatelliteReceiver&) = delete;
  SimulatedSatelliteReceiver& operator=(const SimulatedSatelliteReceiver&) = delete;

  // ---- the control's calls ----
  void SetOptions(int16_t options);
  void Close();
  void SetPort(int16_t port);
  bool IsMuted() const { return muted_; }
  bool IsOpen() const { return open_; }
  bool IsPowered() const { return powered_; }
  bool IsFetching() const { return fetching_; }
  void MuteOff();
  void MuteOn();
  void Open();
  void PowerOff();
  void PowerOn();
  void SetReports(uint8_t reports);
  void RequestLineup();
  void RequestChannel(int32_t channel);
  void RequestNextChannel(int32_t channel, int16_t count);
  void RefreshLineup();
  void RequestRadioInfo();
  void RequestSignalInfo();
  int32_t FetchEndChannel();
  int32_t PowerUpChannel();
  int32_t LastLineupChannel();
  void ChannelDown();
  void Tune(int32_t channel);
  void ChannelUp();

  // ---- for tests ----
  // No radio answers on the port: Open reports ErrorRadioNotFound.
  void SetRadioAbsent(bool absent) { absent_ = absent; }
  // PowerOff is taken but the radio stays powered and says nothing.
  void SetNeverPowersOff(bool never) { neverPowersOff_ = never; }
  // PowerOn reports RadioNotActivated instead of RadioReady.
  void SetNotActivated(bool notActivated) { notActivated_ = notActivated; }
  // The next calls of that name (as recorded, "Open") throw the error.
  void FailOn(const std::string& call, ControlError error);
  // Raises the event as the radio would.
  void Say(SatelliteEventArgs args) { raise_(std::move(args)); }
  const std::deque<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int16_t Port() const { return port_; }
  int32_t Tuned() const { return tuned_; }
  uint8_t Reports() const { return reports_; }

  // The channel's data text as this flavour sends it.
  std::string ChannelData(int32_t channel) const;

 private:
  void Record(const std::string& call);
  // Runs fn after ms on the loop; forgotten when the link closes.
  void After(int ms, std::function<void()> fn);
  void Arm();
  void RunDue();
  bool Knows(int32_t channel) const;
  // Reports the channel reached: target, or one step from the channel
  // tuned when the step is taken (step +1 or -1).
  void Reach(int32_t target, int32_t step);
  void SendChannelData(int32_t channel);
  void SendNextLineupEntry(size_t at);
  void SendSignal();
  void SendSong();
  SatelliteEventArgs Args(SatelliteEvent event) const;

  SatelliteFlavour flavour_;
  platform::EventLoop* loop_;
  RaiseFn raise_;
  std::unique_ptr<platform::Timer> timer_;
  std::multimap<platform::SteadyTime, std::function<void()>> pending_;
  std::map<std::string, ControlError> failures_;
  std::deque<std::string> calls_;
  int16_t port_ = 0;
  uint8_t reports_ = 0;
  bool open_ = false;
  bool powered_ = false;
  bool muted_ = false;
  bool fetching_ = false;
  bool absent_ = false;
  bool neverPowersOff_ = false;
  bool notActivated_ = false;
  int32_t tuned_ = 1;
  int32_t songNumber_ = 1;
  // Bumped when the radio powers off or the link closes: timed events of
  // the power that ended are dropped.
  uint64_t powerEpoch_ = 0;
};

// The line-up in the order XM sends it: every channel once, not by number.
std::vector<int32_t> SimulatedSatelliteSendingOrder();

// The calls both controls share, handed to the simulated receiver.
template <class Control>
class SimulatedSatelliteControl : public Control {
 public:
  SimulatedSatelliteControl(SatelliteFlavour flavour, platform::EventLoop* loop)
      : sim_(flavour, loop, [this](SatelliteEventArgs args) { this->Raise(std::move(args)); }) {}
  SimulatedSatelliteReceiver& Sim() { return sim_; }

  void SetOptions(int16_t options) override { sim_.SetOptions(options); }
  void Close() override { sim_.Close(); }
  void SetPort(int16_t port) override { sim_.SetPort(port); }
  bool IsMuted() override { return sim_.IsMuted(); }
  bool IsOpen() override { return sim_.IsOpen(); }
  bool IsPowered() override { return sim_.IsPowered(); }
  void MuteOff() override { sim_.MuteOff(); }
  void MuteOn() override { sim_.MuteOn(); }
  void Open() override { sim_.Open(); }
  void PowerOff() override { sim_.PowerOff(); }
  void PowerOn() override { sim_.PowerOn(); }
  void SetReports(uint8_t reports) override { sim_.SetReports(reports); }
  void ChannelDown() override { sim_.ChannelDown(); }
  void Tune(int32_t channel) override { sim_.Tune(channel); }
  void ChannelUp() override { sim_.ChannelUp(); }

 protected:
  SimulatedSatelliteReceiver sim_;
};

class SimulatedXMReceiver : public SimulatedSatelliteControl<XMControl> {
 public:
  explicit SimulatedXMReceiver(platform::EventLoop* loop) : SimulatedSatelliteControl(SatelliteFlavour::XM, loop) {}
  bool IsFetching() override { return sim_.IsFetching(); }
  void RequestLineup() override { sim_.RequestLineup(); }
};

class SimulatedSiriusReceiver : public SimulatedSatelliteControl<SiriusControl> {
 public:
  explicit SimulatedSiriusReceiver(platform::EventLoop* loop)
      : SimulatedSatelliteControl(SatelliteFlavour::Sirius, loop) {}
  void RequestChannel(int32_t channel) override { sim_.RequestChannel(channel); }
  void RequestNextChannel(int32_t channel, int16_t count) override { sim_.RequestNextChannel(channel, count); }
  void RefreshLineup() override { sim_.RefreshLineup(); }
  int32_t FetchEndChannel() override { return sim_.FetchEndChannel(); }
  int32_t PowerUpChannel() override { return sim_.PowerUpChannel(); }
  int32_t LastLineupChannel() override { return sim_.LastLineupChannel(); }
  void RequestRadioInfo() override { sim_.RequestRadioInfo(); }
  void RequestSignalInfo() override { sim_.RequestSignalInfo(); }
};

}  // namespace dw
