// The temperature board's bytes, a line that holds only "%%", then the
// voltage board's, each cut into the reads of its port at bytes it chooses
// (support/InputPieces.h), through the screen refresh's two polls, one
// second of the clock a round, so that a silent temperature board is
// restarted too. A third part after another "%%" line sets the units: "c"
// in it makes "," the decimal point, "f" the board report Fahrenheit.
#include "FuzzApp.h"
#include "FuzzPorts.h"
#include "navigation/sensors/BoardLines.h"
#include "navigation/sensors/PollSensors.h"
#include "navigation/serial/DevicePorts.h"

namespace {

constexpr int kTempFuzzPort = 5;
constexpr int kVoltFuzzPort = 6;

void PollBothBoards(dw::fuzz::FuzzApp& fuzz, const dw::test::PieceFeed& temps, const dw::test::PieceFeed& volts) {
  const dw::SensorsState& s = dw::app().navigation.sensors;
  dw::fuzz::PollUntilSilent(fuzz, [&] { return temps.Done() && volts.Done(); }, [&] {
    dw::PollSensors();
    dw::PollVoltageSensors();
    dw::fuzz::CheckCap(s.TempBuffer.size(), dw::kMaxBoardBuffer);
    dw::fuzz::CheckCap(s.VoltBuffer.size(), dw::kMaxBoardBuffer);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kNavigationPart | dw::fuzz::kValuesPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 3);
  dw::ShellState& shell = dw::app().shell;
  shell.DecimalComma = parts[2].find('c') != std::string_view::npos;
  shell.tempscale = parts[2].find('f') == std::string_view::npos;
  shell.TempSensorCelsius = {false, true, false, true, false};
  const auto temps = dw::fuzz::FeedPort(kTempFuzzPort, parts[0]);
  const auto volts = dw::fuzz::FeedPort(kVoltFuzzPort, parts[1]);
  shell.tcomport = kTempFuzzPort;
  shell.vcomport = kVoltFuzzPort;
  dw::OpenComPorts();
  PollBothBoards(fuzz, *temps, *volts);
  dw::CloseComPorts();
  fuzz.End();
  return 0;
}
