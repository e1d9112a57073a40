#include "values/SensorCodes.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/LabelFamilies.h"
#include "values/NumberPattern.h"

namespace dw {

namespace {

constexpr const char* kSensorNoData = "N/A";

const SensorsState& SensorReadings() { return app().navigation.sensors; }

// The format without its first and last character; a format shorter than
// two characters as it is.
std::string SensorBareFormat(const std::string& format) {
  if (format.size() < 2) return format;
  return format.substr(1, format.size() - 2);
}

// A value in the bare format; an empty one writes its general form.
std::string InSensorBareFormat(double value, const std::string& bare) {
  if (bare.empty()) return GeneralNumberText(value, UserNumberSymbols());
  return FormatNumberPattern(value, bare, UserNumberSymbols());
}

// The sensor programs' choice of output: a reading converted from Celsius
// to Fahrenheit or back, else as the bare format writes it.
std::string SensorProgramReading(double value, const std::string& format) {
  const std::string bare = SensorBareFormat(format);
  const std::string word = text::ToLower(bare);
  if (word == "c2f") return FormatNumberPattern(value * 9 / 5 + 32, "0.0F", UserNumberSymbols());
  if (word == "f2c") return FormatNumberPattern((value - 32) * 5 / 9, "0.0C", UserNumberSymbols());
  return InSensorBareFormat(value, bare);
}

// The whole number a code carries from character `from` (counted from 0)
// on, read in the "C" format; nullopt when it is none or does not fit.
std::optional<int> SensorCodeNumber(const std::string& code, size_t from) {
  if (code.size() <= from) return num::ToInt32(0);
  return num::ToInt32(num::LeadingNumber(std::string_view(code).substr(from)));
}

// Sensor n of a board (1 to 4) from the code's fifth character.
size_t BoardSensorIndex(const LabelPart& part) { return static_cast<size_t>(part.lower[4] - '1'); }

std::string BoardTemperatureText(const LabelPart& part) {
  const size_t i = BoardSensorIndex(part);
  const float t = SensorReadings().Temps[i];
  if (t == kNoTemperature) return kSensorNoData;
  return FormatNumberPattern(t, "0.0", UserNumberSymbols()) + (app().shell.TempSensorCelsius[i + 1] ? "C" : "F");
}

std::string BoardVoltageText(const LabelPart& part) {
  const float v = SensorReadings().Volts[BoardSensorIndex(part)];
  if (v == 0) return kSensorNoData;
  return FormatNumberPattern(v, "0.00", UserNumberSymbols()) + "V";
}

// The interface kit's formulas: a word of the bare format names one.
struct KitSensorFormula {
  const char* word;
  double (*value)(double reading);
  const char* pattern;
};

constexpr KitSensorFormula kKitSensorFormulas[] = {
    {"c2f", [](double r) { return ((r - 200) / 4) * 9 / 5 + 32; }, "0.0F"},
    {"f2c", [](double r) { return (r - 200) / 4; }, "0.0C"},
    {"volt", [](double r) { return (r - 500) * 0.06; }, "0.00"},
    {"50amp", [](double r) { return (r - 500) * 0.1; }, "0.00"},
    {"15amp", [](double r) { return (r - 500) * 0.03; }, "0.00"},
    {"gp", [](double r) { return r / 4 + 10; }, "0.00"},
};

bool SensorCodeBegins(std::string_view lower, std::string_view prefix) { return lower.substr(0, prefix.size()) == prefix; }

bool IsSensorProgramCode(std::string_view lower) {
  return SensorCodeBegins(lower, "mbm") || SensorCodeBegins(lower, "phid") || SensorCodeBegins(lower, "mm") || SensorCodeBegins(lower, "sf");
}

// The four families in their fixed order: the first whose beginning the
// code has answers.
std::string SensorProgramText(const LabelPart& part) {
  if (SensorCodeBegins(part.lower, "mbm")) return MBMSensorText(part.code, part.format);
  if (SensorCodeBegins(part.lower, "phid")) return PhidgetSensorText(part.code, part.format);
  if (SensorCodeBegins(part.lower, "mm")) return MapMonkeyText(part.code, part.format);
  if (SensorCodeBegins(part.lower, "sf")) return SpeedFanSensorText(part.code, part.format);
  return {};
}

}  // namespace

std::string MBMSensorText(const std::string& code, const std::string& format) {
  const std::optional<int> n = SensorCodeNumber(code, 3);
  double value = 0;
  if (n && *n >= 1 && *n <= kMbmSensorCount) value = SensorReadings().MBMData.Sensors[static_cast<size_t>(*n - 1)];
  return SensorProgramReading(value, format);
}

std::string SpeedFanSensorText(const std::string& code, const std::string& format) {
  const char kind = code.size() > 2 ? text::ToLowerAscii(code[2]) : '\0';
  const std::optional<int> n = SensorCodeNumber(code, 3);
  double value = 0;
  if (n && *n >= 0 && *n < kSpeedFanValueCount) {
    const SpeedFanRecord& r = SensorReadings().SpeedFanData;
    const size_t i = static_cast<size_t>(*n);
    if (kind == 't') value = r.Temperatures[i] / 100.0;
    if (kind == 'v') value = r.Voltages[i] / 100.0;
    if (kind == 'f') value = r.Fans[i];
  }
  return SensorProgramReading(value, format);
}

std::string PhidgetSensorText(const std::string& code, const std::string& format) {
  PhidgetInterfaceKit* kit = app().startup.PhidgetKit.get();
  if (!kit) return kSensorNoData;
  const std::optional<int> n = SensorCodeNumber(code, 4);
  double value = 0;
  if (n) {
    // A reading that fails counts as 0; the offset is added all the same.
    try {
      value = kit->SensorValue(*n - 1);
    } catch (const std::exception&) {
      value = 0;
    }
    if (*n >= 1 && *n <= 8) value += app().shell.PhidgetOffset[static_cast<size_t>(*n)];
  }
  const std::string bare = SensorBareFormat(format);
  const std::string word = text::ToLower(bare);
  for (const KitSensorFormula& f : kKitSensorFormulas)
    if (word == f.word) return FormatNumberPattern(f.value(value), f.pattern, UserNumberSymbols());
  return InSensorBareFormat(value, bare);
}

std::string MapMonkeyText(std::string_view code, std::string_view format) {
  // The link's own keys and requests are the link's to answer, and so is
  // whether it is up: one call per code on every refresh.
  const auto& linkText = app().command.Hooks.MapMonkeyText;
  if (!linkText) return kSensorNoData;
  return linkText(code, format);
}

void RegisterSensorCodes(LabelFamilies& f) {
  for (const char* code : {"temp1", "temp2", "temp3", "temp4"}) f.Add(LabelRow::Sensors, code, BoardTemperatureText);
  for (const char* code : {"volt1", "volt2", "volt3", "volt4"}) f.Add(LabelRow::Sensors, code, BoardVoltageText);
  f.SetPrefix(LabelPrefix::SensorPrograms, IsSensorProgramCode, SensorProgramText);
}

}  // namespace dw
