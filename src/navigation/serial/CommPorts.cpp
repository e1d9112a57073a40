#include "navigation/serial/CommPorts.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <utility>

#include "navigation/serial/ComDeviceNames.h"
#include "navigation/serial/CommErrors.h"
#include "navigation/serial/CommSettingsText.h"
#include "navigation/serial/TermiosDevice.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

SerialState& Serial() { return app().navigation.serial; }

bool InRange(int32_t port) { return port >= 1 && port <= kCommPortCount; }

int32_t OutOfRange(const char* operation) {
  CommLastError() = {kCommPortOutOfRange, operation, kCommPortOutOfRangeText};
  return kCommPortOutOfRange;
}

// Runs an operation's body; a fault nobody expected inside it is recorded
// under the operation's bare name and answered as a failure (-1 for a read,
// else the code).
template <class Body>
int32_t Guarded(const char* operation, bool countsBytes, Body&& body) {
  int32_t code = EIO;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    code = ENOMEM;
  } catch (...) {
  }
  SetCommError(operation, code);
  return countsBytes ? -1 : code;
}

std::unique_ptr<SerialDevice> MakeDevice(const std::string& path) {
  SerialState& s = Serial();
  for (const auto& [prefix, maker] : s.DeviceKinds)
    if (path.size() >= prefix.size() && text::IEquals(std::string_view(path).substr(0, prefix.size()), prefix))
      return maker(s.LineControl);
  return std::make_unique<TermiosDevice>(s.LineControl);
}

// Closes the port's device: the port is then not open, whatever the close
// answered (a descriptor is gone after any close). Answers the close's code.
int ReleaseDevice(CommPortState& p) {
  const int code = p.Device ? p.Device->Close() : 0;
  p.Device.reset();
  p.Handle = -1;
  p.PortIsOpen = false;
  return code;
}

// A device that is gone is let go; its settings stay, so the next read
// opens it again once it is back.
void LoseDevice(int32_t port) {
  const CommErrorRecord& why = CommLastError();
  WriteDebugLog("Serial port " + std::to_string(port) + " lost its device (" + why.Source + ": " + why.ErrorText +
                "); the next read opens it again");
  ReleaseDevice(CommPort(port));
}

// The end of the data, or a device that went away under an open descriptor.
bool DeviceGone(int code) { return code == 0 || code == EIO || code == ENXIO || code == ENODEV; }

std::optional<SerialLine> LineOf(int16_t line) {
  switch (line) {
    case kCommLineBreak: return SerialLine::Break;
    case kCommLineDtr: return SerialLine::Dtr;
    case kCommLineRts: return SerialLine::Rts;
    default: return std::nullopt;
  }
}

}  // namespace

std::string CommPortName(int32_t port) { return "\\\\.\\COM" + std::to_string(port); }

CommPortState& CommPort(int32_t port) { return Serial().CommPorts.at(static_cast<size_t>(port)); }

CommErrorRecord& CommLastError() { return Serial().CommLastError; }

void AddSerialDeviceKind(const std::string& prefix, SerialDeviceMaker maker) {
  Serial().DeviceKinds[prefix] = std::move(maker);
}

int32_t CommOpen(int32_t port, const std::string& device, const std::string& settings) {
  if (!InRange(port)) return OutOfRange("CommOpen");
  return Guarded("CommOpen", false, [&]() -> int32_t {
    CommPortState& p = CommPort(port);
    // Kept even when the port proves to be in use.
    p.Settings = settings;
    if (p.PortIsOpen) {
      CommLastError() = {-1, "CommOpen", "Port in use."};
      return -1;
    }
    const std::string path = ComDevicePath(device);
    std::unique_ptr<SerialDevice> opened = MakeDevice(path);
    if (const int code = opened->Open(path)) {
      p.Handle = -1;
      SetCommError("CommOpen (CreateFile)", code);
      CommLastError().Logged = opened->LogsOpenFailures();
      return code;
    }
    p.Device = std::move(opened);
    p.Handle = p.Device->Handle();
    p.PortIsOpen = true;
    ++p.Opens;
    // From here a failing step leaves the port open until CommClose. The
    // driver's queues have their own size, and no time-outs are set: the
    // device never blocks and a read takes only what waits.
    if (const int code = p.Device->Purge()) return SetCommError("CommOpen (PurgeComm)", code);
    if (const int code = p.Device->GetState(p.Dcb)) return SetCommError("CommOpen (GetCommState)", code);
    if (const int code = BuildLineSettings(settings, p.Dcb)) return SetCommError("CommOpen (BuildCommDCB)", code);
    if (const int code = p.Device->SetState(p.Dcb)) return SetCommError("CommOpen (SetCommState)", code);
    return 0;
  });
}

namespace {

// Reads at most maxCount waiting bytes onto the end of buffer (a byte
// vector or a string); on failure or when none wait it is left as it was.
template <class Buffer>
int32_t ReadOnto(int32_t port, Buffer& buffer, int32_t maxCount) {
  const size_t before = buffer.size();
  if (!InRange(port)) {
    OutOfRange("CommRead");
    return -1;
  }
  const int32_t result = Guarded("CommRead", true, [&]() -> int32_t {
    CommPortState& p = CommPort(port);
    if (!p.Settings.empty() && !p.PortIsOpen) CommOpen(port, CommPortName(port), p.Settings);
    if (!p.PortIsOpen) {
      SetCommError("CommRead (ClearCommError)", EBADF);
      return -1;
    }
    int32_t queued = 0;
    if (const int code = p.Device->Queued(queued)) {
      SetCommError("CommRead (ClearCommError)", code);
      LoseDevice(port);
      return -1;
    }
    if (std::min(queued, maxCount) <= 0) {
      if (!p.Device->HungUp()) return 0;
      SetCommErrorEx("CommRead (ReadFile)", EIO, p);
      LoseDevice(port);
      return -1;
    }
    // A terminal counts only what its line discipline holds (4 KiB); the
    // rest waits in the port's own buffer and moves up as room is made.
    // Asking again after each read takes all of it, up to maxCount.
    int32_t total = 0;
    while (queued > 0 && total < maxCount) {
      const int32_t count = std::min(queued, maxCount - total);
      const size_t at = before + static_cast<size_t>(total);
      buffer.resize(at + static_cast<size_t>(count));
      int32_t got = 0;
      const int code = p.Device->Read(reinterpret_cast<uint8_t*>(buffer.data() + at), count, got);
      if (code != 0 || got <= 0) {
        buffer.resize(at);
        if (total > 0) break;  // what was read stands; trouble shows on the next read
        // Gone again before the read: nothing waits after all.
        if (code == EAGAIN || code == EINTR) return 0;
        SetCommErrorEx("CommRead (ReadFile)", code == 0 ? EIO : code, p);
        if (DeviceGone(code)) LoseDevice(port);
        return -1;
      }
      buffer.resize(at + static_cast<size_t>(got));
      total += got;
      // Less than the driver counted: nothing more waits after all.
      if (got < count || p.Device->Queued(queued) != 0) break;
    }
    return total;
  });
  // A read that failed part-way adds no bytes.
  if (result <= 0) buffer.resize(before);
  return result;
}

}  // namespace

int32_t CommRead(int32_t port, std::vector<uint8_t>& buffer, int32_t maxCount) {
  buffer.clear();
  return ReadOnto(port, buffer, maxCount);
}

int32_t CommReadAppend(int32_t port, std::string& buffer, int32_t maxCount) {
  return ReadOnto(port, buffer, maxCount);
}

int32_t CommClose(int32_t port) {
  if (!InRange(port)) return OutOfRange("CommClose");
  return Guarded("CommClose", false, [&]() -> int32_t {
    CommPortState& p = CommPort(port);
    if (!p.PortIsOpen) return 0;
    if (const int code = ReleaseDevice(p)) return SetCommError("CommClose (CloseHandle)", code);
    p.Settings.clear();
    return 0;
  });
}

int32_t CommSetLine(int32_t port, int16_t line, bool on) {
  if (!InRange(port)) return OutOfRange("CommSetLine");
  return Guarded("CommSetLine", false, [&]() -> int32_t {
    const std::optional<SerialLine> which = LineOf(line);
    CommPortState& p = CommPort(port);
    const int code = !which ? EINVAL : !p.PortIsOpen ? EBADF : p.Device->SetLine(*which, on);
    return code == 0 ? 0 : SetCommError("CommSetLine (EscapeCommFunction)", code);
  });
}

}  // namespace dw
