/*
 * Ties label codes about the program and the computer to small handlers that keep no state of
 * their own. RegisterProgramCodes adds them to one label row; a handler reads a setting, the
 * screen state or a system figure when it is called and returns it as text, the byte counts
 * passing through FormatMemSize.
 */
#include "values/ProgramCodes.h"

#include <string>

#include "command/words/KeyboardOpenWords.h"
#include "navigation/sensors/CpuMeter.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/MemoryFigures.h"
#include "startup/LoaderForm.h"
#include "values/FormatMemSize.h"
#include "values/LabelFamilies.h"

namespace dw {

namespace {

std::string DayNight(const LabelPart&) {
  const SettingsValues& s = app().shell;
  // The night skin is tested first, so one folder set for both day and night shows NIGHT.
  if (s.skinpath == s.nightskin) return "NIGHT";
  if (s.skinpath == s.dayskin) return "DAY";
  return "OTHER";
}

// The meter's load and "%"; nothing without a meter or when it cannot read
// the system.
std::string CpuLoadText(const LabelPart&) {
  const auto load = QueryCpuMeter();
  // The test is for a reading, not for its value, so a load of 0 still shows as 0%.
  return load ? std::to_string(*load) + "%" : std::string();
}

std::string FreeMemory(const LabelPart&) {
  // The cast drops a fraction instead of rounding it: 37.9 would show as 37%.
  return std::to_string(static_cast<int64_t>(FreeMemPercent())) + "%";
}

// A memory code: its byte count in the part's format.
template <double (*Figure)()>
std::string Memory(const LabelPart& part) {
  // The figure's function is a template argument, so each instance is a plain function that fits
  // the handler signature without a capture.
  return FormatMemSize(Figure(), part.format);
}

}  // namespace

void RegisterProgramCodes(LabelFamilies& f) {
  constexpr LabelRow row = LabelRow::Program;
  f.Add(row, "dwpath", [](const LabelPart&) { return AppFolderPath(""); });
  f.Add(row, "dwdatapath", [](const LabelPart&) { return DataPath(""); });
  f.Add(row, "dwcachepath", [](const LabelPart&) { return CacheFolder(); });
  f.Add(row, "dwconfigpath", [](const LabelPart&) { return ConfigFolder(); });
  f.Add(row, "dwscreen", [](const LabelPart&) { return app().screen.CurScreen; });
  f.Add(row, "dwver", [](const LabelPart&) { return VersionDateText(); });
  f.Add(row, "dwskin", [](const LabelPart&) { return app().shell.skinpath; });
  f.Add(row, "dwdaynight", DayNight);
  f.Add(row, "oskprompt", [](const LabelPart&) { return KeyboardPrompt(app().command.OSKTarget); });
  f.Add(row, "screencount", [](const LabelPart&) { return std::to_string(app().screen.Screens.size()); });
  f.Add(row, "cpu", CpuLoadText);
  f.Add(row, "mem", FreeMemory);
  f.Add(row, "freemem", Memory<AvailPhysMem>);
  f.Add(row, "allmem", Memory<TotalPhysMem>);
  f.Add(row, "pagemem", Memory<AvailPageFile>);
  f.Add(row, "pagesize", Memory<TotalPageFile>);
  f.Add(row, "allfreemem", Memory<AvailMemTotal>);
  f.Add(row, "totalmem", Memory<TotalMemTotal>);
}

}  // namespace dw
