/*
 * Writes the header fields in file order into one string, each number split into bytes by a single
 * helper, and then appends the samples.
 */
#include "playback/speech/WavBuffer.h"

namespace dw {
namespace {

// Shifting gives the same bytes on any host: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MakeWav(std::string_view pcm, uint32_t sampleRate, uint16_t channels) {
  constexpr uint16_t kBitsPerSample = 16;
  const uint32_t blockAlign = channels * kBitsPerSample / 8;
  const auto dataSize = static_cast<uint32_t>(pcm.size());
  std::string wav;
  wav.reserve(kWavHeaderSize + pcm.size());
  wav += "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
  PutLittleEndian(wav, 36 + dataSize, 4);
  wav += "WAVEfmt ";
  PutLittleEndian(wav, 16, 4);  // the size of the format block
  PutLittleEndian(wav, 1, 2);   // PCM
  PutLittleEndian(wav, channels, 2);
  PutLittleEndian(wav, sampleRate, 4);
  PutLittleEndian(wav, sampleRate * blockAlign, 4);
  PutLittleEndian(wav, blockAlign, 2);
  PutLittleEndian(wav, kBitsPerSample, 2);
  wav += "data";
  PutLittleEndian(wav, dataSize, 4);
  wav.append(pcm);
  return wav;
}

}  // namespace dw
