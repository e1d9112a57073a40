#include "navigation/serial/ReplayDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "navigation/serial/SerialState.h"
#include "platform/Runtime.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The lines of a file, at LF, CR LF or CR; blank lines are no lines.
std::vector<std::string_view> ReplayFileLines(std::string_view content) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    if (end > start) lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsRmcLine(std::string_view line) {
  const std::string_view id = line.substr(0, line.find(','));
  return id.size() >= 4 && id.front() == '$' && text::IEquals(id.substr(id.size() - 3), "RMC");
}

// A control byte other than tab, CR and LF marks a file that is no text.
bool LooksBinary(std::string_view content) {
  return std::any_of(content.begin(), content.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
  });
}

platform::SteadyTime ReplayClockNow() {
  return app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
}

// Logs a line about a replay file once a run.
void LogReplayFileOnce(const std::string& path, const std::string& what, const std::string& line) {
  auto& logged = app().navigation.serial.ReplayFilesLogged;
  // The files are named by settings, a few at most; the bound keeps a
  // settings loop from growing the set.
  if (logged.size() >= 256) return;
  if (!logged.insert(path + '\n' + what).second) return;
  WriteDebugLog(line);
}

// The file named after the prefix: absolute, or under the config folder.
std::string ReplayFilePath(std::string_view name) {
  std::string path = paths::ToSlashes(text::TrimSpaces(name.substr(std::strlen(kReplayDevicePrefix))));
  if (path.empty()) return path;
  if (path.front() != '/') path = ConfigPath(path);
  if (auto found = paths::Resolve(path)) return *found;
  return path;
}

// Reads the whole file when it is an ordinary file within the size bound;
// the errno of the failure otherwise.
int ReadReplayFile(const std::string& path, std::string& content, std::string& why) {
  if (path.empty()) {
    why = "no file is named after \"sim:\"";
    return ENOENT;
  }
  if (!paths::FileExists(path)) {
    why = paths::FolderExists(path) ? path + " is a folder, not a file" : "the file " + path + " does not exist";
    return ENOENT;
  }
  const platform::RegularFile file(path);
  if (!file.IsOpen()) {
    const bool notRegular = file.GetStatus() == platform::RegularFile::Status::NotRegular;
    why = notRegular ? "the file " + path + " is not an ordinary file"
                     : "the file " + path + " cannot be opened (" + std::string(std::strerror(file.OpenErrno())) + ")";
    return notRegular ? EINVAL : EACCES;
  }
  if (file.Size() > kMaxReplayFileBytes) {
    why = "the file " + path + " is larger than " + std::to_string(kMaxReplayFileBytes >> 20) + " MB";
    return EFBIG;
  }
  content = file.ReadAt(0, static_cast<size_t>(file.Size()));
  if (content.size() != file.Size()) {
    why = "the file " + path + " cannot be read";
    return EIO;
  }
  return 0;
}

class ReplayDevice final : public SerialDevice {
 public:
  int Open(const std::string& name) override {
    const std::string path = ReplayFilePath(name);
    std::string content, why;
    int code = ReadReplayFile(path, content, why);
    std::optional<std::vector<std::string>> seconds;
    if (code == 0) {
      seconds = ReplaySeconds(content, why);
      if (!seconds) {
        why = "the file " + path + " " + why;
        code = ENODATA;
      }
    }
    if (code != 0) {
      LogReplayFileOnce(path, why,
                        "WARNING! Simulated device: " + why + ", so the port of \"" + name + "\" gives no data");
      return code;
    }
    LogReplayFileOnce(path, "replay",
                      "Simulated device: replaying " + path + ", " + std::to_string(seconds->size()) +
                          " seconds of data, then again from the start");
    seconds_ = std::move(*seconds);
    openedAt_ = ReplayClockNow();
    released_ = 0;
    next_ = 0;
    queue_.clear();
    taken_ = 0;
    return 0;
  }
  // Drops what was queued and not read; the second due at the open is only
  // queued by the first look after it, so the open's purge keeps it.
  int Purge() override {
    queue_.clear();
    taken_ = 0;
    return 0;
  }
  int GetState(LineSettings& line) override {
    line = line_;
    return 0;
  }
  int SetState(const LineSettings& line) override {
    line_ = line;
    return 0;
  }
  int Queued(int32_t& bytes) override {
    Release();
    bytes = static_cast<int32_t>(queue_.size() - taken_);
    return 0;
  }
  bool HungUp() override { return false; }
  int Read(uint8_t* into, int32_t count, int32_t& got) override {
    Release();
    const size_t n = std::min(queue_.size() - taken_, static_cast<size_t>(std::max<int32_t>(count, 0)));
    std::memcpy(into, queue_.data() + taken_, n);
    taken_ += n;
    if (taken_ == queue_.size()) {
      queue_.clear();
      taken_ = 0;
    }
    got = static_cast<int32_t>(n);
    return 0;
  }
  int Close() override {
    seconds_.clear();
    queue_.clear();
    taken_ = 0;
    return 0;
  }
  // No wire: the modem lines are always set as asked.
  int SetLine(SerialLine, bool) override { return 0; }
  uint32_t TakeErrorFlags() override { return 0; }
  int Handle() const override { return -1; }
  bool LogsOpenFailures() const override { return true; }

 private:
  // Queues every second that is due by now: the first at the open, then
  // one a second. Seconds nobody read beyond the queue's bound are skipped.
  void Release() {
    if (seconds_.empty()) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(ReplayClockNow() - openedAt_);
    const uint64_t due = static_cast<uint64_t>(std::max<int64_t>(elapsed.count(), 0)) + 1;
    if (due - released_ > kReplayQueuedSeconds) {
      const uint64_t skipped = due - released_ - kReplayQueuedSeconds;
      next_ = (next_ + skipped) % seconds_.size();
      released_ += skipped;
    }
    for (; released_ < due; ++released_) {
      queue_ += seconds_[next_];
      next_ = (next_ + 1) % seconds_.size();
    }
  }

  std::vector<std::string> seconds_;
  LineSettings line_{4800, SerialParity::None, 8, SerialStopBits::One};
  platform::SteadyTime openedAt_{};
  uint64_t released_ = 0;  // seconds queued since the open
  size_t next_ = 0;        // the second of the file queued next
  std::string queue_;      // queued bytes; those before taken_ were read
  size_t taken_ = 0;
};

}  // namespace

std::optional<std::vector<std::string>> ReplaySeconds(std::string_view content, std::string& why) {
  if (LooksBinary(content)) {
    why = "holds binary data, not text lines";
    return std::nullopt;
  }
  const std::vector<std::string_view> lines = ReplayFileLines(content);
  if (lines.empty()) {
    why = "is empty";
    return std::nullopt;
  }
  const bool nmea = std::any_of(lines.begin(), lines.end(), IsRmcLine);
  std::vector<std::string> seconds;
  bool sawRmc = false;
  for (const std::string_view line : lines) {
    const bool rmc = nmea && IsRmcLine(line);
    // Each RMC begins a second; lines before the first one go out with it.
    if (seconds.empty() || !nmea || (rmc && sawRmc)) seconds.emplace_back();
    sawRmc = sawRmc || rmc;
    // A receiver ends its sentences CR LF; a sensor board its lines LF CR.
    seconds.back().append(line).append(line.front() == '$' ? "\r\n" : "\n\r");
  }
  return seconds;
}

std::unique_ptr<SerialDevice> MakeReplayDevice(std::shared_ptr<SerialLineControl>) {
  return std::make_unique<ReplayDevice>();
}

}  // namespace dw
