#pragma once
// The XM and Sirius controls: each owns the serial link to its satellite
// receiver, takes commands as method calls and reports what the radio says
// as events ("XMEvent" or "SiriusEvent" and a suffix). What both share is
// SatelliteControl; XMControl and SiriusControl add their own operations.
//
// A call that fails throws ControlError with the control's error number and
// description.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "radio/receivers/ReceiverControl.h"

namespace dw {

// The class names the object factory makes the controls by.
inline constexpr std::string_view kXMControlName = "XMComm";
inline constexpr std::string_view kSiriusControlName = "SiriusComm";

// The Sirius channel a radio that is not activated plays.
inline constexpr int32_t kSiriusPreviewChannel = 184;

// The error number of a control that is not registered.
inline constexpr int32_t kControlNotRegistered = 429;

struct ControlError : std::runtime_error {
  ControlError(int32_t number, std::string description)
      : std::runtime_error(description), Number(number), Description(std::move(description)) {}
  int32_t Number;
  std::string Description;
};

// Every event of the two controls; the last five come from Sirius only.
enum class SatelliteEvent : int {
  DebugMessage,
  CommError,
  ErrorRadioNotFound,
  PortOpened,
  RadioNotActivated,
  RadioReady,
  RadioPoweredOff,
  ChannelActive,
  VBChannelChanged,
  VBChannelData,
  VBSongChanged,
  SignalStrength,
  SID,
  ChannelInvalid,
  FindRadioProgress,
  AntennaStatus,
  DateTime,
  ChannelMapUpdate,
  SubscriptionChange,
};
inline constexpr int kSatelliteEventCount = 19;

// One event with its arguments; what an event does not carry stays 0 or
// empty. Text is the Message, ChannelData, SongInfo, progress or
// percentage; Channel the CurrentTunedChannel or ChannelNumber (Long),
// also the SID.
struct SatelliteEventArgs {
  SatelliteEvent Event = SatelliteEvent::DebugMessage;
  std::string Text;
  int32_t Channel = 0;
  int32_t ServiceID = 0;
  int32_t ChannelGenreId = 0;
  int32_t OverallSignal = 0;
  int32_t SatelliteSignal = 0;
  int32_t TerrestrialSignal = 0;
  bool AntennaConnected = false;
  bool AcquiringSignal = false;
  bool AcquiredSignal = false;
};

class SatelliteControl : public ReceiverControl {
 public:
  using Handler = std::function<void(const SatelliteEventArgs& args)>;

  // The link's option word, written with 0 right before SetPort.
  virtual void SetOptions(int16_t options) = 0;
  virtual void Close() = 0;
  // The serial port number, before Open.
  virtual void SetPort(int16_t port) = 0;
  virtual bool IsMuted() = 0;
  virtual bool IsOpen() = 0;
  virtual bool IsPowered() = 0;
  virtual void MuteOff() = 0;
  virtual void MuteOn() = 0;
  // Later PortOpened, or ErrorRadioNotFound.
  virtual void Open() = 0;
  // Later RadioPoweredOff, and IsPowered turns false.
  virtual void PowerOff() = 0;
  // Later RadioReady or RadioNotActivated.
  virtual void PowerOn() = 0;
  // The power-up call with a byte: which reports the radio sends from now
  // on (a bit mask).
  virtual void SetReports(uint8_t reports) = 0;
  // ChannelActive reports the channel reached.
  virtual void ChannelDown() = 0;
  // ChannelActive reports it; ChannelInvalid when the radio has no such
  // channel.
  virtual void Tune(int32_t channel) = 0;
  virtual void ChannelUp() = 0;

  // Who hears the events (one subscriber, as the main window is).
  void Subscribe(Handler handler) { handler_ = std::move(handler); }

 protected:
  // Queues the event for the subscriber.
  void Raise(SatelliteEventArgs args) {
    QueueEvent([handler = handler_, args = std::move(args)] {
      if (handler) handler(args);
    });
  }

 private:
  Handler handler_;
};

class XMControl : public SatelliteControl {
 public:
  // True while the control is still delivering the line-up.
  virtual bool IsFetching() = 0;
  // The power-up call without arguments: the radio sends its line-up as
  // VBChannelData events.
  virtual void RequestLineup() = 0;
};

class SiriusControl : public SatelliteControl {
 public:
  // A VBChannelData event for that channel.
  virtual void RequestChannel(int32_t channel) = 0;
  // A VBChannelData event for the channel after it in the line-up.
  virtual void RequestNextChannel(int32_t channel, int16_t count) = 0;
  virtual void RefreshLineup() = 0;
  // The channel the fetch returns to when it ends.
  virtual int32_t FetchEndChannel() = 0;
  // The channel the fetch starts at on power-up.
  virtual int32_t PowerUpChannel() = 0;
  // The last channel of the line-up: its channel data ends the fetch.
  virtual int32_t LastLineupChannel() = 0;
  // The two power-up calls without arguments: the radio says who it is and
  // what it receives.
  virtual void RequestRadioInfo() = 0;
  virtual void RequestSignalInfo() = 0;
};

}  // namespace dw
