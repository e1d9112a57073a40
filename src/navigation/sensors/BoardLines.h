#pragma once
// The lines of the temperature and voltage boards (2400 baud, 8N1). A
// temperature line is the sensor "1" to "4", one separator character and
// the temperature in hundredths of a degree ("1:2534"); a voltage line is
// "V", the sensor "1" to "4" and the raw reading, 600 for 11.78 V
// ("V1600"). Lines end at a line feed; a carriage return is no part of a
// line wherever it stands, so a board that ends its lines LF CR or CR LF,
// and a read that stops between the two, lose nothing.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace dw {

// Unfinished text longer than this is no board line (a line is a few
// bytes): the board sends garbage or runs at another speed.
inline constexpr size_t kMaxBoardBuffer = 1024;
// At most this much is read from a board in one poll.
inline constexpr int kBoardReadBytes = 1024;
// A raw voltage reading of 600 is 11.78 V.
inline constexpr double kBoardVoltsAtRaw600 = 11.78;

// Volts of a raw voltage reading: raw x 11.78 / 600.
inline double BoardVolts(double raw) { return raw * kBoardVoltsAtRaw600 / 600; }

// Adds received bytes to a board's unfinished text without their carriage
// returns.
void AppendBoardBytes(std::string& buffer, std::string_view bytes);
// Hands every whole line in buffer, without its line feed, to line in
// order, and keeps the unfinished rest.
void TakeBoardLines(std::string& buffer, const std::function<void(std::string_view line)>& line);

// How the temperature board's readings are shown.
struct TemperatureUnits {
  // The board reports Celsius ("tempscale=C"), else Fahrenheit.
  bool boardCelsius = true;
  // Sensor n (1..4) is shown in Celsius ("temp" & n "=C"); entry 0 unused.
  std::array<bool, 5> shownCelsius{};
};

// One line of the temperature board, which may send voltage lines too:
// "." and "," are dropped, then a temperature line sets temps[n - 1] in its
// sensor's unit (-1000 stays, unconverted), a voltage line volts[n - 1];
// every other line, and a sensor outside 1 to 4, changes nothing. A
// reading that is no number counts 0, as the board's firmware has always
// been read; one beyond a float's range changes nothing.
void ApplyTemperatureBoardLine(std::string_view line, const TemperatureUnits& units, std::array<float, 4>& temps,
                               std::array<float, 4>& volts);
// One line of the voltage board: "V1" to "V4", then the raw reading as the
// system's number format writes it (decimalComma: "," is the decimal
// point). A reading that is not a number changes nothing.
void ApplyVoltageBoardLine(std::string_view line, bool decimalComma, std::array<float, 4>& volts);

}  // namespace dw
