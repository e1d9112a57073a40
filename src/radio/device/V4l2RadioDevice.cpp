/*
 * Drives a radio tuner through V4l2Io and turns its units into Hz. Open picks a node, and OpenNode
 * checks it, reads its range, bands and controls, and starts the RDS watch that feeds ReadRds.
 * Device requests after the open go through Call, which closes the device when it has vanished, so
 * fd_ may be -1 after any of them and is checked again before further use. While seeking_ is set,
 * the setters only note their value in a pending field and the getters answer without touching the
 * device.
 */
#include "radio/device/V4l2RadioDevice.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/loop/EventLoop.h"
#include "radio/device/V4l2Io.h"
#include "radio/device/V4l2SeekJob.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// A failure of one kind is told again only after this long.
constexpr auto kLogAgainAfter = std::chrono::minutes(1);
constexpr size_t kRdsBlockBytes = sizeof(v4l2_rds_data);
// ReadRds cuts the byte stream by this size and copies it straight onto the structs, so padding
// would garble the blocks.
static_assert(kRdsBlockBytes == 3, "an RDS block is three bytes");

// device_caps describes the opened node, capabilities the whole physical device with all its
// nodes; the first is used if the driver fills it in.
uint32_t Caps(const v4l2_capability& cap) {
  return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
}

std::string ErrorText(int err) { return std::strerror(err); }

}  // namespace

// Opens the node just long enough to ask. Only an error saying that no device is there counts as
// Missing; a node that is busy or not permitted is NotATuner, with the reason in why.
RadioNodeAnswer ProbeRadioNode(V4l2Io& io, const std::string& path, std::string* why) {
  const int fd = io.Open(path, O_RDWR | O_NONBLOCK);
  if (fd < 0) {
    if (why) *why = ErrorText(-fd);
    return -fd == ENOENT || -fd == ENODEV || -fd == ENXIO ? RadioNodeAnswer::Missing : RadioNodeAnswer::NotATuner;
  }
  v4l2_capability cap{};
  const int err = io.Ioctl(fd, VIDIOC_QUERYCAP, &cap);
  io.Close(fd);
  if (err != 0) {
    if (why) *why = "VIDIOC_QUERYCAP: " + ErrorText(err);
    return RadioNodeAnswer::NotATuner;
  }
  const uint32_t caps = Caps(cap);
  if (!(caps & V4L2_CAP_RADIO) || !(caps & V4L2_CAP_TUNER)) {
    if (why) *why = "no radio tuner";
    return RadioNodeAnswer::NotATuner;
  }
  return RadioNodeAnswer::Tuner;
}

std::string FindRadioNode(V4l2Io& io, std::vector<std::string>* refusals) {
  for (int n = 0; n < 64; ++n) {
    const std::string path = "/dev/radio" + std::to_string(n);
    std::string why;
    switch (ProbeRadioNode(io, path, &why)) {
      case RadioNodeAnswer::Tuner: return path;
      case RadioNodeAnswer::NotATuner:
        if (refusals) refusals->push_back(path + " (" + why + ")");
        break;
      // Numbers may have gaps, so a missing node does not end the search.
      case RadioNodeAnswer::Missing: break;
    }
  }
  return "";
}

// setting_ must be initialised before node is moved from, which holds because the header declares
// it before node_. It keeps the configured path, while node_ follows the node really opened.
V4l2RadioDevice::V4l2RadioDevice(std::string node, std::shared_ptr<V4l2Io> io, platform::EventLoop* loop)
    : setting_(node), node_(std::move(node)), io_(std::move(io)), loop_(loop) {}

V4l2RadioDevice::~V4l2RadioDevice() {
  *alive_ = false;
  // The watches hold callbacks into this object, so they go before it does, and before the
  // descriptor is closed.
  UnwatchRds();
  if (hungWatch_ && loop_) loop_->Unwatch(hungWatch_);
  // Destroyed while the kernel still seeks (from a handler the wait let
  // run): the worker's job closes the descriptor once the kernel lets go.
  if (seekJob_ && fd_ >= 0) {
    seekJob_->GiveUp();
    fd_ = -1;
  }
  if (fd_ >= 0) io_->Close(fd_);
}

platform::SteadyTime V4l2RadioDevice::Now() const {
  return loop_ ? loop_->Now() : std::chrono::steady_clock::now();
}

// The kind alone decides: two different texts of one kind within a minute yield one log line. A
// suppressed failure does not renew the time, so a lasting one is still logged about once a
// minute.
void V4l2RadioDevice::LogFailure(const std::string& kind, const std::string& text) {
  const platform::SteadyTime now = Now();
  auto it = lastLogged_.find(kind);
  if (it != lastLogged_.end() && now - it->second < kLogAgainAfter) return;
  lastLogged_[kind] = now;
  WriteDebugLog(text);
}

// ENODEV closes the device even for a quiet call. On a closed device the answer is EBADF, with
// nothing logged, so a run of calls after a loss fails quietly.
int V4l2RadioDevice::Call(const char* name, unsigned long request, void* arg, bool quiet) {
  if (fd_ < 0) return EBADF;
  const int err = io_->Ioctl(fd_, request, arg);
  if (err == ENODEV) {
    Vanished();
  } else if (err != 0 && !quiet) {
    LogFailure(name, std::string("ERROR: Radio: ") + name + ": " + ErrorText(err));
  }
  return err;
}

bool V4l2RadioDevice::Open() {
  if (fd_ >= 0) return true;
  if (hung_) {
    LogFailure("hung", "Radio: the tuner " + node_ + " still hangs in a seek: not opened");
    return false;
  }
  // With no configured node this is the one used last, tried without logging since the search
  // below may still find the tuner.
  if (!node_.empty() && OpenNode(node_, setting_.empty() ? false : true)) return true;
  // Without a configured node the tuner may have come back under another
  // number.
  if (!setting_.empty()) return false;
  const std::string found = FindRadioNode(*io_);
  if (found.empty()) {
    LogFailure("find", "Radio: no radio tuner device found");
    return false;
  }
  return OpenNode(found, true);
}

bool V4l2RadioDevice::OpenNode(const std::string& node, bool tell) {
  const int fd = io_->Open(node, O_RDWR | O_NONBLOCK);
  if (fd < 0) {
    if (tell) LogFailure("open", "ERROR: Radio: open " + node + ": " + ErrorText(-fd));
    return false;
  }
  // Set before the checks because Call works on fd_.
  fd_ = fd;
  v4l2_capability cap{};
  if (Call("VIDIOC_QUERYCAP", VIDIOC_QUERYCAP, &cap, true) != 0 || !(Caps(cap) & V4L2_CAP_RADIO) ||
      !(Caps(cap) & V4L2_CAP_TUNER)) {
    // Call has already closed the device if it answered ENODEV; closing again would hand -1 to
    // CloseNow.
    if (fd_ >= 0) CloseNow();
    if (tell) LogFailure("refused", "Radio: " + node + " is no radio tuner: not used");
    return false;
  }
  node_ = node;
  // ReadTuner comes first: ReadBands and WatchRds rely on the capabilities and units it stores.
  if (!ReadTuner()) {
    if (fd_ >= 0) CloseNow();
    return false;
  }
  ReadBands();
  ReadControls();
  // A piece of a block left from an earlier open would shift all the blocks that follow.
  tailSize_ = 0;
  WatchRds();
  // Made audible: unmuted, and a volume control at its least turned up.
  if (muteControl_) SetControl(V4L2_CID_AUDIO_MUTE, 0, "VIDIOC_S_CTRL");
  if (volumeControl_ && fd_ >= 0) {
    v4l2_control c{V4L2_CID_AUDIO_VOLUME, 0};
    if (Call("VIDIOC_G_CTRL", VIDIOC_G_CTRL, &c) == 0 && c.value <= volumeControl_->minimum) {
      // The default is taken only if it is audible: with minimum 0, default 0 and maximum 15 the
      // volume becomes 15.
      const int32_t loud = volumeControl_->default_value > volumeControl_->minimum ? volumeControl_->default_value
                                                                                  : volumeControl_->maximum;
      SetControl(V4L2_CID_AUDIO_VOLUME, loud, "VIDIOC_S_CTRL");
    }
  }
  // Any call above may have found the device gone.
  return fd_ >= 0;
}

// Also refreshes the signal and stereo values that Signal and Stereo answer. With
// V4L2_TUNER_CAP_LOW a unit is 62.5 Hz, written as 125 / 2 to stay in integers: 1,400,000 units
// are 87.5 MHz. Otherwise it is 62.5 kHz, and 1,400 units are the same frequency.
bool V4l2RadioDevice::ReadTuner() {
  v4l2_tuner tuner{};
  tuner.index = 0;
  if (Call("VIDIOC_G_TUNER", VIDIOC_G_TUNER, &tuner) != 0) return false;
  tunerCaps_ = tuner.capability;
  lowUnits_ = (tuner.capability & V4L2_TUNER_CAP_LOW) != 0;
  lastSignal_ = static_cast<int32_t>(tuner.signal);
  lastStereo_ = (tuner.rxsubchans & V4L2_TUNER_SUB_STEREO) != 0;
  bands_.clear();
  if (tuner.rangehigh > tuner.rangelow) {
    // Which band the whole range is, by where it starts.
    const int64_t low = lowUnits_ ? int64_t{tuner.rangelow} * 125 / 2 : int64_t{tuner.rangelow} * 62'500;
    const int64_t high = lowUnits_ ? int64_t{tuner.rangehigh} * 125 / 2 : int64_t{tuner.rangehigh} * 62'500;
    // The range counts as AM only if it ends below 2 MHz; one that reaches from AM up into FM
    // counts as FM.
    bands_.push_back({low, high, high < 2'000'000});
  }
  return true;
}

void V4l2RadioDevice::ReadBands() {
  if (!(tunerCaps_ & V4L2_TUNER_CAP_FREQ_BANDS)) return;
  std::vector<TunerBand> bands;
  // A tuner offers a handful of bands; a bound keeps a faulty driver from
  // answering forever.
  for (uint32_t i = 0; i < 16 && fd_ >= 0; ++i) {
    v4l2_frequency_band band{};
    band.tuner = 0;
    band.type = V4L2_TUNER_RADIO;
    band.index = i;
    // An error is the normal end of the list: the driver refuses the first index past its last
    // band.
    if (Call("VIDIOC_ENUM_FREQ_BANDS", VIDIOC_ENUM_FREQ_BANDS, &band, true) != 0) break;
    if (band.rangehigh <= band.rangelow) continue;
    const bool low = (band.capability & V4L2_TUNER_CAP_LOW) != 0 || lowUnits_;
    const bool fm = band.modulation & V4L2_BAND_MODULATION_FM;
    const bool am = band.modulation & V4L2_BAND_MODULATION_AM;
    if (!fm && !am) continue;
    // A band that offers both modulations counts as FM.
    bands.push_back({low ? int64_t{band.rangelow} * 125 / 2 : int64_t{band.rangelow} * 62'500,
                     low ? int64_t{band.rangehigh} * 125 / 2 : int64_t{band.rangehigh} * 62'500, !fm});
  }
  // If the driver names no usable band, the whole range from ReadTuner stays.
  if (!bands.empty()) bands_ = std::move(bands);
}

void V4l2RadioDevice::ReadControls() {
  // Cleared first, so that a control of the tuner opened before is not used on one that lacks it.
  muteControl_.reset();
  volumeControl_.reset();
  for (uint32_t id : {V4L2_CID_AUDIO_MUTE, V4L2_CID_AUDIO_VOLUME}) {
    v4l2_queryctrl q{};
    q.id = id;
    if (Call("VIDIOC_QUERYCTRL", VIDIOC_QUERYCTRL, &q, true) != 0) continue;
    if (q.flags & V4L2_CTRL_FLAG_DISABLED) continue;
    (id == V4L2_CID_AUDIO_MUTE ? muteControl_ : volumeControl_) = q;
  }
}

void V4l2RadioDevice::SetControl(uint32_t id, int32_t value, const char* name) {
  v4l2_control c{id, value};
  Call(name, VIDIOC_S_CTRL, &c);
}

// During a seek the descriptor is in use, so the close is only noted and IsOpen still answers
// true.
void V4l2RadioDevice::Close() {
  if (seeking_) {
    pendingClose_ = true;
    return;
  }
  if (fd_ >= 0) CloseNow();
}

// Needs an open descriptor. The watch goes first: the kernel may give the closed number to another
// file, which the loop would then watch.
void V4l2RadioDevice::CloseNow() {
  UnwatchRds();
  io_->Close(fd_);
  fd_ = -1;
  tailSize_ = 0;
}

void V4l2RadioDevice::Vanished() {
  WriteDebugLog("Radio: the tuner device " + node_ + " is gone");
  CloseNow();
}

std::optional<TunerBand> V4l2RadioDevice::BandOf(int64_t hz) const {
  for (const TunerBand& b : bands_)
    if (hz >= b.low && hz <= b.high) return b;
  return std::nullopt;
}

bool V4l2RadioDevice::InBands(int64_t hz) const { return BandOf(hz).has_value(); }

bool V4l2RadioDevice::Tune(int64_t hz) {
  v4l2_frequency f{};
  f.tuner = 0;
  f.type = V4L2_TUNER_RADIO;
  // Rounded to the nearest unit.
  f.frequency = static_cast<uint32_t>(lowUnits_ ? (hz * 2 + 62) / 125 : (hz + 31'250) / 62'500);
  if (Call("VIDIOC_S_FREQUENCY", VIDIOC_S_FREQUENCY, &f) != 0) return false;
  // Keeps the frequency asked for, not the rounded one.
  lastHz_ = hz;
  return true;
}

bool V4l2RadioDevice::SetFrequency(int64_t hz) {
  if (seeking_) {
    // True means noted, not tuned: the bands are not checked here, and a later request replaces
    // this one.
    pendingHz_ = hz;
    return true;
  }
  if (fd_ < 0) return false;
  if (!InBands(hz)) {
    LogFailure("range", "WARNING! Radio: " + std::to_string(hz) + " Hz lies outside the tuner's bands");
    return false;
  }
  return Tune(hz);
}

int64_t V4l2RadioDevice::Frequency() {
  if (seeking_) return lastHz_;
  if (fd_ < 0) return 0;
  v4l2_frequency f{};
  f.tuner = 0;
  f.type = V4L2_TUNER_RADIO;
  // A failed read answers the last known frequency, but 0 if the call found the device gone.
  if (Call("VIDIOC_G_FREQUENCY", VIDIOC_G_FREQUENCY, &f) != 0) return fd_ >= 0 ? lastHz_ : 0;
  int64_t hz = lowUnits_ ? int64_t{f.frequency} * 125 / 2 : int64_t{f.frequency} * 62'500;
  // 62.5 kHz units cannot hold the FM channels (101.1 MHz reads back as
  // 101.125): the channel is the nearest 100 kHz.
  if (!lowUnits_ && hz >= 2'000'000) hz = (hz + 50'000) / 100'000 * 100'000;
  lastHz_ = hz;
  return hz;
}

// Asks the tuner afresh; if that fails, the last value stands. fd_ is looked at again because
// ReadTuner may have closed the device.
bool V4l2RadioDevice::Stereo() {
  if (!seeking_ && fd_ >= 0) ReadTuner();
  return fd_ >= 0 && lastStereo_;
}

int32_t V4l2RadioDevice::Signal() {
  if (!seeking_ && fd_ >= 0) ReadTuner();
  return fd_ >= 0 ? lastSignal_ : 0;
}

void V4l2RadioDevice::SetMute(bool mute) {
  if (seeking_) {
    pendingMute_ = mute;
    return;
  }
  // A tuner without the control plays through the radio's mixer line, which
  // mutes it.
  if (fd_ >= 0 && muteControl_) SetControl(V4L2_CID_AUDIO_MUTE, mute ? 1 : 0, "VIDIOC_S_CTRL");
}

// During a seek a mute asked for meanwhile counts as the state. No value means unknown, not
// unmuted.
std::optional<bool> V4l2RadioDevice::MuteState() {
  if (seeking_ && pendingMute_) return *pendingMute_;
  if (seeking_ || fd_ < 0 || !muteControl_) return std::nullopt;
  v4l2_control c{V4L2_CID_AUDIO_MUTE, 0};
  if (Call("VIDIOC_G_CTRL", VIDIOC_G_CTRL, &c) != 0) return std::nullopt;
  return c.value != 0;
}

std::optional<RadioDevice::VolumeControl> V4l2RadioDevice::VolumeSetting() {
  if (seeking_ || fd_ < 0 || !volumeControl_) return std::nullopt;
  v4l2_control c{V4L2_CID_AUDIO_VOLUME, 0};
  if (Call("VIDIOC_G_CTRL", VIDIOC_G_CTRL, &c) != 0) return std::nullopt;
  return VolumeControl{volumeControl_->minimum, volumeControl_->maximum, c.value};
}

void V4l2RadioDevice::SetVolume(int32_t value) {
  if (seeking_) {
    // Noted as asked; the limits are applied further down, on the direct path.
    pendingVolume_ = value;
    return;
  }
  if (fd_ < 0 || !volumeControl_) return;
  SetControl(V4L2_CID_AUDIO_VOLUME, std::clamp(value, volumeControl_->minimum, volumeControl_->maximum),
             "VIDIOC_S_CTRL");
}

void V4l2RadioDevice::SetMono(bool mono) {
  if (seeking_) {
    pendingMono_ = mono;
    return;
  }
  if (fd_ < 0) return;
  v4l2_tuner tuner{};
  tuner.index = 0;
  // The rest stays zero: VIDIOC_S_TUNER is used here just to choose the audio mode.
  tuner.audmode = mono ? V4L2_TUNER_MODE_MONO : V4L2_TUNER_MODE_STEREO;
  Call("VIDIOC_S_TUNER", VIDIOC_S_TUNER, &tuner);
}

// The watch does not depend on the callback: without one, ReadRds still empties the device and
// drops the blocks.
void V4l2RadioDevice::SetRdsCallback(RdsBlocks onBlocks) { onBlocks_ = std::move(onBlocks); }

// Does nothing if a watch exists already, or if the tuner cannot deliver RDS as blocks through
// read.
void V4l2RadioDevice::WatchRds() {
  if (rdsWatch_ || !loop_ || fd_ < 0 || !(tunerCaps_ & V4L2_TUNER_CAP_RDS_BLOCK_IO)) return;
  rdsWatch_ = loop_->WatchFd(fd_, POLLIN, [this](short revents) { ReadRds(revents); });
}

void V4l2RadioDevice::UnwatchRds() {
  if (rdsWatch_ && loop_) loop_->Unwatch(rdsWatch_);
  // 0 stands for no watch, so a second call does nothing.
  rdsWatch_ = 0;
}

// A read may end inside a block. The one or two bytes left over wait in tail_ and go in front of
// the next read: 1 byte kept and 6 read make 7, which is two blocks and 1 byte kept again.
void V4l2RadioDevice::ReadRds(short revents) {
  if (seeking_ || fd_ < 0) return;
  std::array<uint8_t, kRdsBlocksPerWake * kRdsBlockBytes> buffer{};
  std::copy_n(tail_.begin(), tailSize_, buffer.begin());
  const size_t asked = buffer.size() - tailSize_;
  ssize_t n = io_->Read(fd_, buffer.data() + tailSize_, asked);
  if (n < 0) {
    const int err = static_cast<int>(-n);
    // Nothing to read just now; the bytes in tail_ stay for the next wake.
    if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) return;
    if (err == ENODEV) {
      Vanished();
      return;
    }
    LogFailure("read", "ERROR: Radio: read: " + ErrorText(err));
    return;
  }
  if (n == 0) {
    // Readable yet nothing to read: a hang-up would wake the loop forever.
    if (revents & (POLLHUP | POLLERR)) {
      LogFailure("read", "ERROR: Radio: read: the tuner's RDS stream ended");
      // The device stays open and can still be tuned; only the RDS watch ends.
      UnwatchRds();
    }
    return;
  }
  if (static_cast<size_t>(n) > asked) {
    LogFailure("read", "ERROR: Radio: read: more bytes than asked for");
    // Cut to the room in the buffer, or the copies below would run past its end.
    n = static_cast<ssize_t>(asked);
  }
  const size_t total = tailSize_ + static_cast<size_t>(n);
  const size_t count = total / kRdsBlockBytes;
  tailSize_ = total % kRdsBlockBytes;
  std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(count * kRdsBlockBytes), tailSize_, tail_.begin());
  if (count == 0 || !onBlocks_) return;
  std::array<v4l2_rds_data, kRdsBlocksPerWake> blocks{};
  std::memcpy(blocks.data(), buffer.data(), count * kRdsBlockBytes);
  // The callback may close or replace the device: it is called last.
  const RdsBlocks deliver = onBlocks_;
  // deliver is a copy, so a callback that sets another one does not destroy the function still
  // running.
  deliver(std::span<const v4l2_rds_data>(blocks.data(), count));
}

void V4l2RadioDevice::DropRdsBlocks() {
  // Half a block from the old frequency must not be joined to bytes of the new one.
  tailSize_ = 0;
  if (seeking_ || fd_ < 0 || !rdsWatch_) return;
  // What the device holds now belongs to the frequency left; one wake's
  // worth is read and thrown away.
  std::array<uint8_t, kRdsBlocksPerWake * kRdsBlockBytes> buffer{};
  // The node was opened non-blocking, so an empty device answers at once; errors other than ENODEV
  // are left for the next ReadRds to meet.
  const ssize_t n = io_->Read(fd_, buffer.data(), buffer.size());
  if (n == -ENODEV) Vanished();
}

}  // namespace dw
