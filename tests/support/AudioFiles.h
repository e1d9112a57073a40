#pragma once
// Short audio files for player tests, made at test time: WAV written here,
// MP3 and Ogg by sox (started with an argument vector, no shell).
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace dw::test {

// A 16-bit mono PCM WAV of a quiet 440 Hz tone.
inline std::string WavBytes(int32_t milliseconds, int32_t rate = 8000) {
  const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(rate) * milliseconds / 1000);
  const uint32_t data = samples * 2;
  std::string b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&b](uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  b += "RIFF";
  u32(36 + data);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(data);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(2000 * std::sin(2 * M_PI * 440 * i / rate))));
  return b;
}

// Runs sox to make a tone file (the format from the name's extension);
// false when sox is missing or fails.
inline bool SoxTone(const std::string& path, int32_t seconds, int32_t rate = 44100) {
  std::vector<std::string> args = {"sox", "-n", "-r", std::to_string(rate), path, "synth",
                                   std::to_string(seconds), "sine", "440"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dw::test
