#pragma once
// The HD Radio control: the serial link to an HD Radio tuner, driven by
// method calls, reporting what the radio says as events (all of them
// "HDRadioEvent" and a suffix). The operations stand in the order the
// control declares them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "radio/receivers/ReceiverControl.h"

namespace dw {

// The control's class name, which the object factory makes it by.
inline constexpr std::string_view kHDRadioControlName = "HDRadioComm";

enum class HDRadioEvent : int {
  CommError,
  SysErrorRadioNotFound,
  SysPortOpened,
  HWPoweredOn,
  HWPoweredOff,
  TunerTuned,
  HDStreamLock,
  HDCallSign,
  HDSubChannelCount,
  HDSubChannel,
  HDStationName,
  HDArtist,
  HDTitle,
  HDActive,
  RDSEnble,
  RDSProgramService,
  RDSRadioText,
  RDSGenre,
  HDSignalStrength,
  TunerSignalStrength,
  TunerSeeking,
};
inline constexpr int kHDRadioEventCount = 21;

// The event's suffix as the control names it ("TunerTuned").
std::string_view HDRadioEventName(HDRadioEvent event);

// One event with its argument: Message for the events that carry text,
// State for those that carry a number.
struct HDRadioEventArgs {
  HDRadioEvent Event = HDRadioEvent::CommError;
  std::string Message;
  int32_t State = 0;
};

class HDRadioControl : public ReceiverControl {
 public:
  using Handler = std::function<void(const HDRadioEventArgs& args)>;

  // Link closed and the radio powered off.
  virtual void Close() = 0;
  // The serial port number, before Open.
  virtual void SetPort(int16_t port) = 0;
  // The control answers with HDSubChannel.
  virtual void SelectSubChannel(int32_t subChannel) = 0;
  virtual bool IsOpen() = 0;
  virtual bool IsPowered() = 0;
  virtual void MuteOff() = 0;
  virtual void MuteOn() = 0;
  // Later SysPortOpened, or SysErrorRadioNotFound.
  virtual void Open() = 0;
  // Later HWPoweredOn.
  virtual void PowerOn() = 0;
  // The argument is 0; TunerSeeking and TunerTuned follow.
  virtual void SeekDown(int16_t flags) = 0;
  virtual void SeekUp(int16_t flags) = 0;
  virtual void SetVolume(int16_t volume) = 0;
  // "101.1 FM" (MHz) or "1010 AM" (kHz); TunerTuned follows. The answer
  // means nothing to the caller.
  virtual int32_t Tune(const std::string& frequency) = 0;

  // Who hears the events (one subscriber, as the main window is).
  void Subscribe(Handler handler) { handler_ = std::move(handler); }

 protected:
  // Queues the event for the subscriber.
  void Raise(HDRadioEvent event, std::string message = {}, int32_t state = 0) {
    QueueEvent([handler = handler_, args = HDRadioEventArgs{event, std::move(message), state}] {
      if (handler) handler(args);
    });
  }

 private:
  Handler handler_;
};

}  // namespace dw
