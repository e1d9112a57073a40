// The weather pictures the program ships: one per icon code of the service
// and "na", all of one size, copied beside the built program and installed
// under share/dashwright/, where the weather indicators find them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "extensions/Weather.h"
#include "platform/pictures/Picture.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/ShippedFiles.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> PictureNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(WeatherPictures, OneOfEachCodeAndNaAllOfOneSizeAndBesideTheBuiltProgram) {
  std::set<std::string> expected{"na.png"};
  for (int code = 0; code <= 47; ++code) expected.insert(std::to_string(code) + ".png");
  const fs::path shipped = fs::path(DW_SOURCE_DIR) / "weather";
  EXPECT_EQ(PictureNames(shipped), expected);
  for (const std::string& name : expected) {
    const auto load = platform::LoadPicture((shipped / name).string(), platform::PictureMode::Alpha);
    ASSERT_TRUE(load.Ok()) << name;
    EXPECT_EQ(load.picture.Width(), 128) << name;
    EXPECT_EQ(load.picture.Height(), 128) << name;
  }
  // The build copies them beside the program.
  EXPECT_EQ(PictureNames(fs::path(DW_BINARY_DIR) / "weather"), expected);
}

class BuiltProgramWeather : public AppTest {};

TEST_F(BuiltProgramWeather, TheIconCodeOfTheAnswerFindsItsPictureInTheProgramFolder) {
  InitFileManager(std::string(DW_BINARY_DIR) + "/", std::string(DW_BINARY_DIR) + "/");
  WeatherState& w = app().weather;
  w.WeatherData.assign(1, WeatherInfo{});
  w.WeatherLocCount = -1;
  w.WeatherData[0].field[12] = "32";
  w.WeatherData[0].field[53] = "11";
  EXPECT_EQ(WeatherIconPaths("wicon"), std::string(DW_BINARY_DIR) + "/weather/32.png");
  EXPECT_EQ(WeatherIconPaths("w2dayicon"), std::string(DW_BINARY_DIR) + "/weather/11.png");
  // A code that is no plain name shows the "no weather" picture.
  w.WeatherData[0].field[12] = "3 2";
  EXPECT_EQ(WeatherIconPaths("wicon"), std::string(DW_BINARY_DIR) + "/weather/na.png");
}

// Installed, the pictures lie in share/dashwright/weather beside the
// program's bin/ folder.
TEST_F(BuiltProgramWeather, AnInstalledProgramFindsThePicturesInItsShareFolder) {
  TempDir prefix;
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/dashwright");
  fs::copy(fs::path(DW_SOURCE_DIR) / "weather", prefix / "share/dashwright/weather");
  InitFileManager(prefix / "bin", prefix / "docs");
  WeatherState& w = app().weather;
  w.WeatherData.assign(1, WeatherInfo{});
  w.WeatherLocCount = -1;
  w.WeatherData[0].field[12] = "32";
  EXPECT_EQ(WeatherIconPaths("wicon"), prefix / "share/dashwright/weather/32.png");
  w.WeatherLocCount = 0;
  EXPECT_EQ(WeatherIconPaths("wicon"), prefix / "share/dashwright/weather/na.png");
}

}  // namespace
}  // namespace dw::test
