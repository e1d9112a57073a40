#pragma once
// The channel rasters: AM 530 to 1710 kHz in 10 kHz steps, wrapping round;
// FM in 100 kHz steps with "allowallfreqs", else on the odd tenths of a MHz
// (f mod 20 = 10), between the band's ends.
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

constexpr int32_t kAmLowest = 530;
constexpr int32_t kAmHighest = 1710;

struct FineStepResult {
  int32_t frequency;
  // False when the band's end stopped the step (only with noWrap).
  bool moved;
};

// The next channel up (or down) from `from`; past the FM band's end it wraps
// to the other end, or with noWrap stays on the last channel inside.
FineStepResult FineStep(int32_t from, bool up, bool noWrap, bool allowAll, int32_t fmMin, int32_t fmMax);
// 1 MHz up or down, wrapping at the FM band's ends whatever the band.
int32_t MegahertzStep(int32_t from, bool up, int32_t fmMin, int32_t fmMax);

// The frequency in MHz as the locale writes it: 10110 "101.1" (or "101,1").
std::string MegahertzInLocale(int32_t frequency, bool decimalComma);
// The "frequence" label: AM (1710 and below) in kHz as a whole number, FM in
// MHz with two decimals and the locale's separator: 8750 "87.50".
std::string FrequenceText(int32_t frequency, bool decimalComma);
// What the HD Radio receiver is told to tune: "1010 AM", "101.1 FM".
std::string HDTuneText(int32_t frequency, bool decimalComma);
// The frequency a caption shows: every "," and "." removed, the rest read
// as a number and rounded; 0 when it holds none, nullopt when it does not
// fit 16 bits.
std::optional<int16_t> CaptionFrequency(std::string caption);
// "rtune"'s value: MHz when it holds the locale's decimal separator, else
// the radio's own units; nullopt for nothing to tune (empty, 0, no number).
std::optional<int32_t> TypedTuneFrequency(const std::string& value, bool decimalComma);

}  // namespace dw
