// A line reader with a cap per line for the satellite cache files.
#include "radio/satellite/CappedLineReader.h"

#include "platform/system/RegularFile.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A cut inside a UTF-8 sequence moves back to the character's start, so a
// valid line stays valid.
void CutOnCharacter(std::string& bytes) {
  size_t start = bytes.size();
  while (start > 0 && bytes.size() - start < 3 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
    --start;
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(bytes[start - 1]);
  const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (bytes.size() - (start - 1) < need) bytes.resize(start - 1);
}

// Opened as an ordinary file only: a FIFO in a list's place would hold the
// program.
std::FILE* OpenOrdinaryFile(const std::string& path) {
  platform::RegularFile file(path);
  if (!file.IsOpen()) return nullptr;
  std::FILE* stream = ::fdopen(file.Fd(), "rb");
  if (stream) file.Release();
  return stream;
}

}  // namespace

CappedLineReader::CappedLineReader(const std::string& path, size_t cap) : file_(OpenOrdinaryFile(path)), cap_(cap) {}

std::optional<std::string> CappedLineReader::Next() {
  if (!file_) return std::nullopt;
  std::FILE* f = file_.get();
  if (atStart_) {
    atStart_ = false;
    // A UTF-8 byte-order mark is no part of line 1.
    const int a = std::getc(f), b = a == 0xEF ? std::getc(f) : EOF, c = b == 0xBB ? std::getc(f) : EOF;
    if (!(a == 0xEF && b == 0xBB && c == 0xBF)) {
      std::rewind(f);
    }
  }
  std::string bytes;
  cut_ = false;
  int ch = std::getc(f);
  if (ch == EOF) return std::nullopt;
  for (; ch != EOF; ch = std::getc(f)) {
    if (ch == '\n') break;
    if (ch == '\r') {
      const int next = std::getc(f);
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      break;
    }
    if (bytes.size() < cap_)
      bytes.push_back(static_cast<char>(ch));
    else
      cut_ = true;
  }
  if (cut_) CutOnCharacter(bytes);
  ++lines_;
  return text::DecodeBytes(bytes);
}

}  // namespace dw
