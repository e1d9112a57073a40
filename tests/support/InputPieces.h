#pragma once
// One input cut into the pieces a reader receives one at a time (one read
// of a serial port, one wake of a device), at bytes the input itself
// chooses: its first byte is the cut mark, and the rest is cut at each
// byte equal to it, the marks dropped. So "|ab|c" is "ab" then "c", and an
// input whose mark never comes again is one piece. Fuzz targets of readers
// that keep state across reads feed their input this way, so that split
// messages are fuzzed too; tests use it to cut a stream anywhere.
#include <string>
#include <string_view>
#include <vector>

namespace dw::test {

inline std::vector<std::string_view> InputPieces(std::string_view input) {
  std::vector<std::string_view> pieces;
  if (input.empty()) return pieces;
  const char mark = input.front();
  std::string_view rest = input.substr(1);
  while (true) {
    const size_t at = rest.find(mark);
    pieces.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    rest.remove_prefix(at + 1);
  }
}

// The stream as an input of InputPieces, cut every size bytes (0: the
// whole stream one piece), with a mark the stream does not hold; "" when
// it holds every byte value.
inline std::string PiecesInput(std::string_view stream, size_t size) {
  bool used[256] = {};
  for (unsigned char c : stream) used[c] = true;
  int mark = 0;
  while (mark < 256 && used[mark]) ++mark;
  if (mark == 256) return "";
  std::string out(1, static_cast<char>(mark));
  for (size_t i = 0; i < stream.size(); ++i) {
    if (size != 0 && i != 0 && i % size == 0) out += static_cast<char>(mark);
    out += stream[i];
  }
  return out;
}

}  // namespace dw::test
