// The weather service's two answers and the copies an earlier refresh
// saved, in one input cut at each line that holds only "%%": the answer to
// the place search, the answer for place "ABCD1234" (the id the seeds'
// search answers name first), the saved place list, the saved weather. One
// refresh reads them as the reload words do, from a file:// service; then
// the saved copies are read again alone and every weather picture is asked.
#include <filesystem>
#include <fstream>

#include "FuzzApp.h"
#include "extensions/Weather.h"
#include "shell/FileManager.h"

namespace {

constexpr const char* kWeatherFuzzPictures[] = {"wicon", "wmoonicon", "w0dayicon", "w2nighticon", "w4dayicon",
                                                "w5dayicon", "wx"};

void WriteWeatherFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kWeatherPart | dw::fuzz::kValuesPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 4);
  fuzz.Write("service/search/search", parts[0]);
  fuzz.Write("service/weather/local/ABCD1234", parts[1]);
  WriteWeatherFile(dw::CachePath("mywsearch.xml"), parts[2]);
  WriteWeatherFile(dw::CachePath("myweather.xml"), parts[3]);
  dw::ShellState& shell = dw::app().shell;
  shell.weatherbase = "file://" + fuzz.dir.Path() + "service";
  shell.weatherunits = "m";
  shell.Variables.Set("cityweather", "Springfield");
  dw::RefreshWeather(false);
  for (const char* name : kWeatherFuzzPictures) (void)dw::WeatherIconPaths(name);
  if (dw::LoadWeatherLocations()) (void)dw::LoadSavedWeather();
  for (const char* name : kWeatherFuzzPictures) (void)dw::WeatherIconPaths(name);
  fuzz.End();
  return 0;
}
