#include "navigation/sensors/BoardLines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "shell/Numbers.h"

namespace dw {
namespace {

// A reading as a float, the type the readings are kept in; none for a value
// a float cannot hold.
std::optional<float> BoardReading(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

// The sensor a digit names, 1 to 4; 0 for any other character.
int BoardSensorDigit(char c) { return c >= '1' && c <= '4' ? c - '0' : 0; }

// The text from the third character on; empty for a shorter line.
std::string_view BoardTextFromThird(std::string_view line) { return line.size() > 2 ? line.substr(2) : std::string_view(); }

void SetBoardTemperature(int n, std::string_view reading, const TemperatureUnits& units, std::array<float, 4>& temps) {
  const auto degrees = BoardReading(num::LeadingNumber(reading) / 100);
  if (!degrees) return;
  float& t = temps[static_cast<size_t>(n - 1)];
  t = *degrees;
  const bool shownCelsius = units.shownCelsius[static_cast<size_t>(n)];
  if (t == -1000 || units.boardCelsius == shownCelsius) return;
  const double shown = shownCelsius ? (static_cast<double>(t) - 32) * 5 / 9 : static_cast<double>(t) * 9 / 5 + 32;
  if (const auto converted = BoardReading(shown)) t = *converted;
}

}  // namespace

void AppendBoardBytes(std::string& buffer, std::string_view bytes) {
  const size_t before = buffer.size();
  buffer.append(bytes);
  buffer.erase(std::remove(buffer.begin() + static_cast<std::ptrdiff_t>(before), buffer.end(), '\r'), buffer.end());
}

void TakeBoardLines(std::string& buffer, const std::function<void(std::string_view line)>& line) {
  const char* data = buffer.data();
  const size_t size = buffer.size();
  size_t start = 0;
  while (const void* found = std::memchr(data + start, '\n', size - start)) {
    const size_t lf = static_cast<size_t>(static_cast<const char*>(found) - data);
    line(std::string_view(data + start, lf - start));
    start = lf + 1;
  }
  buffer.erase(0, start);
}

void ApplyTemperatureBoardLine(std::string_view raw, const TemperatureUnits& units, std::array<float, 4>& temps,
                               std::array<float, 4>& volts) {
  // "25.34" and "2534" after the separator read the same.
  std::string line(raw);
  line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '.' || c == ','; }), line.end());
  if (line.empty()) return;
  if (const int n = BoardSensorDigit(line[0])) {
    SetBoardTemperature(n, BoardTextFromThird(line), units, temps);
    return;
  }
  if (line[0] != 'V' || line.size() < 2) return;
  if (const int n = BoardSensorDigit(line[1]))
    if (const auto v = BoardReading(BoardVolts(num::LeadingNumber(BoardTextFromThird(line)))))
      volts[static_cast<size_t>(n - 1)] = *v;
}

void ApplyVoltageBoardLine(std::string_view line, bool decimalComma, std::array<float, 4>& volts) {
  if (line.size() < 2 || line[0] != 'V') return;
  const int n = BoardSensorDigit(line[1]);
  if (n == 0) return;
  const auto raw = num::StrictNumber(line.substr(2), decimalComma);
  if (!raw) return;
  // The raw reading is a float before it is scaled.
  const auto rawReading = BoardReading(*raw);
  if (!rawReading) return;
  if (const auto v = BoardReading(BoardVolts(*rawReading)))
    volts[static_cast<size_t>(n - 1)] = *v;
}

}  // namespace dw
