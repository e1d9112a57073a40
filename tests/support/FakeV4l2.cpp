/*
 * Keeps a table of device nodes and a table of descriptors, and answers each open, read and ioctl
 * from them and from one shared tuner state. Open turns a node into a real eventfd with a kind,
 * Ioctl logs the request, applies a scripted fault and branches on that kind, and TunerIoctl plays
 * the radio itself. One mutex guards the state, so the private helpers expect it to be held by
 * their caller. AddTuner comes first, since the USB tree and the unit conversions depend on the
 * node and spec it sets.
 */
#include "support/FakeV4l2.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/loop/EventLoop.h"
#include "radio/device/RadioDevice.h"

namespace dw::test {
namespace {

constexpr int64_t kFmLow = 87'500'000, kFmHigh = 108'000'000;
constexpr int64_t kAmLow = 530'000, kAmHigh = 1'710'000;

// The text the call log uses for a request; one not listed appears as its number.
std::string Name(unsigned long request) {
  switch (request) {
    case VIDIOC_QUERYCAP: return "VIDIOC_QUERYCAP";
    case VIDIOC_G_TUNER: return "VIDIOC_G_TUNER";
    case VIDIOC_S_TUNER: return "VIDIOC_S_TUNER";
    case VIDIOC_ENUM_FREQ_BANDS: return "VIDIOC_ENUM_FREQ_BANDS";
    case VIDIOC_G_FREQUENCY: return "VIDIOC_G_FREQUENCY";
    case VIDIOC_S_FREQUENCY: return "VIDIOC_S_FREQUENCY";
    case VIDIOC_S_HW_FREQ_SEEK: return "VIDIOC_S_HW_FREQ_SEEK";
    case VIDIOC_QUERYCTRL: return "VIDIOC_QUERYCTRL";
    case VIDIOC_G_CTRL: return "VIDIOC_G_CTRL";
    case VIDIOC_S_CTRL: return "VIDIOC_S_CTRL";
    case USBDEVFS_RESET: return "USBDEVFS_RESET";
    default: return "ioctl " + std::to_string(request);
  }
}

bool IsFm(int64_t hz) { return hz >= 2'000'000; }

}  // namespace

// Without a loop there is no timer, so a tuner that is reset stays away until Replug().
FakeV4l2::FakeV4l2(platform::EventLoop* loop) : loop_(loop) {}

FakeV4l2::~FakeV4l2() {
  // Closes the eventfds that the code under test left open.
  for (auto& [fd, d] : fds_) ::close(fd);
}

void FakeV4l2::AddTuner(const std::string& node, TunerSpec spec) {
  std::lock_guard lock(mutex_);
  nodes_[node] = Kind::Tuner;
  tunerNode_ = node;
  spec_ = spec;
  // Must follow the spec, which decides the unit: 87.5 MHz is 1400000 in 62.5 Hz units but 1400 in
  // 62.5 kHz units.
  units_ = ToUnits(kFmLow);
}

void FakeV4l2::AddPlainFile(const std::string& node) {
  std::lock_guard lock(mutex_);
  nodes_[node] = Kind::PlainFile;
}

void FakeV4l2::AddVideoDevice(const std::string& node) {
  std::lock_guard lock(mutex_);
  nodes_[node] = Kind::Video;
}

void FakeV4l2::SetStations(const std::string& radiosim) {
  std::lock_guard lock(mutex_);
  stations_ = ParseRadioSim(radiosim, "radiosim.ini");
}

// Widened to 64 bits before multiplying so the product cannot wrap. In low units 1617600 * 125 / 2
// gives 101100000 Hz.
int64_t FakeV4l2::ToHz(uint32_t units) const {
  return spec_.lowUnits ? int64_t{units} * 125 / 2 : int64_t{units} * 62'500;
}

// Rounds down. In 62.5 kHz units 101.1 MHz becomes 1617, which reads back as 101062500 Hz.
uint32_t FakeV4l2::ToUnits(int64_t hz) const {
  return static_cast<uint32_t>(spec_.lowUnits ? hz * 2 / 125 : hz / 62'500);
}

// A station is heard strictly within 50 kHz on FM and 5 kHz on AM, so one at 101.1 MHz is lost at
// 101.15 MHz. The first match in table order wins, and null means no station. The pointer leads
// into stations_, so it is good only until the table is replaced.
const SimStation* FakeV4l2::StationAt(int64_t hz) const {
  const int64_t half = IsFm(hz) ? 50'000 : 5'000;
  for (const SimStation& s : stations_.Stations)
    if (std::llabs(RadioUnitsToHz(s.Frequency) - hz) < half) return &s;
  return nullptr;
}

// --- USB device tree ---

void FakeV4l2::PutOnUsb(int bus, int device) {
  std::lock_guard lock(mutex_);
  usb_ = {bus, device};
  sys_.Write("devices/usb1/1-1/busnum", std::to_string(bus) + "\n");
  sys_.Write("devices/usb1/1-1/devnum", std::to_string(device) + "\n");
  std::filesystem::create_directories(sys_ / "devices/usb1/1-1/1-1:1.0");
  // Takes the name from the tuner's node ("/dev/radio0" gives "radio0"), so AddTuner must have run
  // before.
  LinkSysfs(std::filesystem::path(tunerNode_).filename().string());
}

// The device link leads to the USB interface folder, whose parent holds busnum and devnum. That is
// how a node name can be traced to its USB address. An error, such as a link that already exists,
// is ignored.
void FakeV4l2::LinkSysfs(const std::string& name) {
  const std::filesystem::path entry = sys_ / ("class/video4linux/" + name);
  std::filesystem::create_directories(entry);
  std::error_code ec;
  std::filesystem::create_directory_symlink(sys_ / "devices/usb1/1-1/1-1:1.0", entry / "device", ec);
}

void FakeV4l2::UnlinkSysfs(const std::string& name) {
  std::error_code ec;
  // Removes the link itself without following it, so the USB device folder survives for the
  // tuner's return.
  std::filesystem::remove_all(sys_ / ("class/video4linux/" + name), ec);
}

void FakeV4l2::ReturnAfterReset(std::chrono::milliseconds delay, const std::string& returnAs) {
  std::lock_guard lock(mutex_);
  returnDelay_ = delay;
  returnAs_ = returnAs;
}

// --- faults and RDS ---

void FakeV4l2::FailNext(unsigned long request, int err) {
  std::lock_guard lock(mutex_);
  // One fault is held per request, and a second one set before the first is used replaces it. The
  // code is a positive errno, handed back by Ioctl unchanged.
  failNext_[request] = err;
}

// Descriptors already open stay open but answer ENODEV, while a new open of the node gets ENOENT.
// Signal wakes whoever watches them, so the loss is noticed without a call.
void FakeV4l2::Vanish() {
  std::lock_guard lock(mutex_);
  gone_ = true;
  nodes_.erase(tunerNode_);
  Signal();
}

// The flag is shared by all tuner descriptors, so those opened before the loss work again too.
void FakeV4l2::Replug() {
  std::lock_guard lock(mutex_);
  gone_ = false;
  nodes_[tunerNode_] = Kind::Tuner;
  Signal();
}

void FakeV4l2::Release() {
  std::lock_guard lock(mutex_);
  // Stays set, so later seeks no longer wait even though hang_ is still on.
  released = true;
  released_.notify_all();
}

void FakeV4l2::LimitReads(size_t most) {
  std::lock_guard lock(mutex_);
  readLimit_ = most;
}

// The descriptors of the tuner are readable while RDS bytes wait (or the
// tuner is gone, which a read then tells).
void FakeV4l2::Signal() {
  for (auto& [fd, d] : fds_) {
    if (d.kind != Kind::Tuner) continue;
    // Drains the counter before setting it again, so it is either 0 or 1. The eventfds are always
    // non-blocking, so draining an empty one returns at once and cannot stall with the mutex held.
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(fd, &count, sizeof count);
    if (!rds_.empty() || gone_) {
      const uint64_t one = 1;
      n = ::write(fd, &one, sizeof one);
    }
  }
}

void FakeV4l2::QueueRds(const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  rds_.insert(rds_.end(), bytes.begin(), bytes.end());
  Signal();
}

// Takes no lock of its own, because QueueRds locks the same non-recursive mutex. The blocks are
// queued as raw bytes, so a later read may split one.
void FakeV4l2::QueueBlocks(const std::vector<v4l2_rds_data>& blocks) {
  std::vector<uint8_t> bytes(blocks.size() * sizeof(v4l2_rds_data));
  std::memcpy(bytes.data(), blocks.data(), bytes.size());
  QueueRds(bytes);
}

size_t FakeV4l2::RdsWaiting() {
  std::lock_guard lock(mutex_);
  return rds_.size();
}

// --- observation ---

std::vector<std::string> FakeV4l2::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeV4l2::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

uint32_t FakeV4l2::Units() {
  std::lock_guard lock(mutex_);
  return units_;
}

// Sets the frequency behind the driver's back: nothing is logged and nothing is clamped.
void FakeV4l2::SetUnits(uint32_t units) {
  std::lock_guard lock(mutex_);
  units_ = units;
}

int64_t FakeV4l2::Hz() {
  std::lock_guard lock(mutex_);
  return ToHz(units_);
}

uint32_t FakeV4l2::AudioMode() {
  std::lock_guard lock(mutex_);
  return audmode_;
}

bool FakeV4l2::Muted() {
  std::lock_guard lock(mutex_);
  return muted_;
}

int32_t FakeV4l2::Volume() {
  std::lock_guard lock(mutex_);
  return volume_;
}

size_t FakeV4l2::OpenDescriptors() {
  std::lock_guard lock(mutex_);
  return fds_.size();
}

// --- the seam ---

int FakeV4l2::Open(const std::string& path, int flags) {
  std::lock_guard lock(mutex_);
  // Logged first, so failed opens show up in Calls() as well.
  Record("open " + path);
  Kind kind;
  // The numbers are padded to three digits: bus 1, device 5 is "/dev/bus/usb/001/005". This path
  // is never in nodes_, so it is tested before the lookup.
  if (usb_ && path == [&] {
        char p[64];
        std::snprintf(p, sizeof p, "/dev/bus/usb/%03d/%03d", usb_->first, usb_->second);
        return std::string(p);
      }()) {
    if (refuseReset_) return -EACCES;
    kind = Kind::Usb;
  } else {
    auto it = nodes_.find(path);
    if (it == nodes_.end()) return -ENOENT;
    kind = it->second;
  }
  // Non-blocking whatever the flags say; the mode the caller asked for is only remembered in the
  // descriptor, for Read and the seek to act on.
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return -errno;
  fds_[fd] = Descriptor{path, kind, (flags & O_NONBLOCK) != 0};
  // Makes the new descriptor readable at once when RDS bytes are already waiting.
  Signal();
  return fd;
}

void FakeV4l2::Close(int fd) {
  std::lock_guard lock(mutex_);
  Record("close");
  // Only descriptors handed out here are closed; an unknown number is just logged.
  if (fds_.erase(fd)) ::close(fd);
}

int FakeV4l2::SetNonBlocking(int fd, bool nonBlocking) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  // Errors are positive here and in Ioctl, but negative in Open and Read, whose results share the
  // range with valid values.
  if (it == fds_.end()) return EBADF;
  Record(nonBlocking ? "nonblocking" : "blocking");
  it->second.nonBlocking = nonBlocking;
  return 0;
}

ssize_t FakeV4l2::Read(int fd, void* buffer, size_t size) {
  std::lock_guard lock(mutex_);
  Record("read " + std::to_string(size));
  auto it = fds_.find(fd);
  if (it == fds_.end()) return -EBADF;
  if (it->second.kind != Kind::Tuner) return -EINVAL;
  if (gone_) return -ENODEV;
  // With nothing waiting, a blocking descriptor gets 0 at once; it does not wait for bytes.
  if (rds_.empty()) return it->second.nonBlocking ? -EAGAIN : 0;
  // The smallest of the three counts. With 6 bytes waiting, a read of 768 under a limit of 4
  // returns 4, and Signal keeps the descriptor readable for the other 2.
  const size_t n = std::min({size, rds_.size(), readLimit_});
  std::memcpy(buffer, rds_.data(), n);
  rds_.erase(rds_.begin(), rds_.begin() + static_cast<std::ptrdiff_t>(n));
  Signal();
  return static_cast<ssize_t>(n);
}

int FakeV4l2::Ioctl(int fd, unsigned long request, void* arg) {
  // A unique_lock, because a hanging seek must let go of the mutex while it waits.
  std::unique_lock lock(mutex_);
  auto it = fds_.find(fd);
  std::string call = Name(request);
  if (request == VIDIOC_S_FREQUENCY) call += " " + std::to_string(static_cast<v4l2_frequency*>(arg)->frequency);
  if (request == VIDIOC_S_HW_FREQ_SEEK) call += static_cast<v4l2_hw_freq_seek*>(arg)->seek_upward ? " up" : " down";
  if (request == VIDIOC_S_TUNER)
    call += static_cast<v4l2_tuner*>(arg)->audmode == V4L2_TUNER_MODE_MONO ? " mono" : " stereo";
  if (request == VIDIOC_S_CTRL) {
    const auto* c = static_cast<v4l2_control*>(arg);
    call += (c->id == V4L2_CID_AUDIO_MUTE ? " mute " : " volume ") + std::to_string(c->value);
  }
  // Comes before the checks, so requests that fail are in the log too.
  Record(call);
  if (it == fds_.end()) return EBADF;
  Descriptor& d = it->second;
  // A scripted fault goes ahead of the descriptor's kind and of a vanished tuner, and is used up
  // by this one call.
  if (auto f = failNext_.find(request); f != failNext_.end()) {
    const int err = f->second;
    failNext_.erase(f);
    return err;
  }
  switch (d.kind) {
    case Kind::PlainFile: return ENOTTY;
    case Kind::Video:
      if (request != VIDIOC_QUERYCAP) return EINVAL;
      {
        auto* cap = static_cast<v4l2_capability*>(arg);
        *cap = {};
        // No radio or tuner bit is set, which is how a caller can tell this node from a radio.
        cap->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS;
        cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
      }
      return 0;
    case Kind::Usb: {
      if (request != USBDEVFS_RESET) return ENOTTY;
      // The driver lets go of the tuner: its node goes, and comes back
      // when the device is bound again.
      const std::string old = std::filesystem::path(tunerNode_).filename().string();
      nodes_.erase(tunerNode_);
      UnlinkSysfs(old);
      gone_ = true;
      Signal();
      if (!returnAs_.empty() && loop_) {
        returnTimer_ = std::make_unique<platform::Timer>(*loop_, static_cast<int>(returnDelay_.count()));
        // The callback takes the mutex itself, so it must not run inside a call that already holds
        // it.
        returnTimer_->SetOnTimer([this] {
          std::lock_guard inner(mutex_);
          // Switched off on the first tick, so the tuner returns once per reset.
          returnTimer_->SetEnabled(false);
          // From here Vanish, Replug and a further reset act on the new name.
          tunerNode_ = "/dev/" + returnAs_;
          nodes_[tunerNode_] = Kind::Tuner;
          gone_ = false;
          LinkSysfs(returnAs_);
        });
      }
      return 0;
    }
    case Kind::Tuner: break;
  }
  // Tested after the kinds, so the USB node can still be reset while the tuner is gone.
  if (gone_) return ENODEV;
  return TunerIoctl(lock, d, request, arg);
}

int FakeV4l2::TunerIoctl(std::unique_lock<std::mutex>& lock, Descriptor& d, unsigned long request, void* arg) {
  // Converted on each call because the unit depends on the spec.
  const uint32_t fmLow = ToUnits(kFmLow), fmHigh = ToUnits(kFmHigh);
  const uint32_t amLow = ToUnits(kAmLow), amHigh = ToUnits(kAmHigh);
  switch (request) {
    case VIDIOC_QUERYCAP: {
      auto* cap = static_cast<v4l2_capability*>(arg);
      *cap = {};
      std::strcpy(reinterpret_cast<char*>(cap->driver), "fake");
      cap->device_caps = V4L2_CAP_RADIO | V4L2_CAP_TUNER | (spec_.rds ? V4L2_CAP_RDS_CAPTURE | V4L2_CAP_READWRITE : 0);
      // V4L2_CAP_DEVICE_CAPS tells the caller that the device_caps field is filled in.
      cap->capabilities = cap->device_caps | V4L2_CAP_DEVICE_CAPS;
      return 0;
    }
    case VIDIOC_G_TUNER: {
      auto* t = static_cast<v4l2_tuner*>(arg);
      // Read before the struct is cleared, which would wipe the index.
      if (t->index != 0) return EINVAL;
      *t = {};
      std::strcpy(reinterpret_cast<char*>(t->name), "FM/AM");
      t->type = V4L2_TUNER_RADIO;
      t->capability = V4L2_TUNER_CAP_STEREO | (spec_.lowUnits ? V4L2_TUNER_CAP_LOW : 0) |
                      (spec_.hwSeek ? V4L2_TUNER_CAP_HWSEEK_BOUNDED : 0) |
                      (spec_.rds ? V4L2_TUNER_CAP_RDS | V4L2_TUNER_CAP_RDS_BLOCK_IO : 0) |
                      (spec_.amBand ? V4L2_TUNER_CAP_FREQ_BANDS : 0);
      // With AM offered, the range runs from the bottom of AM to the top of FM, including the gap
      // between the bands.
      t->rangelow = spec_.amBand ? amLow : fmLow;
      t->rangehigh = fmHigh;
      t->audmode = audmode_;
      const SimStation* s = StationAt(ToHz(units_));
      // Scales a percentage to V4L2's 0 to 65535, so 50 becomes 32767.
      t->signal = s ? static_cast<int32_t>(s->Signal * 65535 / 100) : 0;
      // Stereo needs both a stereo station and a tuner set to stereo; with no station it reports
      // mono.
      t->rxsubchans = s && s->Stereo && audmode_ == V4L2_TUNER_MODE_STEREO ? V4L2_TUNER_SUB_STEREO : V4L2_TUNER_SUB_MONO;
      return 0;
    }
    case VIDIOC_S_TUNER: {
      auto* t = static_cast<v4l2_tuner*>(arg);
      if (t->index != 0) return EINVAL;
      audmode_ = t->audmode;
      return 0;
    }
    case VIDIOC_ENUM_FREQ_BANDS: {
      auto* b = static_cast<v4l2_frequency_band*>(arg);
      const uint32_t index = b->index;
      // Band 0 is FM and band 1 is AM, if offered. EINVAL past the last one is what ends a
      // caller's enumeration.
      if (b->tuner != 0 || index >= (spec_.amBand ? 2u : 1u)) return EINVAL;
      *b = {};
      b->index = index;
      b->type = V4L2_TUNER_RADIO;
      b->capability = spec_.lowUnits ? V4L2_TUNER_CAP_LOW : 0;
      b->rangelow = index == 0 ? fmLow : amLow;
      b->rangehigh = index == 0 ? fmHigh : amHigh;
      b->modulation = index == 0 ? V4L2_BAND_MODULATION_FM : V4L2_BAND_MODULATION_AM;
      return 0;
    }
    case VIDIOC_G_FREQUENCY: {
      auto* f = static_cast<v4l2_frequency*>(arg);
      if (f->tuner != 0) return EINVAL;
      f->type = V4L2_TUNER_RADIO;
      f->frequency = units_;
      return 0;
    }
    case VIDIOC_S_FREQUENCY: {
      auto* f = static_cast<v4l2_frequency*>(arg);
      // A wrong tuner or type leaves the frequency as it was.
      if (f->tuner != 0 || f->type != V4L2_TUNER_RADIO) return EINVAL;
      // The kernel clamps into the tuner's range.
      units_ = std::clamp(f->frequency, spec_.amBand ? amLow : fmLow, fmHigh);
      return 0;
    }
    case VIDIOC_S_HW_FREQ_SEEK: {
      if (!spec_.hwSeek) return ENOTTY;
      // A seek needs a blocking descriptor, so a caller that opened with O_NONBLOCK has to use
      // SetNonBlocking first.
      if (d.nonBlocking) return EAGAIN;
      return Seek(lock, *static_cast<v4l2_hw_freq_seek*>(arg));
    }
    case VIDIOC_QUERYCTRL: {
      auto* q = static_cast<v4l2_queryctrl*>(arg);
      // Saved before the struct is cleared. The clearing also leaves the minimum at 0.
      const uint32_t id = q->id;
      if (id == V4L2_CID_AUDIO_MUTE && spec_.muteControl) {
        *q = {};
        q->id = id;
        q->type = V4L2_CTRL_TYPE_BOOLEAN;
        q->maximum = 1;
        q->step = 1;
        return 0;
      }
      if (id == V4L2_CID_AUDIO_VOLUME && spec_.volumeControl) {
        *q = {};
        q->id = id;
        q->type = V4L2_CTRL_TYPE_INTEGER;
        q->maximum = 15;
        q->step = 1;
        q->default_value = 12;
        return 0;
      }
      return EINVAL;
    }
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL: {
      auto* c = static_cast<v4l2_control*>(arg);
      const bool mute = c->id == V4L2_CID_AUDIO_MUTE && spec_.muteControl;
      const bool volume = c->id == V4L2_CID_AUDIO_VOLUME && spec_.volumeControl;
      // A control the spec leaves out is refused for reading and writing alike, matching
      // VIDIOC_QUERYCTRL. A volume written is held to the 0 to 15 announced there, so 20 is stored
      // as 15.
      if (!mute && !volume) return EINVAL;
      if (request == VIDIOC_G_CTRL)
        c->value = mute ? muted_ : volume_;
      else if (mute)
        muted_ = c->value != 0;
      else
        volume_ = std::clamp(c->value, 0, 15);
      return 0;
    }
    default: return ENOTTY;
  }
}

// The next station up or down in the band tuned, without wrapping;
// ENODATA when there is none before the band's end.
int FakeV4l2::Seek(std::unique_lock<std::mutex>& lock, v4l2_hw_freq_seek& seek) {
  // Waiting frees the mutex, so other threads can still call in, Release() among them. The start
  // frequency is read afterwards and so includes any change made meanwhile.
  if (hang_) released_.wait(lock, [this] { return released; });
  const int64_t from = ToHz(units_);
  const bool fm = IsFm(from);
  const int64_t low = fm ? kFmLow : kAmLow, high = fm ? kFmHigh : kAmHigh;
  std::optional<int64_t> best;
  for (const SimStation& s : stations_.Stations) {
    const int64_t at = RadioUnitsToHz(s.Frequency);
    // Passes over stations of the other band, those outside the band limits and those with a
    // signal below 50.
    if (IsFm(at) != fm || at < low || at > high || s.Signal < 50) continue;
    // The 10 kHz margin keeps the seek from finding the station it starts on: upward from 101.1
    // MHz, only those above 101.11 MHz count.
    const bool ahead = seek.seek_upward ? at > from + 10'000 : at < from - 10'000;
    // Keeps the nearest one, so the table needs no order. Upward from 90 MHz, 95.5 replaces 101.1.
    if (ahead && (!best || (seek.seek_upward ? at < *best : at > *best))) best = at;
  }
  // Logged whether or not a station was found, so a test can see when a waiting seek came back.
  Record("answer VIDIOC_S_HW_FREQ_SEEK");
  // The tuner stays on its old frequency when nothing is found.
  if (!best) return ENODATA;
  units_ = ToUnits(*best);
  return 0;
}

}  // namespace dw::test
