// The reset of a USB radio tuner: the kernel is asked to reset the USB
// device the tuner's node belongs to. It unbinds and binds the driver again,
// so the node goes away and comes back, maybe under another number.
#include <fcntl.h>
#include <linux/usbdevice_fs.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/loop/EventLoop.h"
#include "radio/device/V4l2Io.h"
#include "radio/device/V4l2RadioDevice.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

struct UsbDevice {
  std::string path;  // the USB device's folder in the kernel's device tree
  int bus = 0;
  int device = 0;
};

std::optional<int> ReadNumber(const fs::path& file) {
  std::ifstream in(file);
  int value = 0;
  if (!(in >> value) || value <= 0 || value > 999) return std::nullopt;
  return value;
}

// The USB device a video4linux node (radio0) belongs to: its device folder
// is the USB interface; the first folder above it that tells a bus and a
// device number is the USB device.
std::optional<UsbDevice> UsbDeviceOf(const std::string& sysfs, const std::string& name) {
  std::error_code ec;
  fs::path dir = fs::canonical(fs::path(sysfs) / "class/video4linux" / name / "device", ec);
  if (ec) return std::nullopt;
  const fs::path root = fs::canonical(sysfs, ec);
  // The device tree is a few dozen levels deep at most.
  for (int depth = 0; depth < 64 && !dir.empty() && dir != dir.root_path() && dir != root; ++depth) {
    const std::optional<int> bus = ReadNumber(dir / "busnum");
    const std::optional<int> device = ReadNumber(dir / "devnum");
    if (bus && device) return UsbDevice{dir.string(), *bus, *device};
    dir = dir.parent_path();
  }
  return std::nullopt;
}

std::string UsbNode(const UsbDevice& usb) {
  char path[64];
  std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", usb.bus, usb.device);
  return path;
}

// The radio nodes the kernel lists now, by name.
std::vector<std::string> RadioNames(const std::string& sysfs) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysfs) / "class/video4linux", ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("radio", 0) == 0 && names.size() < 64) names.push_back(name);
  }
  return names;
}

std::string NameOf(const std::string& node) { return fs::path(node).filename().string(); }

}  // namespace

bool V4l2RadioDevice::Reset() {
  if (seeking_ || hung_) {
    WriteDebugLog("Radio: the tuner is busy with a seek: not reset");
    return false;
  }
  std::string node = node_;
  if (node.empty()) node = FindRadioNode(*io_);
  const std::optional<UsbDevice> usb = node.empty() ? std::nullopt : UsbDeviceOf(io_->SysfsRoot(), NameOf(node));
  if (!usb) {
    WriteDebugLog("Radio: the tuner " + (node.empty() ? std::string("device") : node) +
                  " is no USB device: not reset");
    return false;
  }
  const int usbFd = io_->Open(UsbNode(*usb), O_WRONLY);
  if (usbFd < 0) {
    WriteDebugLog("ERROR: Radio: USBDEVFS_RESET: " + UsbNode(*usb) + ": " + std::strerror(-usbFd));
    return false;
  }
  const bool wasOpen = fd_ >= 0;
  if (wasOpen) CloseNow();
  const int err = io_->Ioctl(usbFd, USBDEVFS_RESET, nullptr);
  io_->Close(usbFd);
  if (err != 0) {
    WriteDebugLog("ERROR: Radio: USBDEVFS_RESET: " + UsbNode(*usb) + ": " + std::strerror(err));
    if (wasOpen) Open();
    return false;
  }
  return WaitForResetNode(usb->path);
}

// Waits, letting the loop run, for a radio node of the same USB device and
// opens it.
bool V4l2RadioDevice::WaitForResetNode(const std::string& usbDevice) {
  const std::shared_ptr<bool> alive = alive_;
  const platform::SteadyTime start = Now();
  for (;;) {
    for (const std::string& name : RadioNames(io_->SysfsRoot())) {
      const std::optional<UsbDevice> usb = UsbDeviceOf(io_->SysfsRoot(), name);
      if (usb && usb->path == usbDevice && OpenNode("/dev/" + name, false)) return true;
    }
    if (Now() - start >= kResetLimit) break;
    if (loop_) {
      loop_->PumpFor(std::chrono::milliseconds(100), std::chrono::milliseconds(50));
      if (!*alive) return false;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (fd_ >= 0) return true;  // opened meanwhile by a command the wait let in
  }
  WriteDebugLog("Radio: the tuner did not come back within " + std::to_string(kResetLimit.count()) +
                " s of its reset");
  return false;
}

}  // namespace dw
