#pragma once
// What the real program makes heard, caught as a WAV file: mpv.conf lines
// that send the sound of every mpv the program opens (the player's and the
// speech's) to one file in place of the null output, and a comparison of
// two such sounds by their loudness over time. Two syntheses of one text
// differ in a few samples from run to run, so sounds are compared by how
// long they last and how loud each 50 ms of them is, not byte for byte.
//
//   options: mpv.conf gets HeardSoundConf(p.File("heard.wav"))
//   auto spoken = FinishedHeardSound(p.File("heard.wav"));   // once written whole
//   EXPECT_TRUE(SoundsAlike(*spoken, *reference));
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dw::test {

// mpv.conf lines after the launcher's "ao=null": the sound goes to file (a
// WAV mpv writes anew each time it opens its output, as fast as it can).
inline std::string HeardSoundConf(const std::string& file) { return "ao=pcm\nao-pcm-file=" + file + "\n"; }

struct HeardSound {
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // the first channel
};

// The sound of a WAV mpv has finished: its 16-bit samples once the data
// size in the header (written when mpv closes its output) covers the data
// that follow; nothing while it is still being written or is no such WAV.
inline std::optional<HeardSound> HeardSoundOf(const std::string& bytes) {
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  HeardSound sound;
  uint32_t channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= bytes.size()) {
      channels = u16(body + 2);
      sound.rate = u32(body + 4);
      bits = u16(body + 14);
    } else if (bytes.compare(at, 4, "data") == 0) {
      if (channels == 0 || bits != 16 || size == 0 || size != bytes.size() - body) return std::nullopt;
      const size_t frame = 2 * channels;
      for (size_t s = body; s + frame <= bytes.size(); s += frame) sound.samples.push_back(static_cast<int16_t>(u16(s)));
      return sound;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// The sound in file once mpv has written it whole (at most limit).
inline std::optional<HeardSound> FinishedHeardSound(const std::string& file,
                                                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (std::optional<HeardSound> sound = HeardSoundOf(bytes)) return sound;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// How loud each 50 ms of the sound is (root mean square).
inline std::vector<double> LoudnessOver50Ms(const HeardSound& sound) {
  std::vector<double> loudness;
  const size_t window = std::max<size_t>(1, sound.rate / 20);
  for (size_t start = 0; start + window <= sound.samples.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    loudness.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return loudness;
}

// Whether two sounds say the same: as long (to 50 ms) and, 50 ms by 50 ms,
// as loud to within a tenth of the louder one's peak; silence is like no
// other sound.
inline bool SoundsAlike(const HeardSound& a, const HeardSound& b) {
  const std::vector<double> la = LoudnessOver50Ms(a), lb = LoudnessOver50Ms(b);
  if (a.rate != b.rate || la.empty() || lb.empty()) return false;
  if ((la.size() > lb.size() ? la.size() - lb.size() : lb.size() - la.size()) > 1) return false;
  const double peak = std::max(*std::max_element(la.begin(), la.end()), *std::max_element(lb.begin(), lb.end()));
  if (peak < 100) return false;
  for (size_t i = 0; i < std::min(la.size(), lb.size()); ++i)
    if (std::abs(la[i] - lb[i]) > peak / 10) return false;
  return true;
}

}  // namespace dw::test
