/*
 * Does the arithmetic of channel steps and turns frequencies into text and back, in the radio's
 * units (AM in kHz, FM in 10 kHz). It keeps no state: the FM band's ends and the decimal separator
 * come in as arguments, and the caller does the tuning. The three texts for display or the HD
 * receiver share the MHz formatting, except that AM stays a plain number.
 */
#include "radio/TuningRaster.h"

#include <cstdio>
#include <cstdlib>

#include "shell/Numbers.h"

namespace dw {

FineStepResult FineStep(int32_t from, bool up, bool noWrap, bool allowAll, int32_t fmMin, int32_t fmMax) {
  // AM ignores noWrap, allowAll and the FM limits, so it reports a move even at its ends: 1710 up
  // gives 530.
  if (from <= kAmHighest) {
    const int32_t to = from + (up ? 10 : -10);
    if (up && to > kAmHighest) return {kAmLowest, true};
    if (!up && to < kAmLowest) return {kAmHighest, true};
    return {to, true};
  }
  if (allowAll) {
    const int32_t to = from + (up ? 10 : -10);
    const bool past = up ? to > fmMax : to < fmMin;
    if (!past) return {to, true};
    if (noWrap) return {from, false};
    return {up ? fmMin : fmMax, true};
  }
  // Onto the next odd tenth: from one a whole channel, from between two to
  // the nearer one on that side.
  const int32_t m = from % 20;
  // From 10110, m is 10 and up gives 10130; from 10100, m is 0, so up gives 10110 and down 10090.
  const int32_t to = up ? (m == 10 ? from + 20 : from + m + 10) : (m == 10 ? from - 20 : from - std::abs(m - 10));
  const bool past = up ? to > fmMax : to < fmMin;
  if (!past) return {to, true};
  // Undoes one channel: 10790 up against an end of 10800 reaches 10810 and comes back to 10790.
  if (noWrap) return {up ? to - 20 : to + 20, false};
  return {up ? fmMin : fmMax, true};
}

int32_t MegahertzStep(int32_t from, bool up, int32_t fmMin, int32_t fmMax) {
  // The excess is not carried over: 10750 up, with the band ending at 10800, lands on fmMin
  // itself.
  const int32_t to = from + (up ? 100 : -100);
  if (up && to > fmMax) return fmMin;
  if (!up && to < fmMin) return fmMax;
  return to;
}

// The frequency in MHz through a printf format, with the locale's separator.
std::string MegahertzFormatted(const char* format, int32_t frequency, bool decimalComma) {
  char text[32];
  std::snprintf(text, sizeof text, format, frequency / 100.0);
  std::string out = text;
  if (decimalComma)
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

std::string MegahertzInLocale(int32_t frequency, bool decimalComma) {
  return MegahertzFormatted("%g", frequency, decimalComma);
}

std::string FrequenceText(int32_t frequency, bool decimalComma) {
  if (frequency <= kAmHighest) return std::to_string(frequency);
  return MegahertzFormatted("%.2f", frequency, decimalComma);
}

std::string HDTuneText(int32_t frequency, bool decimalComma) {
  if (frequency < 8750) return std::to_string(frequency) + " AM";
  return MegahertzInLocale(frequency, decimalComma) + " FM";
}

std::optional<int16_t> CaptionFrequency(std::string caption) {
  std::erase_if(caption, [](char c) { return c == ',' || c == '.'; });
  return num::ToInt16(num::LeadingNumber(caption));
}

std::optional<int32_t> TypedTuneFrequency(const std::string& value, bool decimalComma) {
  if (value.empty()) return std::nullopt;
  const char separator = decimalComma ? ',' : '.';
  std::optional<int32_t> frequency;
  if (value.find(separator) != std::string::npos) {
    // Megahertz, read with "." as the decimal point whatever the locale.
    std::string mhz = value;
    for (char& c : mhz)
      if (c == ',') c = '.';
    frequency = num::ToInt32(num::LeadingNumber(mhz) * 100);
  } else {
    frequency = num::ToInt32(num::LeadingNumber(value));
  }
  // No range check here: RadioTune refuses negative or too large values.
  if (!frequency || *frequency == 0) return std::nullopt;
  return frequency;
}

}  // namespace dw
