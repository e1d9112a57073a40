#pragma once
// Reads a text file one line at a time with a cap on each line, so that a
// huge or damaged file costs neither memory nor time beyond what is read.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace dw {

inline constexpr size_t kSatelliteLineCap = 64 * 1024;

class CappedLineReader {
 public:
  // Opens the file; IsOpen() is false when it cannot be read.
  explicit CappedLineReader(const std::string& path, size_t cap = kSatelliteLineCap);
  bool IsOpen() const { return file_ != nullptr; }
  // The next line, decoded (UTF-8, else Windows-1252), without its end (CR
  // LF, CR or LF); a line longer than the cap keeps its first cap bytes
  // (ending on a whole character). nullopt at the end of the file.
  std::optional<std::string> Next();
  // The line just read was longer than the cap.
  bool LastWasCut() const { return cut_; }
  // Lines read so far.
  size_t LineNumber() const { return lines_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  size_t cap_;
  size_t lines_ = 0;
  bool cut_ = false;
  bool atStart_ = true;
};

}  // namespace dw
