#pragma once
// A spoken text as a whole WAV file in memory (RIFF, PCM): mpv reads it
// through a stream of ours and finds its kind without being told.
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

inline constexpr size_t kWavHeaderSize = 44;

// The 44-byte header of a 16-bit little-endian PCM file, then the samples
// as given (pcm holds whole 16-bit samples, channels interleaved).
std::string MakeWav(std::string_view pcm, uint32_t sampleRate, uint16_t channels);

}  // namespace dw
