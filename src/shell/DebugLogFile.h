#pragma once
// The open debug.txt: kept open while the log is on, so an entry costs one
// write() and no open or close. Each entry goes out whole in that one write
// with O_APPEND, so a crash right after an entry loses nothing already
// logged, and a line is never split by another writer.
#include <chrono>
#include <string>
#include <string_view>

namespace dw {

class DebugLogFile {
 public:
  // Whether the open file is still the one under its name is asked at most
  // this often: the question costs two system calls, each as much as the
  // entry's own write.
  static constexpr std::chrono::milliseconds kNameCheck{1000};

  explicit DebugLogFile(std::chrono::milliseconds nameCheck = kNameCheck) : nameCheck_(nameCheck) {}
  DebugLogFile(const DebugLogFile&) = delete;
  DebugLogFile& operator=(const DebugLogFile&) = delete;
  ~DebugLogFile() { Close(); }

  // Appends line to the file at path. The file is opened (created when
  // missing) on first use, and again when the path changed or the open file
  // was found to have no name any more (someone removed or replaced it; the
  // entries of the last name check interval then went to the old file).
  // Anything but an ordinary file (a folder, a pipe) is left alone and not
  // kept open; a failure loses the entry and nothing else. A line a full
  // disk cut short gets its line end before the next entry. Whoever removes
  // the file on purpose calls Close, and the next entry starts the new one.
  void Append(const std::string& path, std::string_view line);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Open(const std::string& path);
  // The open file is still the one its path names, asked once per interval.
  bool StillNamed();
  // Writes all of bytes; on a failure the file is closed (false).
  bool WriteAll(std::string_view bytes);

  std::chrono::milliseconds nameCheck_;
  std::chrono::steady_clock::time_point checked_;
  int fd_ = -1;
  std::string path_;
  // The open file's last line has no line end yet.
  bool endsMidLine_ = false;
};

}  // namespace dw
